#!/usr/bin/env python3
"""Draws the sample drawings in data/samples. Needs Ghostscript.

Sheets are laid out in millimetres, and written as HP-GL/2 or as PostScript.
"""
import math
import random
import subprocess
from pathlib import Path

THIN, MEDIUM, THICK = 0.18, 0.35, 0.7


class Hpgl:
    PENS = {THIN: 1, MEDIUM: 2, THICK: 3}

    def __init__(self, width, height, title):
        self.code = ["\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2", f'BP1,"{title}";IN;',
                     f"PS{width * 40},{height * 40};SC0,40,0,40,2;NP8;LA1,4,2,4;SD1,14,2,1;DT~;"]
        self.code += [f"PC{pen},0,0,0;PW{size},{pen};" for size, pen in self.PENS.items()]

    @staticmethod
    def pairs(points):
        return ",".join(f"{x:.2f},{y:.2f}" for x, y in points)

    def line(self, points, width=THIN, chain=False):
        self.code.append(f"SP{self.PENS[width]};LT{'4,18,1' if chain else ''};"
                         f"PU{self.pairs(points[:1])};PD{self.pairs(points[1:])};PU;")

    def area(self, points, fill):
        kind = {"solid": "1", "grey": "10,25", "hatch": "3,2,45", "tiles": "4,6,0"}[fill]
        self.code.append(f"SP1;LT;FT{kind};PU{self.pairs(points[:1])};PM0;"
                         f"PD{self.pairs(points[1:])};PM2;PU;FP;")

    def text(self, x, y, words, size=3.5, angle=0, centred=True):
        self.code.append(f"SP{1 if size < 4 else 2};SI{size / 15:.3f},{size / 10:.3f};"
                         f"DI{'0,1' if angle else '1,0'};LO{4 if centred else 1};"
                         f"PU{self.pairs([(x, y)])};LB{words}~")

    def content(self):
        return "\r\n".join(self.code + ["PG;\x1b%-12345X"]).encode("latin-1")


class PostScript:
    def __init__(self, width, height, skew=0):
        self.code = [f"%!PS\n<< /PageSize [{width * 72 / 25.4} {height * 72 / 25.4}] >> "
                     f"setpagedevice 72 25.4 div dup scale {skew} rotate 1 setlinecap 1 setlinejoin"]

    @staticmethod
    def path(points):
        return " ".join(f"{x:.2f} {y:.2f} {'lineto' if i else 'moveto'}"
                        for i, (x, y) in enumerate(points))

    def line(self, points, width=THIN, chain=False):
        self.code.append(f"{width} setlinewidth [{'12 2 1 2' if chain else ''}] 0 setdash "
                         f"{self.path(points)} stroke")

    def area(self, points, fill):
        paint = {"solid": "fill", "grey": "0.75 setgray fill",
                 "hatch": "clip newpath 0.18 setlinewidth [] 0 setdash "
                          "-450 3 600 {0 moveto 450 450 rlineto stroke} for"}[fill]
        self.code.append(f"gsave {self.path(points)} {paint} grestore")

    def text(self, x, y, words, size=3.5, angle=0, centred=True):
        shift = "dup stringwidth pop -2 div 0 rmoveto" if centred else ""
        self.code.append(f"gsave /Helvetica {size * 1.4:.2f} selectfont {x} {y} moveto {angle} "
                         f"rotate ({words}) {shift} show grestore")

    def save(self, path, *options):
        subprocess.run(["gs", "-q", *options, "-o", path, "-"], check=True,
                       input="\n".join(self.code + ["showpage"]).encode())


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]


def arc(x, y, radius, start=0, sweep=360):
    steps = max(8, int(abs(sweep) / 5))
    angles = (math.radians(start + sweep * i / steps) for i in range(steps + 1))
    return [(x + radius * math.cos(a), y + radius * math.sin(a)) for a in angles]


def frame(sheet, width, height, project, title, number, scale):
    sheet.line(box(0, 0, width, height))
    sheet.line(box(20, 10, width - 10, height - 10), THICK)
    x = width - 170
    sheet.line(box(x, 10, width - 10, 58), THICK)
    for y in (22, 42):
        sheet.line([(x, y), (width - 10, y)], MEDIUM)
    sheet.text(x + 4, 47, project, 5, centred=False)
    sheet.text(x + 4, 28, title, 7, centred=False)
    for i, field in enumerate((f"SCALE {scale}", "DRAWN M.K.", "REV. B", f"No. {number}")):
        sheet.line([(x + 40 * i, 10), (x + 40 * i, 22)], MEDIUM)
        sheet.text(x + 40 * i + 20, 14.5, field, 3)


