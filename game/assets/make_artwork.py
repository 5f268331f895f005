#!/usr/bin/env python3
"""Writes the game's artwork as SVG files into art/ beside this script, and the resource list
assets.qrc that compiles them into the program. Run it after changing a picture here:

    python3 game/assets/make_artwork.py

Every picture is drawn from the few shapes below, so the set keeps one look. Pieces that take a
player's colour come in two files: NAME.svg holds outlines, details and fixed colours, drawn on
top; NAME_body.svg holds the colour region in grey shading, whose alpha is the mask and whose grey
is multiplied by the player's colour. Texts are drawn as strokes, never with a font, so the
pictures look the same on every machine. Qt reads the SVG Tiny profile, which has no clipping
paths: the program cuts every tile picture to its hexagon.
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "art")
written = []


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def save(name, width, height, body, defs=""):
    with open(os.path.join(ART, name + ".svg"), "w") as out:
        out.write(svg(width, height, body, defs))
    written.append(f"art/{name}.svg")


def pts(points):
    return " ".join(f"{x:g},{y:g}" for x, y in points)


# ---- Stroke lettering: glyphs on a 4 x 6 grid, drawn as round-capped polylines.

GLYPHS = {
    "0": [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 0), (4, 0), (4, 3), (0, 3), (0, 6), (4, 6)]],
    "3": [[(0, 0.5), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.5, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5.5)]],
    "4": [[(0, 0), (0, 3), (4, 3)], [(3, 0), (3, 6)]],
    "5": [[(4, 0), (0, 0), (0, 3), (4, 3), (4, 6), (0, 6)]],
    "6": [[(4, 0), (0, 0), (0, 6), (4, 6), (4, 3), (0, 3)]],
    ":": [[(2, 1.4), (2, 1.6)], [(2, 4.4), (2, 4.6)]],
    "?": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3.5), (2, 4.2)], [(2, 5.9), (2, 6)]],
    "+": [[(2, 1), (2, 5)], [(0, 3), (4, 3)]],
}


def lettering(text, x, y, height, colour, width=None):
    """Text with its top left at (x, y), glyphs `height` high."""
    unit = height / 6
    width = width or max(1.0, height / 5)
    out = []
    for i, ch in enumerate(text):
        left = x + i * 6 * unit
        for line in GLYPHS[ch]:
            out.append(f'<polyline points="{pts((left + gx * unit, y + gy * unit) for gx, gy in line)}" '
                       f'fill="none" stroke="{colour}" stroke-width="{width:g}" stroke-linecap="round" '
                       f'stroke-linejoin="round"/>')
    return "".join(out)


def lettering_width(text, height):
    return (len(text) * 6 - 2) * height / 6


def centred_lettering(text, cx, cy, height, colour, width=None):
    return lettering(text, cx - lettering_width(text, height) / 2, cy - height / 2, height, colour, width)


# ---- Small pictures of the resources, used on cards, harbours and tracks. Each fits a box of
# `s` pixels whose top left is (x, y).

def wheat(x, y, s, c):
    parts = [f'<path d="M{x + s * .5:g} {y + s:g} L{x + s * .5:g} {y + s * .15:g}" stroke="{c}" '
             f'stroke-width="{s * .08:g}" stroke-linecap="round"/>']
    for i in range(4):
        yy = y + s * (.2 + i * .17)
        for side in (-1, 1):
            parts.append(f'<ellipse cx="{x + s * (.5 + side * .15):g}" cy="{yy:g}" rx="{s * .11:g}" '
                         f'ry="{s * .07:g}" transform="rotate({side * 35} {x + s * (.5 + side * .15):g} {yy:g})" '
                         f'fill="{c}"/>')
    parts.append(f'<ellipse cx="{x + s * .5:g}" cy="{y + s * .12:g}" rx="{s * .07:g}" ry="{s * .1:g}" fill="{c}"/>')
    return "".join(parts)


def bricks(x, y, s, c, mortar):
    out = []
    h = s / 4
    for row in range(3):
        yy = y + s * .15 + row * (h + s * .04)
        offset = 0 if row % 2 == 0 else s * .22
        for k in range(3):
            bx = x + s * .02 + offset + k * s * .44 - (s * .22 if row % 2 else 0)
            left, right = max(x, bx), min(x + s, bx + s * .4)
            if right > left:
                out.append(f'<rect x="{left:g}" y="{yy:g}" width="{right - left:g}" height="{h:g}" fill="{c}" '
                           f'stroke="{mortar}" stroke-width="{s * .04:g}"/>')
    return "".join(out)


def tree(x, y, s, c, trunk="#5a3a1a"):
    return (f'<rect x="{x + s * .44:g}" y="{y + s * .7:g}" width="{s * .12:g}" height="{s * .28:g}" fill="{trunk}"/>'
            f'<polygon points="{pts([(x + s * .5, y), (x + s * .85, y + s * .45), (x + s * .15, y + s * .45)])}" fill="{c}"/>'
            f'<polygon points="{pts([(x + s * .5, y + s * .2), (x + s * .95, y + s * .75), (x + s * .05, y + s * .75)])}" fill="{c}"/>')


def sheep(x, y, s, wool="#ffffff", face="#333333"):
    out = []
    for dx, dy in ((.35, .45), (.55, .4), (.5, .58), (.3, .6), (.68, .55)):
        out.append(f'<circle cx="{x + s * dx:g}" cy="{y + s * dy:g}" r="{s * .19:g}" fill="{wool}"/>')
    out.append(f'<ellipse cx="{x + s * .85:g}" cy="{y + s * .42:g}" rx="{s * .12:g}" ry="{s * .1:g}" fill="{face}"/>')
    for lx in (.35, .62):
        out.append(f'<rect x="{x + s * lx:g}" y="{y + s * .72:g}" width="{s * .06:g}" height="{s * .2:g}" fill="{face}"/>')
    return "".join(out)


def rock(x, y, s, c, light):
    return (f'<polygon points="{pts([(x + s * .05, y + s * .9), (x + s * .3, y + s * .35), (x + s * .5, y + s * .5), (x + s * .68, y + s * .15), (x + s * .95, y + s * .9)])}" fill="{c}"/>'
            f'<polygon points="{pts([(x + s * .68, y + s * .15), (x + s * .78, y + s * .42), (x + s * .6, y + s * .35)])}" fill="{light}"/>'
            f'<polygon points="{pts([(x + s * .3, y + s * .35), (x + s * .38, y + s * .55), (x + s * .22, y + s * .52)])}" fill="{light}"/>')


def scroll(x, y, s, c, line):
    return (f'<rect x="{x + s * .18:g}" y="{y + s * .12:g}" width="{s * .64:g}" height="{s * .76:g}" rx="{s * .05:g}" fill="{c}" stroke="{line}" stroke-width="{s * .05:g}"/>'
            + "".join(f'<line x1="{x + s * .3:g}" y1="{y + s * (.3 + k * .15):g}" x2="{x + s * .7:g}" y2="{y + s * (.3 + k * .15):g}" stroke="{line}" stroke-width="{s * .05:g}"/>' for k in range(4)))


def cloth(x, y, s, c, line):
    return (f'<path d="M{x + s * .12:g} {y + s * .25:g} Q{x + s * .5:g} {y + s * .05:g} {x + s * .88:g} {y + s * .25:g} '
            f'L{x + s * .88:g} {y + s * .8:g} Q{x + s * .5:g} {y + s * .6:g} {x + s * .12:g} {y + s * .8:g} Z" fill="{c}" stroke="{line}" stroke-width="{s * .05:g}"/>'
            + "".join(f'<path d="M{x + s * .12:g} {y + s * (.37 + k * .14):g} Q{x + s * .5:g} {y + s * (.17 + k * .14):g} {x + s * .88:g} {y + s * (.37 + k * .14):g}" fill="none" stroke="{line}" stroke-width="{s * .04:g}"/>' for k in range(3)))


def coin(x, y, s, c, line):
    return (f'<circle cx="{x + s * .5:g}" cy="{y + s * .5:g}" r="{s * .38:g}" fill="{c}" stroke="{line}" stroke-width="{s * .06:g}"/>'
            f'<circle cx="{x + s * .5:g}" cy="{y + s * .5:g}" r="{s * .25:g}" fill="none" stroke="{line}" stroke-width="{s * .04:g}"/>')


def star(cx, cy, r, c, line="none"):
    p = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * .45
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return f'<polygon points="{pts(p)}" fill="{c}" stroke="{line}" stroke-width="{r * .12:g}" stroke-linejoin="round"/>'


def sword(x, y, s, blade="#e8e8f0", hilt="#8a5a20"):
    return (f'<polygon points="{pts([(x + s * .5, y + s * .02), (x + s * .58, y + s * .15), (x + s * .58, y + s * .68), (x + s * .42, y + s * .68), (x + s * .42, y + s * .15)])}" fill="{blade}" stroke="#333" stroke-width="{s * .03:g}"/>'
            f'<rect x="{x + s * .25:g}" y="{y + s * .68:g}" width="{s * .5:g}" height="{s * .07:g}" fill="{hilt}"/>'
            f'<rect x="{x + s * .45:g}" y="{y + s * .75:g}" width="{s * .1:g}" height="{s * .18:g}" fill="{hilt}"/>')


def road(x, y, s, c="#8a6a40"):
    return (f'<path d="M{x + s * .15:g} {y + s:g} Q{x + s * .45:g} {y + s * .5:g} {x + s * .85:g} {y:g}" fill="none" stroke="{c}" stroke-width="{s * .22:g}"/>'
            f'<path d="M{x + s * .15:g} {y + s:g} Q{x + s * .45:g} {y + s * .5:g} {x + s * .85:g} {y:g}" fill="none" stroke="#f0e0a0" stroke-width="{s * .04:g}" stroke-dasharray="{s * .08:g} {s * .08:g}"/>')


def scales(x, y, s, c):
    return (f'<line x1="{x + s * .5:g}" y1="{y + s * .1:g}" x2="{x + s * .5:g}" y2="{y + s * .85:g}" stroke="{c}" stroke-width="{s * .07:g}"/>'
            f'<line x1="{x + s * .12:g}" y1="{y + s * .25:g}" x2="{x + s * .88:g}" y2="{y + s * .25:g}" stroke="{c}" stroke-width="{s * .07:g}"/>'
            f'<path d="M{x + s * .02:g} {y + s * .55:g} L{x + s * .12:g} {y + s * .25:g} L{x + s * .22:g} {y + s * .55:g} Z" fill="{c}"/>'
            f'<path d="M{x + s * .78:g} {y + s * .55:g} L{x + s * .88:g} {y + s * .25:g} L{x + s * .98:g} {y + s * .55:g} Z" fill="{c}"/>'
            f'<rect x="{x + s * .3:g}" y="{y + s * .85:g}" width="{s * .4:g}" height="{s * .08:g}" fill="{c}"/>')


def flask(x, y, s, c, glass="#ffffff"):
    return (f'<path d="M{x + s * .4:g} {y + s * .08:g} L{x + s * .4:g} {y + s * .38:g} L{x + s * .12:g} {y + s * .88:g} L{x + s * .88:g} {y + s * .88:g} L{x + s * .6:g} {y + s * .38:g} L{x + s * .6:g} {y + s * .08:g} Z" fill="{glass}" stroke="#333" stroke-width="{s * .05:g}"/>'
            f'<path d="M{x + s * .27:g} {y + s * .6:g} L{x + s * .73:g} {y + s * .6:g} L{x + s * .86:g} {y + s * .86:g} L{x + s * .14:g} {y + s * .86:g} Z" fill="{c}"/>')


def crown(x, y, s, c):
    return (f'<polygon points="{pts([(x + s * .1, y + s * .8), (x + s * .1, y + s * .3), (x + s * .3, y + s * .55), (x + s * .5, y + s * .2), (x + s * .7, y + s * .55), (x + s * .9, y + s * .3), (x + s * .9, y + s * .8)])}" fill="{c}" stroke="#333" stroke-width="{s * .05:g}" stroke-linejoin="round"/>')


def gear(cx, cy, r, c):
    teeth = []
    for k in range(16):
        a = k * math.pi / 8
        rr = r if k % 2 == 0 else r * .78
        teeth.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return (f'<polygon points="{pts(teeth)}" fill="{c}" stroke="#333" stroke-width="{r * .06:g}" stroke-linejoin="round"/>'
            f'<circle cx="{cx:g}" cy="{cy:g}" r="{r * .3:g}" fill="#ffffff" stroke="#333" stroke-width="{r * .06:g}"/>')


def anchor(x, y, s, c):
    return (f'<circle cx="{x + s * .5:g}" cy="{y + s * .12:g}" r="{s * .08:g}" fill="none" stroke="{c}" stroke-width="{s * .06:g}"/>'
            f'<line x1="{x + s * .5:g}" y1="{y + s * .2:g}" x2="{x + s * .5:g}" y2="{y + s * .9:g}" stroke="{c}" stroke-width="{s * .08:g}"/>'
            f'<line x1="{x + s * .3:g}" y1="{y + s * .32:g}" x2="{x + s * .7:g}" y2="{y + s * .32:g}" stroke="{c}" stroke-width="{s * .07:g}"/>'
            f'<path d="M{x + s * .12:g} {y + s * .6:g} Q{x + s * .2:g} {y + s * .92:g} {x + s * .5:g} {y + s * .92:g} '
            f'Q{x + s * .8:g} {y + s * .92:g} {x + s * .88:g} {y + s * .6:g}" fill="none" stroke="{c}" stroke-width="{s * .08:g}"/>')


def eye(x, y, s, c):
    return (f'<path d="M{x:g} {y + s * .5:g} Q{x + s * .5:g} {y + s * .1:g} {x + s:g} {y + s * .5:g} '
            f'Q{x + s * .5:g} {y + s * .9:g} {x:g} {y + s * .5:g} Z" fill="#ffffff" stroke="#333" stroke-width="{s * .05:g}"/>'
            f'<circle cx="{x + s * .5:g}" cy="{y + s * .5:g}" r="{s * .17:g}" fill="{c}"/>'
            f'<circle cx="{x + s * .5:g}" cy="{y + s * .5:g}" r="{s * .07:g}" fill="#111"/>')


def rings(x, y, s, c):
    return (f'<circle cx="{x + s * .38:g}" cy="{y + s * .55:g}" r="{s * .25:g}" fill="none" stroke="{c}" stroke-width="{s * .08:g}"/>'
            f'<circle cx="{x + s * .62:g}" cy="{y + s * .45:g}" r="{s * .25:g}" fill="none" stroke="{c}" stroke-width="{s * .08:g}"/>')


def drop(x, y, s, c):
    return (f'<path d="M{x + s * .5:g} {y + s * .05:g} Q{x + s * .9:g} {y + s * .55:g} {x + s * .5:g} {y + s * .95:g} '
            f'Q{x + s * .1:g} {y + s * .55:g} {x + s * .5:g} {y + s * .05:g} Z" fill="{c}" stroke="#123" stroke-width="{s * .04:g}"/>')


def red_cross(x, y, s):
    return (f'<rect x="{x + s * .38:g}" y="{y + s * .1:g}" width="{s * .24:g}" height="{s * .8:g}" fill="#d02020"/>'
            f'<rect x="{x + s * .1:g}" y="{y + s * .38:g}" width="{s * .8:g}" height="{s * .24:g}" fill="#d02020"/>')


def hammer(x, y, s, c="#6a6e75"):
    return (f'<rect x="{x + s * .45:g}" y="{y + s * .3:g}" width="{s * .1:g}" height="{s * .65:g}" fill="#8a5a20"/>'
            f'<rect x="{x + s * .2:g}" y="{y + s * .1:g}" width="{s * .6:g}" height="{s * .22:g}" rx="{s * .03:g}" fill="{c}" stroke="#333" stroke-width="{s * .03:g}"/>')


def crane(x, y, s, c="#d0a020"):
    return (f'<line x1="{x + s * .3:g}" y1="{y + s:g}" x2="{x + s * .3:g}" y2="{y + s * .1:g}" stroke="{c}" stroke-width="{s * .08:g}"/>'
            f'<line x1="{x + s * .1:g}" y1="{y + s * .15:g}" x2="{x + s * .9:g}" y2="{y + s * .15:g}" stroke="{c}" stroke-width="{s * .07:g}"/>'
            f'<line x1="{x + s * .8:g}" y1="{y + s * .15:g}" x2="{x + s * .8:g}" y2="{y + s * .55:g}" stroke="#333" stroke-width="{s * .03:g}"/>'
            f'<rect x="{x + s * .7:g}" y="{y + s * .55:g}" width="{s * .2:g}" height="{s * .15:g}" fill="#a8a8a8" stroke="#333" stroke-width="{s * .02:g}"/>')


def arrows(x, y, s, c):
    return (f'<path d="M{x + s * .2:g} {y + s * .4:g} Q{x + s * .5:g} {y + s * .05:g} {x + s * .8:g} {y + s * .4:g}" fill="none" stroke="{c}" stroke-width="{s * .08:g}"/>'
            f'<polygon points="{pts([(x + s * .7, y + s * .42), (x + s * .92, y + s * .42), (x + s * .82, y + s * .22)])}" fill="{c}"/>'
            f'<path d="M{x + s * .8:g} {y + s * .6:g} Q{x + s * .5:g} {y + s * .95:g} {x + s * .2:g} {y + s * .6:g}" fill="none" stroke="{c}" stroke-width="{s * .08:g}"/>'
            f'<polygon points="{pts([(x + s * .3, y + s * .58), (x + s * .08, y + s * .58), (x + s * .18, y + s * .78)])}" fill="{c}"/>')


RESOURCE_COLOURS = {
    1: ("#f2cf4a", "#9a7412"),  # grain
    2: ("#c9573a", "#7a2a18"),  # bricks
    3: ("#3e8c3a", "#1c4f1a"),  # wood
    4: ("#a9d86b", "#4f7a22"),  # wool
    5: ("#9ea3aa", "#4f545b"),  # ore
    6: ("#dcefd4", "#2e8a3e"),  # paper
    7: ("#f6e6a8", "#a8861a"),  # cloth
    8: ("#cfdcf6", "#2f55b0"),  # coins
}


def resource_picture(kind, x, y, s):
    fill, dark = RESOURCE_COLOURS[kind]
    if kind == 1:
        return wheat(x, y, s, dark)
    if kind == 2:
        return bricks(x, y, s, "#e07a55", dark)
    if kind == 3:
        return tree(x, y, s, dark)
    if kind == 4:
        return sheep(x, y, s)
    if kind == 5:
        return rock(x, y, s, dark, "#c8ccd2")
    if kind == 6:
        return scroll(x, y, s, "#ffffff", dark)
    if kind == 7:
        return cloth(x, y, s, "#fff4c8", dark)
    return coin(x, y, s, "#f2d24a", dark)


TRACK_COLOURS = {6: "#2e9e3e", 7: "#e0b820", 8: "#2f5fd0"}  # Science, Trade, Politics


# ---- Tiles: 56 x 68, a pointy-topped hexagon.

HEX = [(28, 0), (56, 17), (56, 51), (28, 68), (0, 51), (0, 17)]


def tile(name, ground, light, details):
    body = (f'<polygon points="{pts(HEX)}" fill="{ground}"/>'
            f'{details}'
            f'<polygon points="{pts(HEX)}" fill="none" stroke="{light}" stroke-opacity="0.55" stroke-width="1.4"/>')
    save(name, 56, 68, body)


def waves(colour, rows):
    out = []
    for i, (x, y) in enumerate(rows):
        out.append(f'<path d="M{x} {y} q4 -3 8 0 t8 0" fill="none" stroke="{colour}" stroke-width="1.3" '
                   f'stroke-linecap="round" opacity="{0.75 if i % 2 else 0.55}"/>')
    return "".join(out)


def make_tiles():
    # 0: the face-down picture, also the "Random" place of the map editor.
    mist = "".join(f'<path d="M{x} {y} q6 -5 12 0 t12 0" fill="none" stroke="#8b96c8" stroke-width="2.2" '
                   f'stroke-linecap="round" opacity="0.6"/>'
                   for x, y in ((6, 20), (26, 26), (10, 36), (30, 42), (8, 52), (28, 58)))
    tile("tile_0", "#2b2f52", "#8b96c8", mist + centred_lettering("?", 28, 34, 12, "#c8cff0", 2.2))
    tile("tile_1", "#2d6cb3", "#9cc8f0",
         waves("#bfe0ff", ((8, 18), (30, 14), (16, 30), (36, 34), (6, 44), (26, 48), (14, 58), (36, 60))))
    tile("tile_2", "#e6cd8a", "#fff1c4",
         '<path d="M-2 30 Q14 22 30 30 T62 30" fill="none" stroke="#c9a95e" stroke-width="2"/>'
         '<path d="M-2 46 Q16 38 32 46 T62 46" fill="none" stroke="#c9a95e" stroke-width="2"/>'
         '<path d="M40 18 l0 10 M40 22 l-3 -2 M40 24 l3 -2" stroke="#5f8a3a" stroke-width="1.6" stroke-linecap="round"/>')
    nuggets = "".join(f'<polygon points="{pts([(x, y - 3), (x + 4, y - 1), (x + 3, y + 3), (x - 2, y + 3), (x - 3, y)])}" '
                      f'fill="#ffd42a" stroke="#8a6500" stroke-width="0.7"/>'
                      for x, y in ((16, 20), (38, 22), (24, 48), (42, 46), (12, 38)))
    tile("tile_3", "#7a5f36", "#ffe27a",
         '<path d="M20 -2 Q34 20 22 34 T30 70" fill="none" stroke="#5c8fc8" stroke-width="5"/>' + nuggets)
    rows = "".join(f'<line x1="{x}" y1="4" x2="{x - 14}" y2="66" stroke="#c19a1c" stroke-width="1.4"/>'
                   for x in range(6, 72, 7))
    tile("tile_4", "#ecc73e", "#fff0a0", rows + wheat(32, 22, 13, "#9a7412") + wheat(14, 36, 11, "#9a7412"))
    tile("tile_5", "#bf643b", "#f0b08c",
         '<path d="M-4 40 Q14 22 30 40 T64 38 L64 70 L-4 70 Z" fill="#a6522d"/>'
         '<path d="M-4 56 Q20 42 40 56 T64 54 L64 70 L-4 70 Z" fill="#8f4424"/>'
         + bricks(20, 18, 16, "#e08a62", "#7a2a18"))
    tile("tile_6", "#2f7a2f", "#8fd08a",
         tree(6, 14, 16, "#1c5a1c") + tree(30, 10, 18, "#1f641f") + tree(18, 34, 18, "#174d17")
         + tree(36, 38, 15, "#1c5a1c"))
    tile("tile_7", "#8fcd55", "#d8f4b0",
         '<path d="M-4 44 Q20 36 40 44 T64 42" fill="none" stroke="#74b03c" stroke-width="2"/>'
         + sheep(10, 16, 16) + sheep(30, 36, 14))
    tile("tile_8", "#8a8e94", "#d6dade",
         '<polygon points="-2,56 16,20 30,44 40,26 60,56" fill="#6a6e75"/>'
         '<polygon points="16,20 21,30 11,30" fill="#ffffff"/>'
         '<polygon points="40,26 45,35 35,35" fill="#ffffff"/>'
         '<polygon points="-2,66 10,50 20,60 30,48 46,66" fill="#5b5f66"/>')
    # 9: the face-down mark the map editor lays over a hidden tile.
    hatch = "".join(f'<line x1="{x}" y1="0" x2="{x - 68}" y2="68" stroke="#ffffff" stroke-width="1.2" opacity="0.45"/>'
                    for x in range(0, 130, 8))
    save("tile_9", 56, 68,
         f'<polygon points="{pts(HEX)}" fill="#000000" opacity="0.35"/>{hatch}'
         f'<polygon points="{pts(HEX)}" fill="none" stroke="#ffffff" stroke-width="1.5" stroke-dasharray="3 3"/>')


# ---- Harbours: 24 x 24 badges, index = harbour kind - 1.

def make_harbours():
    ring = '<circle cx="12" cy="12" r="10.6" fill="{fill}" stroke="#1d3f73" stroke-width="1.8"/>'
    save("harbor_0", 24, 24, ring.format(fill="#ffffff") + centred_lettering("3:1", 12, 12, 7, "#1d3f73", 1.5))
    for kind in range(1, 6):
        fill, _ = RESOURCE_COLOURS[kind]
        save(f"harbor_{kind}", 24, 24, ring.format(fill=fill) + resource_picture(kind, 5, 5, 14))
    save("harbor_6", 24, 24, ring.format(fill="#ffffff") + centred_lettering("?", 12, 12, 10, "#1d3f73", 1.8))


# ---- Pieces: 24 x 24, each with its colour region in a body file.

BODY_SHADE = ('<linearGradient id="shade" x1="0" y1="0" x2="0.35" y2="1">'
              '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#a8a8a8"/></linearGradient>')
OUTLINE = 'fill="none" stroke="#111111" stroke-width="1.3" stroke-linejoin="round"'


def piece(index, body_shapes, details):
    """body_shapes: SVG shapes without fill; they form the colour region and get an outline."""
    if body_shapes:
        save(f"pawn_{index}_body", 24, 24, f'<g fill="url(#shade)">{body_shapes}</g>', BODY_SHADE)
        details = f'<g {OUTLINE}>{body_shapes}</g>' + details
    save(f"pawn_{index}", 24, 24, details)


HOUSE = '<polygon points="5,21 5,11 12,4.5 19,11 19,21"/>'
CITY = '<polygon points="2.5,21.5 2.5,8 6.5,3.5 10.5,8 10.5,11 21.5,11 21.5,21.5"/>'
CITY_WINDOWS = ('<rect x="5.2" y="10" width="2.6" height="3" fill="#2a2a2a"/>'
                '<rect x="13" y="14" width="2.6" height="3" fill="#2a2a2a"/>'
                '<rect x="17.3" y="14" width="2.6" height="3" fill="#2a2a2a"/>'
                '<rect x="5.2" y="16" width="2.6" height="5.5" fill="#2a2a2a"/>')


def knight_details(level, active):
    out = ""
    if active:
        out += '<circle cx="12" cy="12.5" r="10.6" fill="none" stroke="#ffd21f" stroke-width="2.2"/>'
    for k in range(level):
        y = 8.5 + k * 3.6
        out += (f'<polyline points="7.5,{y} 12,{y + 2.6} 16.5,{y}" fill="none" stroke="#111111" stroke-width="2.6" '
                f'stroke-linecap="round" stroke-linejoin="round"/>'
                f'<polyline points="7.5,{y} 12,{y + 2.6} 16.5,{y}" fill="none" stroke="#ffffff" stroke-width="1.3" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    return out


SHIELD = '<path d="M5 5.5 L19 5.5 L19 12 Q19 18.5 12 21.5 Q5 18.5 5 12 Z"/>'


def make_pieces():
    piece(0, '<path d="M2.5 14 L21.5 14 L18 20.5 L6 20.5 Z"/>',
          '<line x1="12" y1="3" x2="12" y2="14" stroke="#111" stroke-width="1.3"/>'
          '<polygon points="12.8,4 12.8,13 19.5,13" fill="#ffffff" stroke="#111" stroke-width="1"/>'
          '<polygon points="11.2,6 11.2,13 6,13" fill="#f0f0f0" stroke="#111" stroke-width="1"/>')
    piece(1, HOUSE, '<rect x="10.5" y="15" width="3" height="6" fill="#2a2a2a"/>')
    piece(2, HOUSE, '<rect x="10.5" y="15" width="3" height="6" fill="#2a2a2a"/>' + star(18.5, 5.5, 5, "#ffd21f", "#6a4a00"))
    piece(3, CITY, CITY_WINDOWS)
    for track, index in ((6, 6), (7, 7), (8, 8)):
        colour = TRACK_COLOURS[track]
        piece(index, CITY,
              CITY_WINDOWS
              + f'<rect x="13.5" y="4" width="6" height="7" fill="{colour}" stroke="#111" stroke-width="1"/>'
              + f'<path d="M12.8 4.5 Q16.5 -1.5 20.2 4.5 Z" fill="{colour}" stroke="#111" stroke-width="1"/>'
              + '<line x1="16.5" y1="0.5" x2="16.5" y2="2" stroke="#111" stroke-width="1"/>')
    for level in (1, 2, 3):
        for active in (False, True):
            piece(7 + 2 * level + active, SHIELD, knight_details(level, active))
    piece(15, '<path d="M2 13.5 L22 13.5 L18.5 20.5 L5.5 20.5 Z"/><polygon points="12.8,3 12.8,12.5 20,12.5"/>'
              '<polygon points="11.2,5 11.2,12.5 5,12.5"/>',
          '<line x1="12" y1="2" x2="12" y2="14" stroke="#111" stroke-width="1.3"/>'
          '<circle cx="15.2" cy="8.8" r="1.7" fill="#ffffff"/>'
          '<line x1="13.6" y1="11.2" x2="16.8" y2="11.2" stroke="#ffffff" stroke-width="0.9"/>')
    piece(16, '<path d="M12 2.5 Q18 3 18 10 L20 21.5 L4 21.5 L6 10 Q6 3 12 2.5 Z"/>',
          '<ellipse cx="12" cy="9" rx="3.3" ry="3.8" fill="#555555"/>'
          '<circle cx="10.7" cy="8.6" r="0.8" fill="#ffffff"/><circle cx="13.3" cy="8.6" r="0.8" fill="#ffffff"/>'
          '<path d="M12 2.5 Q18 3 18 10 L20 21.5 L4 21.5 L6 10 Q6 3 12 2.5 Z" fill="none" stroke="#c8c8c8" '
          'stroke-width="0.8"/>')
    merlons = "".join(f'<rect x="{x}" y="14.5" width="3" height="2.5"/>' for x in (1, 6.5, 12, 17.5))
    piece(17, '<polygon points="17,2 17,8 21.5,5"/>',
          f'<g fill="#a8a8a8" stroke="#222" stroke-width="0.9">{merlons}'
          '<rect x="1" y="17" width="22" height="6"/></g>'
          '<line x1="17" y1="2" x2="17" y2="14.5" stroke="#222" stroke-width="1"/>'
          + "".join(f'<line x1="{x}" y1="17" x2="{x}" y2="23" stroke="#555" stroke-width="0.6"/>' for x in (6, 12, 18))
          + '<line x1="1" y1="20" x2="23" y2="20" stroke="#555" stroke-width="0.6"/>')
    piece(18, "",
          '<g transform="translate(9 -1) scale(0.62)">'
          '<path d="M13 22 Q6 21 7 14 Q8 10 10 8 Q10 12 12.5 12 Q11 6 15.5 2.5 Q15 8 18.5 11 Q21 14 19 18.5 Q17 22 13 22 Z" '
          'fill="#ff6a00" stroke="#7a1a00" stroke-width="1.4"/>'
          '<path d="M13.5 21 Q10 20.5 10.5 17 Q11.5 15 13 14 Q13 16.5 15 16.5 Q16.5 18.5 15.5 20 Q14.8 21 13.5 21 Z" '
          'fill="#ffe14a"/></g>'
          '<polyline points="6,12 8.5,15 6.5,17.5 9,21" fill="none" stroke="#111" stroke-width="1.4" stroke-linejoin="round"/>')


# ---- Dice: 32 x 32. 0..5 white, 6..11 red, 12..17 the event die, 18 the barbarian ship.

PIPS = {1: [(16, 16)], 2: [(9, 9), (23, 23)], 3: [(9, 9), (16, 16), (23, 23)],
        4: [(9, 9), (23, 9), (9, 23), (23, 23)], 5: [(9, 9), (23, 9), (16, 16), (9, 23), (23, 23)],
        6: [(9, 9), (23, 9), (9, 16), (23, 16), (9, 23), (23, 23)]}
DIE = '<rect x="2" y="2" width="28" height="28" rx="5" fill="{fill}" stroke="{line}" stroke-width="1.6"/>'


def barbarian_ship(x, y, s):
    u = s / 32
    return (f'<g transform="translate({x:g} {y:g}) scale({u:g})">'
            '<path d="M2 19 L30 19 L25 27 L7 27 Z" fill="#4a2a14" stroke="#1a0a00" stroke-width="1.2"/>'
            '<line x1="16" y1="3" x2="16" y2="19" stroke="#1a0a00" stroke-width="1.6"/>'
            '<path d="M8 5 L24 5 L25 17 L7 17 Z" fill="#e8e0d0" stroke="#1a0a00" stroke-width="1"/>'
            '<path d="M8 8 L24 8 L24.3 11 L7.7 11 Z" fill="#c0281e"/><path d="M7.4 14 L24.6 14 L24.9 17 L7.1 17 Z" fill="#c0281e"/>'
            '<circle cx="10" cy="23" r="1.5" fill="#d8c070"/><circle cx="16" cy="23" r="1.5" fill="#d8c070"/>'
            '<circle cx="22" cy="23" r="1.5" fill="#d8c070"/></g>')


def gate(colour):
    return (f'<path d="M8 25 L8 13 Q16 4 24 13 L24 25 Z" fill="{colour}" stroke="#222" stroke-width="1.3"/>'
            '<path d="M13 25 L13 18 Q16 14.5 19 18 L19 25 Z" fill="#222"/>')


def make_dice():
    for value in range(1, 7):
        pips = "".join(f'<circle cx="{x}" cy="{y}" r="2.7" fill="{{pip}}"/>' for x, y in PIPS[value])
        save(f"dice_{value - 1}", 32, 32, DIE.format(fill="#ffffff", line="#333333") + pips.format(pip="#111111"))
        save(f"dice_{value + 5}", 32, 32, DIE.format(fill="#d3231e", line="#5a0a08") + pips.format(pip="#ffffff"))
        face = gate(TRACK_COLOURS[{1: 6, 3: 7, 5: 8}[value]]) if value % 2 else barbarian_ship(4, 4, 24)
        save(f"dice_{value + 11}", 32, 32, DIE.format(fill="#ffffff", line="#333333") + face)
    save("dice_18", 32, 32, barbarian_ship(4, 2, 24))


# ---- Resource cards and symbols: 16 x 22. Index = kind - 1 for kinds 1..8, then the symbols.

def card(fill, frame, inner):
    return (f'<rect x="0.6" y="0.6" width="14.8" height="20.8" rx="2" fill="{fill}" stroke="{frame}" stroke-width="1.2"/>'
            + inner)


def card_back(fill, mark):
    return card(fill, "#222222",
                f'<rect x="2.5" y="2.5" width="11" height="17" rx="1" fill="none" stroke="{mark}" stroke-width="0.8"/>'
                f'<polygon points="{pts([(8, 6), (11.5, 8), (11.5, 13), (8, 15), (4.5, 13), (4.5, 8)])}" fill="{mark}"/>')


def make_resource_cards():
    for kind in range(1, 9):
        fill, dark = RESOURCE_COLOURS[kind]
        save(f"resource_{kind - 1}", 16, 22, card(fill, dark, resource_picture(kind, 2, 5, 12)))
    save("resource_8", 16, 22, card("#fff6dc", "#6a4a20", road(2, 4, 12)))
    save("resource_9", 16, 22, card("#d9c7ef", "#4a2a7a", sword(1, 3, 15)))
    save("resource_10", 16, 22, card("#fbe7c0", "#7a5212", scales(2, 5, 12, "#7a5212")))
    save("resource_11", 16, 22, card("#fff0a8", "#7a5a00", star(8, 9, 5.5, "#ffcc00", "#7a5a00")
                                          + centred_lettering("1", 8, 17.5, 4.5, "#7a5a00", 1.1)))
    save("resource_12", 16, 22, card("#f2c8c8", "#7a1a1a",
                                     f'<g transform="rotate(-30 8 11)">{sword(1, 3, 15)}</g>'
                                     f'<g transform="rotate(30 8 11)">{sword(1, 3, 15)}</g>'))
    save("resource_14", 16, 22, card_back("#7a1f2b", "#e8c870"))
    save("resource_15", 16, 22, card_back(TRACK_COLOURS[6], "#e8ffe8"))
    save("resource_16", 16, 22, card_back(TRACK_COLOURS[7], "#fff8d8"))
    save("resource_17", 16, 22, card_back(TRACK_COLOURS[8], "#e0e8ff"))


# ---- City improvements: the three track icons (32 x 32) and the level digits (12 x 12).

def make_improvements():
    pictures = {6: flask(7, 6, 18, "#2e9e3e"), 7: cloth(6, 6, 20, "#fff4c8", "#8a6a10"),
                8: coin(6, 6, 20, "#f2d24a", "#2f3f80")}
    for track in (6, 7, 8):
        save(f"metropolis_{track - 6}", 32, 32,
             f'<rect x="1" y="1" width="30" height="30" rx="6" fill="{TRACK_COLOURS[track]}" stroke="#222" stroke-width="1.4"/>'
             '<rect x="4" y="4" width="24" height="24" rx="4" fill="#ffffff" opacity="0.85"/>' + pictures[track])
    for level in range(6):
        save(f"level_{level}", 12, 12,
             '<rect x="0.6" y="0.6" width="10.8" height="10.8" rx="2" fill="#ffffff" stroke="#222" stroke-width="1.2"/>'
             + centred_lettering(str(level), 6, 6, 6, "#111111", 1.3))


# ---- The barbarian track: 130 x 32, the ship's stations 14 pixels apart.

def make_barbarian_track():
    stations = "".join(f'<circle cx="{24 + 14 * d}" cy="24" r="2.2" fill="#ffffff" stroke="#123" stroke-width="0.8"/>'
                       for d in range(1, 8))
    save("barbarian_track", 130, 32,
         '<rect width="130" height="32" fill="url(#sea)"/>'
         + waves("#9cc8f0", ((40, 16), (70, 28), (96, 14), (112, 29)))
         + '<path d="M0 0 L14 0 Q19 16 14 32 L0 32 Z" fill="#d9c27a"/>'
         '<path d="M0 0 L10 0 Q14 16 10 32 L0 32 Z" fill="#4f9a3a"/>'
         '<rect x="1" y="11" width="8" height="9" fill="#c0c0c0" stroke="#222" stroke-width="0.8"/>'
         '<polygon points="0,11 5,6 10,11" fill="#a03020" stroke="#222" stroke-width="0.8"/>'
         + stations,
         '<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2d6cb3"/>'
         '<stop offset="1" stop-color="#173f75"/></linearGradient>')


# ---- Larger pictures: the game-over panel, the barbarian attack, the program icon.

def make_pictures():
    save("game_over", 297, 169,
         '<rect width="297" height="169" fill="url(#sky)"/>'
         '<circle cx="230" cy="128" r="26" fill="#f3b04a" opacity="0.9"/>'
         '<rect y="128" width="297" height="41" fill="#1c2f5a"/>'
         + waves("#6f8fc8", ((20, 140), (70, 150), (130, 138), (190, 152), (250, 142)))
         + '<path d="M0 132 Q40 100 80 124 Q110 108 140 130 L140 140 L0 140 Z" fill="#123018"/>'
         + star(40, 30, 4, "#ffffff") + star(120, 18, 3, "#ffffff") + star(270, 40, 3.5, "#ffffff")
         + star(180, 60, 2.5, "#ffffff"),
         '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1b1446"/>'
         '<stop offset="0.6" stop-color="#6a2f6a"/><stop offset="1" stop-color="#d8733a"/></linearGradient>')
    save("barbarians_0", 144, 128,
         '<rect width="144" height="128" fill="#9fd0f5"/><circle cx="118" cy="24" r="14" fill="#ffe070"/>'
         '<rect y="92" width="144" height="36" fill="#2d6cb3"/>'
         '<path d="M0 92 Q40 70 90 92 Z" fill="#4f9a3a"/>'
         '<g transform="translate(18 50) scale(2)">' + CITY.replace("/>", ' fill="#d0c0a0" stroke="#222"/>') + CITY_WINDOWS + '</g>'
         + "".join(f'<g transform="translate({x} 66) scale(1.4)">'
                   + SHIELD.replace("/>", ' fill="#3060c0" stroke="#111" stroke-width="1.3"/>')
                   + knight_details(2, True) + '</g>' for x in (62, 90))
         + barbarian_ship(104, 82, 30).replace('fill="#e8e0d0"', 'fill="#b0a898"'))
    save("barbarians_1", 144, 128,
         '<rect width="144" height="128" fill="#3a2a30"/><rect y="92" width="144" height="36" fill="#1f3f6a"/>'
         '<path d="M0 92 Q40 70 90 92 Z" fill="#3f5a2a"/>'
         '<g transform="translate(18 50) scale(2)">' + CITY.replace("/>", ' fill="#8a7a60" stroke="#222"/>') + CITY_WINDOWS + '</g>'
         '<g transform="translate(24 30) scale(2.2)"><path d="M13 22 Q6 21 7 14 Q8 10 10 8 Q10 12 12.5 12 Q11 6 15.5 2.5 '
         'Q15 8 18.5 11 Q21 14 19 18.5 Q17 22 13 22 Z" fill="#ff6a00"/></g>'
         + barbarian_ship(76, 60, 56))
    save("program_icon", 64, 64,
         f'<polygon points="{pts((x + 4, y * 0.9 + 2) for x, y in HEX)}" fill="#ecc73e" stroke="#3b2a14" stroke-width="2"/>'
         '<g transform="translate(18 14) scale(1.3)">' + HOUSE.replace("/>", ' fill="#d83a2a" stroke="#2a1a0a" stroke-width="1.2"/>')
         + '<rect x="10.5" y="15" width="3" height="6" fill="#2a2a2a"/></g>')


# ---- Card pictures: 64 x 88, one set per deck, index = card number - 1. The card dialog lays
# them on the card's background inside the deck's frame.

def card_picture(deck, index, body):
    save(f"card_{deck}_{index}", 64, 88,
         '<rect x="2" y="2" width="60" height="84" rx="5" fill="#fbf4e0"/>'
         f'<rect x="6" y="6" width="52" height="52" rx="4" fill="{DECK_TINTS[deck]}"/>' + body)


DECK_TINTS = {1: "#e9dcc0", 2: "#d7e2fb", 3: "#fbefc4", 4: "#d9f3d2"}


def shield_with(level):
    return ('<g transform="translate(14 10) scale(1.5)">'
            + SHIELD.replace("/>", ' fill="#6a4fb0" stroke="#111" stroke-width="1"/>')
            + knight_details(level, True) + '</g>')


def make_card_pictures():
    development = [gear(32, 32, 20, "#c8a040") + star(46, 16, 6, "#ffd21f", "#6a4a00"),
                   coin(8, 22, 22, "#f2d24a", "#7a5a00") + coin(26, 14, 22, "#f2d24a", "#7a5a00")
                   + coin(34, 28, 22, "#f2d24a", "#7a5a00"),
                   road(10, 10, 40),
                   star(32, 32, 20, "#ffd21f", "#6a4a00") + centred_lettering("1", 32, 34, 12, "#6a4a00", 2.5),
                   sword(14, 8, 44)]
    politics = [crown(12, 10, 40, "#e8d8ff") + '<g transform="translate(22 30) scale(0.9)">'
                + '<path d="M12 2.5 Q18 3 18 10 L20 21.5 L4 21.5 L6 10 Q6 3 12 2.5 Z" fill="#222"/></g>',
                scroll(10, 8, 44, "#ffffff", "#2f55b0"),
                shield_with(3),
                rings(8, 10, 48, "#d8a820"),
                eye(8, 16, 48, "#2f55b0") + sword(36, 26, 24),
                '<g transform="translate(8 6) scale(2)"><path d="M13 22 Q6 21 7 14 Q8 10 10 8 Q10 12 12.5 12 '
                'Q11 6 15.5 2.5 Q15 8 18.5 11 Q21 14 19 18.5 Q17 22 13 22 Z" fill="#ff6a00" stroke="#7a1a00"/></g>',
                eye(8, 12, 48, "#3a7a3a"),
                shield_with(1) + arrows(6, 8, 52, "#b02020"),
                scroll(10, 8, 44, "#ffffff", "#2f55b0") + star(44, 44, 9, "#ffd21f", "#6a4a00")]
    trade = [scales(10, 10, 44, "#7a5212"),
             anchor(10, 8, 44, "#1d3f73"),
             '<g transform="translate(8 8) scale(2)"><path d="M2.5 14 L21.5 14 L18 20.5 L6 20.5 Z" fill="#8a5a2a" stroke="#111"/>'
             '<line x1="12" y1="3" x2="12" y2="14" stroke="#111"/><polygon points="12.8,4 12.8,13 19.5,13" fill="#fff" stroke="#111" stroke-width="0.6"/></g>',
             scales(10, 18, 40, "#7a5212") + crown(20, 4, 24, "#ffd21f"),
             cloth(6, 8, 26, "#fff4c8", "#8a6a10") + coin(34, 8, 24, "#f2d24a", "#2f3f80")
             + scroll(18, 30, 26, "#ffffff", "#2e8a3e"),
             wheat(6, 8, 24, "#9a7412") + bricks(34, 8, 24, "#e07a55", "#7a2a18") + tree(20, 30, 26, "#1c4f1a")]
    science = [flask(8, 8, 40, "#2e9e3e") + '<g transform="translate(36 30) scale(0.75)">'
               + '<rect x="2" y="2" width="28" height="28" rx="5" fill="#fff" stroke="#333" stroke-width="1.6"/>'
               + '<circle cx="9" cy="9" r="2.7"/><circle cx="23" cy="23" r="2.7"/><circle cx="16" cy="16" r="2.7"/></g>',
               crane(8, 6, 48),
               rock(6, 16, 40, "#4f545b", "#c8ccd2") + hammer(30, 6, 28, "#8a8e94"),
               wheat(8, 8, 36, "#9a7412") + drop(36, 24, 22, "#5c8fc8"),
               scroll(6, 8, 44, "#ffffff", "#333333") + star(46, 42, 8, "#ffd21f", "#6a4a00"),
               gear(26, 26, 18, "#8a8e94") + arrows(20, 20, 36, "#2e8a3e"),
               '<g transform="translate(6 10) scale(2.2)"><g fill="#a8a8a8" stroke="#222" stroke-width="0.9">'
               + "".join(f'<rect x="{x}" y="14.5" width="3" height="2.5"/>' for x in (1, 6.5, 12, 17.5))
               + '<rect x="1" y="17" width="22" height="6"/></g></g>',
               red_cross(12, 10, 40),
               hammer(6, 6, 40) + '<rect x="24" y="38" width="30" height="12" fill="#4f545b"/>',
               road(10, 10, 40)]
    for deck, pictures in ((1, development), (2, politics), (3, trade), (4, science)):
        for index, body in enumerate(pictures):
            card_picture(deck, index, body)


def write_resource_list():
    files = ["menu_background.svg"] + sorted(written)
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/">']
    lines += [f"    <file>{name}</file>" for name in files]
    lines += ["  </qresource>", "</RCC>", ""]
    with open(os.path.join(HERE, "assets.qrc"), "w") as out:
        out.write("\n".join(lines))


def main():
    os.makedirs(ART, exist_ok=True)
    for old in os.listdir(ART):
        os.remove(os.path.join(ART, old))
    make_tiles()
    make_harbours()
    make_pieces()
    make_dice()
    make_resource_cards()
    make_improvements()
    make_barbarian_track()
    make_pictures()
    make_card_pictures()
    write_resource_list()


if __name__ == "__main__":
    main()
