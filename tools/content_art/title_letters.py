#!/usr/bin/env python3
"""Draws the two title pictures of the intro: "KL" (PICS\\K_, drawn at (120, 40)) and "IV"
(PICS\\_IV, drawn at (350, 40)); the menu bubble rests between them at (270, 80), so the
title reads "KL", bubble, "IV": the word KLIV with the bubble in its middle.

Colours: only 0 and the five colours the intro fades in (1, 2, 3, 9, 11), so the title rises
out of the black with the fade. The menu's collision scan samples the circle of radius 61
around (270, 80), i.e. screen x 209..331: "KL" ends left of x = 209 and "IV" starts right of
x = 331, so nothing of ours lies in the scanned circle. Both stay above y = 150, where the
menu text begins.

Usage: title_letters.py OUTPUT_DIR    (writes K_.png and _IV.png)
"""
import os
import sys

from indexed_png import write_indexed_png

RIM, SHADOW = 11, 1
BODY_BANDS = (3, 3, 2, 9)  # top to bottom, light to dark: a glassy, water-blue lettering
SHADOW_DEPTH = 5           # the letters seem to stand out of the screen towards the lower right
TOP, BOTTOM = 6, 94        # cap line and base line inside the picture


def inside(polygons, x, y):
    """Even-odd test of the pixel centre against every polygon (their union)."""
    px, py = x + 0.5, y + 0.5
    for poly in polygons:
        hit = False
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[i - 1]
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        if hit:
            return True
    return False


def render(width, height, polygons):
    shape = [[inside(polygons, x, y) for x in range(width)] for y in range(height)]

    def filled(x, y):
        return 0 <= x < width and 0 <= y < height and shape[y][x]

    pixels = [[0] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if shape[y][x]:
                edge = any(not filled(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if edge:
                    pixels[y][x] = RIM
                else:
                    band = (y - TOP) * len(BODY_BANDS) // (BOTTOM - TOP + 1)
                    pixels[y][x] = BODY_BANDS[min(max(band, 0), len(BODY_BANDS) - 1)]
            elif any(filled(x - d, y - d) for d in range(1, SHADOW_DEPTH + 1)):
                pixels[y][x] = SHADOW
    return pixels


def rect(x1, y1, x2, y2):
    return [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]


STROKE = 12  # every stroke of the word has this width, in both pictures


def letter_k(x0):
    """K, 40 wide."""
    return [
        rect(x0, TOP, x0 + STROKE, BOTTOM),
        [(x0 + STROKE - 1, 46), (x0 + 25, TOP), (x0 + 40, TOP), (x0 + STROKE - 1, 66)],     # upper arm
        [(x0 + 19, 46), (x0 + 40, BOTTOM), (x0 + 25, BOTTOM), (x0 + STROKE - 1, 58)],         # lower leg
    ]


def letter_l(x0):
    """L, 26 wide."""
    return [rect(x0, TOP, x0 + STROKE, BOTTOM), rect(x0, BOTTOM - STROKE, x0 + 26, BOTTOM)]


def letter_i(x0):
    return [rect(x0, TOP, x0 + STROKE, BOTTOM)]


def letter_v(x0):
    """V, 58 wide."""
    return [[(x0, TOP), (x0 + 14, TOP), (x0 + 29, 74), (x0 + 44, TOP), (x0 + 58, TOP),
             (x0 + 35, BOTTOM), (x0 + 23, BOTTOM)]]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    # The word reads "KL", the bubble, "IV": the bubble sits between two halves of "KLIV", as far
    # from the "L" (screen x 191) as from the "I" (screen x 352).
    # "KL": screen x 120..207, clear of the scanned circle; 104 high: y 40..143.
    write_indexed_png(os.path.join(out, "K_.png"), render(88, 104, letter_k(1) + letter_l(45)))
    # "IV" from screen x 350 on.
    write_indexed_png(os.path.join(out, "_IV.png"), render(96, 104, letter_i(2) + letter_v(20)))

if __name__ == "__main__":
    main()
