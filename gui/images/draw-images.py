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


def chart(kind, size=22):
    """The time-series widget's view buttons: a line, areas, stacked areas, a scatter with its line, a table."""
    image, painter = canvas(size, size)
    painter.setPen(QPen(QColor(60, 60, 60), 1))
    painter.drawLine(QPointF(2, 2), QPointF(2, 20))
    painter.drawLine(QPointF(2, 20), QPointF(20, 20))
    blue, green = QColor(40, 100, 200), QColor(60, 170, 80)
    line = [QPointF(3, 16), QPointF(8, 9), QPointF(12, 12), QPointF(19, 4)]
    if kind == "line":
        painter.setPen(QPen(blue, 2))
        painter.drawPolyline(QPolygonF(line))
    elif kind == "area" or kind == "stacked":
        lower = [QPointF(3, 18), QPointF(8, 14), QPointF(12, 16), QPointF(19, 12)]
        painter.setPen(Qt.NoPen)
        painter.setBrush(blue)
        painter.drawPolygon(QPolygonF(line + [QPointF(19, 19), QPointF(3, 19)]))
        painter.setBrush(green)
        if kind == "stacked":
            painter.drawPolygon(QPolygonF(lower + [QPointF(19, 19), QPointF(3, 19)]))
        else:
            painter.setOpacity(0.7)
            painter.drawPolygon(QPolygonF([QPointF(3, 10), QPointF(10, 15), QPointF(19, 9), QPointF(19, 19), QPointF(3, 19)]))
    elif kind == "regression":
        painter.setPen(Qt.NoPen)
        painter.setBrush(blue)
        for x, y in ((5, 15), (8, 14), (10, 10), (13, 11), (16, 6), (18, 7)):
            painter.drawEllipse(QPointF(x, y), 1.5, 1.5)
        painter.setPen(QPen(QColor(200, 50, 50), 1.5))
        painter.drawLine(QPointF(3, 18), QPointF(20, 4))
    elif kind == "table":
        painter.setPen(QPen(QColor(60, 60, 60), 1))
        painter.setBrush(Qt.white)
        painter.drawRect(QRectF(4, 3, 16, 15))
        for y in (7, 11, 15):
            painter.drawLine(QPointF(4, y), QPointF(20, y))
        painter.drawLine(QPointF(10, 3), QPointF(10, 18))
    painter.end()
    return image


def sign(kind, size=16):
    """Add and remove buttons, and the arrows that move styles between two lists."""
    image, painter = canvas(size, size)
    if kind in ("add", "remove"):
        painter.setPen(QPen(QColor(40, 140, 60) if kind == "add" else QColor(190, 50, 50), 3))
        painter.drawLine(QPointF(3, 8), QPointF(13, 8))
        if kind == "add":
            painter.drawLine(QPointF(8, 3), QPointF(8, 13))
    else:
        up = kind == "arrowUpRed"
        painter.setPen(Qt.NoPen)
        painter.setBrush(QColor(200, 50, 50) if up else QColor(40, 150, 60))
        tip, base = (2, 9) if up else (14, 7)
        painter.drawPolygon(QPolygonF([QPointF(8, tip), QPointF(14, base), QPointF(2, base)]))
        painter.drawRect(QRectF(5, 9 if up else 2, 6, 5))
    painter.end()
    return image


def log_mark(kind, size=16):
    """The log window's marks by kind of message: an i in a blue disc, an exclamation mark in a yellow
    triangle, a cross in a red disc."""
    image, painter = canvas(size, size)
    painter.setPen(Qt.NoPen)
    if kind == "warning":
        painter.setBrush(QColor(232, 176, 32))
        painter.drawPolygon(QPolygonF([QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)]))
    else:
        painter.setBrush(QColor(40, 100, 190) if kind == "info" else QColor(200, 50, 50))
        painter.drawEllipse(QRectF(1, 1, 14, 14))
    pen = QPen(QColor(40, 40, 40) if kind == "warning" else Qt.white, 2, Qt.SolidLine, Qt.RoundCap)
    painter.setPen(pen)
    if kind == "info":
        painter.drawPoint(QPointF(8, 4.5))
        painter.drawLine(QPointF(8, 7.5), QPointF(8, 12))
    elif kind == "warning":
        painter.drawLine(QPointF(8, 5.5), QPointF(8, 9.5))
        painter.drawPoint(QPointF(8, 12.5))
    else:
        painter.drawLine(QPointF(5, 5), QPointF(11, 11))
        painter.drawLine(QPointF(11, 5), QPointF(5, 11))
    painter.end()
    return image


def tool(kind, active=False, size=22):
    """The tool bar's tools: an arrow to select, a magnifying glass to zoom, a hand to pan. The active
    form sits on a pale blue plate; the inactive hand is greyed."""
    image, painter = canvas(size, size)
    if active:
        painter.setPen(Qt.NoPen)
        painter.setBrush(QColor(190, 215, 245))
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3)
    ink = QColor(150, 150, 150) if kind == "hand_inactive" else QColor(30, 30, 30)
    painter.setPen(QPen(ink, 1.2))
    if kind == "selection":
        painter.setBrush(Qt.white)
        painter.drawPolygon(QPolygonF([QPointF(6, 3), QPointF(6, 18), QPointF(10, 14), QPointF(13, 20),
                                       QPointF(15, 19), QPointF(12, 13), QPointF(17, 13)]))
    elif kind == "zoom":
        painter.setBrush(QColor(220, 235, 250))
        painter.drawEllipse(QRectF(3, 3, 11, 11))
        painter.setPen(QPen(ink, 3, Qt.SolidLine, Qt.RoundCap))
        painter.drawLine(QPointF(13, 13), QPointF(19, 19))
    else:
        painter.setBrush(QColor(245, 215, 180) if kind == "hand" else QColor(235, 235, 235))
        palm = QPolygonF([QPointF(6, 20), QPointF(4, 12), QPointF(5, 11), QPointF(7, 13), QPointF(7, 5),
                          QPointF(9, 4), QPointF(10, 10), QPointF(10, 3), QPointF(12, 3), QPointF(13, 10),
                          QPointF(13, 4), QPointF(15, 4), QPointF(16, 11), QPointF(16, 6), QPointF(18, 7),
                          QPointF(18, 15), QPointF(15, 20)])
        painter.drawPolygon(palm)
    painter.end()
    return image


