#!/usr/bin/python3
"""Draws the GUI library's images (the sources of the PNG files beside this script).

Run with Debian's Python and PyQt5 from this folder: /usr/bin/python3 draw-images.py
"""
import math
import sys

from PyQt5.QtCore import QPointF, QRectF, Qt
from PyQt5.QtGui import QColor, QGuiApplication, QImage, QPainter, QPen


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


def main():
    app = QGuiApplication(sys.argv[:1] + ["-platform", "offscreen"])
    spin(52).save("spin-52x52-px.png")
    del app


if __name__ == "__main__":
    main()