def dimensions(sheet, stops, at, millimetres, upright=False):
    place = (lambda along, across: (across, along)) if upright else (lambda *point: point)
    sheet.line([place(stops[0] - 3, at), place(stops[-1] + 3, at)])
    for stop in stops:
        sheet.line([place(stop, at - 4), place(stop, at + 4)])
        sheet.line([place(stop - 1.5, at - 1.5), place(stop + 1.5, at + 1.5)], MEDIUM)
    for a, b in zip(stops, stops[1:]):
        sheet.text(*place((a + b) / 2, at + (-1.5 if upright else 1.5)),
                   f"{(b - a) * millimetres:.0f}", 3, 90 if upright else 0)


def wall(sheet, start, end, at, upright, thickness, openings=()):
    """An opening is a position, a width, and 0 for a window or the side to which a door swings."""
    place = (lambda points: [(y, x) for x, y in points]) if upright else list
    low, high = at - thickness / 2, at + thickness / 2
    for position, width, swing in (*openings, (end, 0, 0)):
        piece = place(box(start, low, position, high))
        sheet.area(piece, "hatch" if thickness > 4 else "solid")
        sheet.line(piece, THICK if thickness > 4 else THIN)
        start = position + width
        if swing:
            sheet.line(place([(position, at), (position, at + swing * width)]), MEDIUM)
            sheet.line(place(arc(position, at, width, 0, 90 * swing)))
        elif width:
            for y in (low, at - 0.7, at + 0.7, high):
                sheet.line(place([(position, y), (start, y)]))


def floor_plan():
    sheet = Hpgl(594, 420, "Ground floor plan")
    frame(sheet, 594, 420, "RIVERSIDE WORKSHOPS", "GROUND FLOOR PLAN", "A-101", "1:50")
    across, up = (90, 190, 290, 390, 490), (120, 220, 256, 356)
    for name, x in zip("12345", across):
        sheet.line([(x, 100), (x, 382)], chain=True)
        sheet.line(arc(x, 389, 7), MEDIUM)
        sheet.text(x, 386.5, name, 5)
    for name, y in zip("ABCD", up):
        sheet.line([(72, y), (516, y)], chain=True)
        sheet.line(arc(523, y, 7), MEDIUM)
        sheet.text(523, y - 2.5, name, 5)
    dimensions(sheet, across, 94, 50)
    dimensions(sheet, across[::4], 82, 50)
    dimensions(sheet, up, 66, 50, upright=True)
    dimensions(sheet, up[::3], 54, 50, upright=True)

    sheet.area(box(291, 257, 389, 300), "tiles")
    windows = [(x + 26, 48, 0) for x in across[:4]]
    wall(sheet, 86, 494, 356, False, 8, windows)
    wall(sheet, 86, 494, 120, False, 8, windows)
    wall(sheet, 124, 352, 90, True, 8, [(150, 40, 0), (227, 22, 1), (286, 40, 0)])
    wall(sheet, 124, 352, 490, True, 8, [(150, 40, 0), (227, 22, 1)])
    wall(sheet, 94, 486, 256, False, 2.5, [(x + 8, 18, 1) for x in across[:4]])
    wall(sheet, 94, 486, 220, False, 2.5, [(160, 18, -1), (200, 24, -1), (400, 18, -1)])
    for x in across[1:4]:
        wall(sheet, 256, 352, x, True, 2.5)
    for x in (190, 390):
        wall(sheet, 124, 220, x, True, 2.5)

    for x, y, name, area in ((140, 300, "OFFICE 1", 23), (240, 300, "OFFICE 2", 23),
                             (340, 314, "WASHROOM", 23), (140, 184, "RECEPTION", 23),
                             (290, 196, "WORKSHOP", 47), (440, 184, "MEETING", 23)):
        sheet.text(x, y, name, 5)
        sheet.text(x, y - 7, f"{area} m²")
    sheet.text(340, 235.5, "CORRIDOR", 5)
    for x0, y0, x1, y1 in ((118, 330, 162, 346), (218, 330, 262, 346), (104, 150, 150, 164),
                           (216, 136, 276, 158), (304, 136, 364, 158)):
        sheet.area(box(x0, y0, x1, y1), "grey")
        sheet.line(box(x0, y0, x1, y1))
        sheet.line(arc((x0 + x1) / 2, y0 - 6, 4.5))
    sheet.line(arc(440, 152, 13))
    for x, y in arc(440, 152, 19)[:-1:12]:
        sheet.line(arc(x, y, 4))
    for x in range(302, 390, 19):
        sheet.line(box(x - 5, 346, x + 5, 351))
        sheet.line(arc(x, 340, 5))
    for x in range(420, 470, 6):
        sheet.line(box(x, 290, x + 6, 318))
        sheet.line(box(x, 322, x + 6, 350))
    sheet.line([(416, 304), (480, 304), (480, 336), (424, 336)])
    sheet.area([(420, 336), (426, 338), (426, 334)], "solid")
    sheet.text(448, 278, "STAIR UP", 5)

    sheet.line(arc(60, 42, 14), MEDIUM)
    sheet.area([(60, 56), (65, 30), (60, 35), (55, 30)], "solid")
    sheet.text(60, 59, "N", 5)
    for i, note in enumerate(("NOTES", "1. All dimensions in millimetres. Do not scale.",
                              "2. Outer walls 400 masonry; partitions 125 stud.",
                              "3. Finished floor level ±0.000 = 42.350 above datum.")):
        sheet.text(110, 48 - 8 * i, note, centred=False)
    return sheet