def navigation(size=22):
    """The 3D navigation tool: a steering wheel, the camera being driven."""
    image, painter = canvas(size, size)
    ink = QColor(30, 30, 30)
    painter.setPen(QPen(ink, 2.2))
    painter.setBrush(Qt.NoBrush)
    painter.drawEllipse(QRectF(2.5, 2.5, size - 5, size - 5))
    centre = QPointF(size / 2.0, size / 2.0)
    painter.setPen(QPen(ink, 1.8))
    for degrees in (90, 210, 330):
        radians = math.radians(degrees)
        rim = QPointF(centre.x() + math.cos(radians) * (size / 2.0 - 3), centre.y() + math.sin(radians) * (size / 2.0 - 3))
        painter.drawLine(centre, rim)
    painter.setPen(Qt.NoPen)
    painter.setBrush(QColor(40, 100, 200))
    painter.drawEllipse(centre, 3, 3)
    painter.end()
    return image


def render_mode(kind, size=22):
    """The 3D window's render-mode buttons, a box seen from above at an angle: its edges only, flat grey
    faces, or shaded faces with a road across the top."""
    image, painter = canvas(size, size)
    top = QPolygonF([QPointF(11, 2), QPointF(20, 6), QPointF(11, 10), QPointF(2, 6)])
    left = QPolygonF([QPointF(2, 6), QPointF(11, 10), QPointF(11, 20), QPointF(2, 16)])
    right = QPolygonF([QPointF(11, 10), QPointF(20, 6), QPointF(20, 16), QPointF(11, 20)])
    edge = QPen(QColor(30, 30, 30), 1.1)
    if kind == "wireframe":
        painter.setBrush(Qt.NoBrush)
        painter.setPen(edge)
        for face in (top, left, right):
            painter.drawPolygon(face)
        painter.setPen(QPen(QColor(30, 30, 30), 0.8, Qt.DashLine))
        # The edges behind: a wireframe shows them too.
        painter.drawLine(QPointF(11, 12), QPointF(11, 2))
        painter.drawLine(QPointF(11, 12), QPointF(2, 16))
        painter.drawLine(QPointF(11, 12), QPointF(20, 16))
    elif kind == "solidLowLod":
        painter.setPen(edge)
        for face, grey in ((top, 200), (left, 160), (right, 130)):
            painter.setBrush(QColor(grey, grey, grey))
            painter.drawPolygon(face)
    else:
        painter.setPen(edge)
        for face, colour in ((top, QColor(120, 190, 110)), (left, QColor(170, 120, 70)), (right, QColor(130, 90, 50))):
            painter.setBrush(colour)
            painter.drawPolygon(face)
        painter.setPen(QPen(QColor(70, 70, 75), 2.4))
        painter.drawLine(QPointF(6.5, 4), QPointF(15.5, 8))
        painter.setPen(QPen(Qt.white, 0.6, Qt.DashLine))
        painter.drawLine(QPointF(6.5, 4), QPointF(15.5, 8))
    painter.end()
    return image


def cursor(kind, size=32):
    """The zoom and pan cursors, centred on their hot spot: a lens with a cross, or an open hand."""
    image, painter = canvas(size, size)
    painter.setPen(QPen(Qt.white, 3))
    if kind == "zoom":
        painter.setBrush(Qt.NoBrush)
        for pen in (QPen(Qt.white, 4), QPen(Qt.black, 1.5)):
            painter.setPen(pen)
            painter.drawEllipse(QRectF(9, 9, 14, 14))
            painter.drawLine(QPointF(16, 12), QPointF(16, 20))
            painter.drawLine(QPointF(12, 16), QPointF(20, 16))
            painter.drawLine(QPointF(21, 21), QPointF(27, 27))
    else:
        painter.drawImage(QPointF(5, 5), tool("hand"))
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
    for name, kind in (("ts_grafica", "line"), ("ts_multi_grafica", "area"), ("ts_multi_grafica_sum", "stacked"),
                       ("ts_regresion", "regression"), ("ts_tabla", "table")):
        chart(kind).save("%s.png" % name)
    for kind in ("add", "remove", "arrowUpRed", "arrowDownGreen"):
        sign(kind).save("%s.png" % kind)
    for name, kind in (("ico_infob", "info"), ("ico_warning", "warning"), ("ico_error", "error")):
        log_mark(kind).save("%s.png" % name)
    tool("selection").save("selection.png")
    tool("selection", True).save("selection_active.png")
    tool("zoom").save("zoom.png")
    tool("zoom", True).save("zoom_active.png")
    tool("hand").save("hand.png")
    tool("hand", True).save("hand_active.png")
    tool("hand_inactive").save("hand_inactive.png")
    navigation().save("nav_tool.png")
    for kind in ("wireframe", "solidLowLod", "solid"):
        render_mode(kind).save("%s.png" % kind)
    cursor("zoom").save("curs_zoom.png")
    cursor("hand").save("curs_hand.png")
    del app


if __name__ == "__main__":
    main()
