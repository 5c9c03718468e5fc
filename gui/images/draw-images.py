#!/usr/bin/python3
"""Draws the GUI library's images (the sources of the PNG files beside this script).

Run with Debian's Python and PyQt5 from this folder: /usr/bin/python3 draw-images.py
"""
import math
import sys

from PyQt5.QtCore import QPointF, QRectF, Qt
from PyQt5.QtGui import QColor, QGuiApplication, QImage, QPainter, QPen, QPolygonF


def spin(size):
    """The product logo the views draw in a corner: three arcs turning around a dot."""
    image = QImage(size, size, QImage.Format_ARGB32)
    image.fill(Qt.transparent)
    painter = QPainter(image)
    painter.setRenderHint(QPainter.Antialiasing)
    centre = QPointF(size / 2.0, size / 2.0)
    colours = [QColor(32, 96, 176), QColor(48, 160, 96), QColor(224, 144, 32)]
    for i, colour in enumerate(colours):
        radius = size * (0.44 - 0.11 * i)
        pen = QPen(colour, size * 0.07, Qt.SolidLine, Qt.RoundCap)
        painter.setPen(pen)
        box = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)
        painter.drawArc(box, (90 + 120 * i) * 16, 240 * 16)
    painter.setPen(Qt.NoPen)
    painter.setBrush(QColor(40, 40, 40))
    painter.drawEllipse(centre, size * 0.07, size * 0.07)
    painter.end()
    return image


def canvas(width, height):
    image = QImage(width, height, QImage.Format_ARGB32)
    image.fill(Qt.transparent)
    painter = QPainter(image)
    painter.setRenderHint(QPainter.Antialiasing)
    return image, painter


def logo(width, height):
    """The splash window's logo: the spin mark beside the product name."""
    image, painter = canvas(width, height)
    painter.drawImage(QPointF(0, (height - 52) / 2.0), spin(52))
    painter.setPen(QColor(32, 64, 128))
    font = painter.font()
    font.setPixelSize(int(height * 0.42))
    font.setBold(True)
    painter.setFont(font)
    painter.drawText(QRectF(56, 0, width - 56, height), Qt.AlignVCenter | Qt.AlignLeft, "Vemora")
    painter.end()
    return image


def badge(letter, colour):
    """A 24 x 24 status image of the 2D view: a rounded square with a letter."""
    image, painter = canvas(24, 24)
    painter.setPen(Qt.NoPen)
    painter.setBrush(colour)
    painter.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4)
    painter.setPen(Qt.white)
    font = painter.font()
    font.setPixelSize(15)
    font.setBold(True)
    painter.setFont(font)
    painter.drawText(QRectF(0, 0, 24, 24), Qt.AlignCenter, letter)
    painter.end()
    return image


def shape(kind, size=16, colour=QColor(40, 40, 40)):
    """Simple menu and tool icons drawn from a few strokes."""
    image, painter = canvas(size, size)
    pen = QPen(colour, 1.5)
    painter.setPen(pen)
    s = float(size)
    if kind == "new":
        painter.setBrush(Qt.white)
        painter.drawPolygon(QPolygonF([QPointF(3, 1), QPointF(10, 1), QPointF(13, 4), QPointF(13, 15), QPointF(3, 15)]))
    elif kind == "open":
        painter.setBrush(QColor(240, 200, 80))
        painter.drawPolygon(QPolygonF([QPointF(1, 4), QPointF(6, 4), QPointF(7, 6), QPointF(15, 6), QPointF(14, 14), QPointF(1, 14)]))
    elif kind == "save":
        painter.setBrush(QColor(80, 120, 200))
        painter.drawRect(QRectF(2, 2, 12, 12))
        painter.setBrush(Qt.white)
        painter.drawRect(QRectF(5, 2, 6, 4))
    elif kind == "print":
        painter.setBrush(Qt.white)
        painter.drawRect(QRectF(2, 6, 12, 6))
        painter.drawRect(QRectF(4, 2, 8, 4))
    elif kind == "pdf":
        painter.setBrush(QColor(200, 60, 60))
        painter.drawRect(QRectF(3, 1, 10, 14))
    elif kind == "undo" or kind == "redo":
        painter.drawArc(QRectF(3, 4, 10, 9), 0 if kind == "undo" else 180 * 16, 180 * 16)
        x = 3 if kind == "undo" else 13
        painter.drawLine(QPointF(x, 8), QPointF(x - 2 if kind == "undo" else x + 2, 5))
    elif kind == "cut":
        painter.drawEllipse(QRectF(2, 10, 4, 4))
        painter.drawEllipse(QRectF(10, 10, 4, 4))
        painter.drawLine(QPointF(5, 10), QPointF(11, 2))
        painter.drawLine(QPointF(11, 10), QPointF(5, 2))
    elif kind == "copy":
        painter.setBrush(Qt.white)
        painter.drawRect(QRectF(2, 2, 8, 10))
        painter.drawRect(QRectF(6, 5, 8, 10))
    elif kind == "paste":
        painter.setBrush(QColor(200, 160, 100))
        painter.drawRect(QRectF(2, 3, 12, 12))
        painter.setBrush(Qt.white)
        painter.drawRect(QRectF(5, 1, 6, 4))
    elif kind == "play":
        painter.setBrush(colour)
        painter.drawPolygon(QPolygonF([QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)]))
    elif kind == "stop":
        painter.setBrush(colour)
        painter.drawRect(QRectF(3, 3, 10, 10))
    elif kind == "step_forward" or kind == "step_back":
        painter.setBrush(colour)
        if kind == "step_forward":
            painter.drawPolygon(QPolygonF([QPointF(3, 2), QPointF(11, 8), QPointF(3, 14)]))
            painter.drawRect(QRectF(12, 2, 2, 12))
        else:
            painter.drawPolygon(QPolygonF([QPointF(13, 2), QPointF(5, 8), QPointF(13, 14)]))
            painter.drawRect(QRectF(2, 2, 2, 12))
    elif kind == "document":
        painter.setBrush(QColor(220, 235, 250))
        painter.drawRect(QRectF(1.5, 1.5, s - 3, s - 3))
        painter.drawLine(QPointF(4, 6), QPointF(s - 4, 6))
    painter.end()
    return image


def main():
    app = QGuiApplication(sys.argv[:1] + ["-platform", "offscreen"])
    spin(52).save("spin-52x52-px.png")
    spin(64).save("icon.png")
    logo(163, 64).save("vemora_logo_163.png")
    badge("M", QColor(32, 96, 176)).save("maf_m.png")
    badge("A", QColor(48, 160, 96)).save("maf_a.png")
    badge("F", QColor(200, 80, 40)).save("maf_f.png")
    for name, kind in (("filenew", "new"), ("fileopen", "open"), ("filesave", "save"), ("fileprint", "print"),
                       ("exportpdf", "pdf"), ("editundo", "undo"), ("editredo", "redo"), ("editcut", "cut"),
                       ("editcopy", "copy"), ("editpaste", "paste")):
        shape(kind).save("WIN/%s.png" % name)
    for kind in ("play", "stop", "step_forward", "step_back", "document"):
        shape(kind).save("%s.png" % kind)
    del app


if __name__ == "__main__":
    main()