def flange():
    sheet = PostScript(420, 297)
    frame(sheet, 420, 297, "PUMP STATION 4", "BEARING FLANGE", "M-217", "1:1")
    x, y = 135, 175
    for radius, width in ((80, THICK), (42, THICK), (26, THICK), (24, MEDIUM)):
        sheet.line(arc(x, y, radius), width)
    for points in (arc(x, y, 62), [(x - 88, y), (352, y)], [(x, y - 88), (x, y + 88)]):
        sheet.line(points, chain=True)
    for hole in arc(x, y, 62)[:-1:9]:
        sheet.line(arc(*hole, 7), THICK)
    for side in (1, -1):
        outlines = ([(285, 24), (340, 24), (340, 42), (305, 42), (305, 55), (285, 55), (285, 24)],
                    box(285, 69, 305, 80))
        for outline in outlines:
            points = [(px, y + side * py) for px, py in outline]
            sheet.area(points, "hatch")
            sheet.line(points, THICK)
        sheet.line(box(285, y + side * 55, 305, y + side * 69), THICK)
    sheet.line(box(285, y - 24, 340, y + 24), THICK)
    dimensions(sheet, (x - 80, x + 80), 78, 1)
    dimensions(sheet, (285, 305, 340), 82, 1)
    dimensions(sheet, (y - 42, y + 42), 368, 1, upright=True)
    dimensions(sheet, (y - 62, y + 62), 266, 1, upright=True)
    sheet.text(312, 268, "SECTION A-A", 5)
    sheet.text(30, 30, "8 holes, 14 dia. Cast steel. Break all edges 0.5.", centred=False)
    return sheet


def old_elevation():
    """Slightly askew and speckled, as a scan of a paper original is."""
    sheet = PostScript(420, 297, skew=0.15)
    frame(sheet, 420, 297, "OLD MILL HOUSE", "SOUTH ELEVATION", "7/1962", "1:50")
    sheet.area(box(50, 92, 370, 100), "hatch")
    sheet.line([(50, 100), (370, 100)], THICK)
    sheet.line(box(90, 100, 330, 210), THICK)
    sheet.line([(82, 210), (338, 210), (300, 262), (120, 262), (82, 210)], THICK)
    for y in range(214, 262, 4):
        inset = (y - 210) * 38 / 52
        sheet.line([(82 + inset, y), (338 - inset, y)])
    sheet.line(box(262, 262, 278, 276), MEDIUM)
    for x in range(106, 320, 46):
        for y in (118, 170):
            if (x, y) == (198, 118):
                sheet.line([(198, 100), *arc(210, 140, 12, 180, -180), (222, 100)], MEDIUM)
                continue
            sheet.line(box(x - 2, y - 2, x + 26, y), MEDIUM)
            for column in range(2):
                for row in range(3):
                    sheet.line(box(x + 12 * column, y + 10 * row, x + 12 * column + 12,
                                   y + 10 * row + 10), MEDIUM)
    dimensions(sheet, (90, 198, 222, 330), 80, 50)
    dimensions(sheet, (100, 158, 210, 262), 66, 50, upright=True)
    dust = random.Random(1962)
    for _ in range(300):
        sheet.area(arc(dust.uniform(0, 420), dust.uniform(0, 297), dust.uniform(0.05, 0.2)), "solid")
    return sheet


if __name__ == "__main__":
    folder = Path(__file__).resolve().parent.parent / "data" / "samples"
    (folder / "floor_plan.plt").write_bytes(floor_plan().content())
    flange().save(folder / "flange.pdf", "-sDEVICE=pdfwrite")
    old_elevation().save(folder / "elevation_scan.tif", "-sDEVICE=tiffg4", "-r400")
