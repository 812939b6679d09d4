#!/usr/bin/env python3
"""Draws the ship of the barrier level, PICS\\NCC1701: a small cruiser flying to the right.

The ship glides in along the top edge to x = 150 and fires its beams from the screen point
(238, 20), so its emitter lens sits at (88, 20) of the picture; below and right of the lens the
picture stays black, where the beams run. It is 97 x 28 pixels: the sequence wipes exactly that
much behind it (rows 0..27, and x = 500..596 at its last stop), so it must not be larger.

Usage: ship.py OUTPUT_DIR    (writes NCC1701.png)
"""
import os
import sys

from indexed_png import write_indexed_png

WIDTH, HEIGHT = 97, 28
LENS = (88, 20)

# Named by their look in the game palette (not the default one the PNG carries): 5 and 7 are the
# greys, 8 a bronze, 1 the darkest blue, which serves as the shadow.
BLACK, SHADOW, LIGHT_BLUE, RED, GREY, LIGHT_GREY, BRONZE = 0, 1, 2, 4, 5, 7, 8
VIOLET, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, YELLOW = 9, 10, 11, 12, 14


def inside(poly, x, y):
    """Even-odd test of the pixel centre against the polygon."""
    px, py = x + 0.5, y + 0.5
    hit = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def in_ellipse(cx, cy, rx, ry, x, y):
    dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
    return dx * dx + dy * dy <= 1


class Canvas:
    def __init__(self):
        self.px = [[BLACK] * WIDTH for _ in range(HEIGHT)]

    def shape(self, test, body, rim=None, top=None, bottom=None):
        """Fills the pixels for which test(x, y) holds with body; edge pixels get rim, the upper
        edge top and the lower edge bottom where given (light from above)."""
        mask = [[test(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]

        def on(x, y):
            return 0 <= x < WIDTH and 0 <= y < HEIGHT and mask[y][x]

        for y in range(HEIGHT):
            for x in range(WIDTH):
                if not mask[y][x]:
                    continue
                colour = body
                if rim is not None and not (on(x - 1, y) and on(x + 1, y)):
                    colour = rim
                if top is not None and not on(x, y - 1):
                    colour = top
                elif bottom is not None and not on(x, y + 1):
                    colour = bottom
                self.px[y][x] = colour

    def polygon(self, points, body, **edges):
        self.shape(lambda x, y: inside(points, x, y), body, **edges)

    def ellipse(self, cx, cy, rx, ry, body, clip=None, **edges):
        self.shape(lambda x, y: in_ellipse(cx, cy, rx, ry, x, y) and (clip is None or clip(x, y)), body, **edges)

    def set(self, x, y, colour):
        self.px[y][x] = colour


def draw():
    c = Canvas()
    # Exhaust of the two engines and of the hull's own thruster, hottest in the middle.
    for cx, cy, size in ((4, 3.5, 1.0), (4, 24.5, 1.0), (9, 14, 0.8)):
        c.ellipse(cx, cy, 4.5 * size, 2.6 * size, RED)
        c.ellipse(cx + 0.5, cy, 3.2 * size, 1.6 * size, LIGHT_RED)
        c.ellipse(cx + 1, cy, 1.8 * size, 0.8 * size, YELLOW)
    # Pylons sweeping back from the hull to the engine pods.
    c.polygon([(16, 5), (24, 5), (38, 10), (30, 10)], BRONZE, top=LIGHT_GREY)
    c.polygon([(16, 23), (24, 23), (38, 18), (30, 18)], BRONZE, bottom=SHADOW)
    # The pods, with a blue intake glow at their fronts and cooling slots along them.
    for top_row in (1, 22):
        c.polygon([(5, top_row), (34, top_row), (38, top_row + 2.5), (34, top_row + 5), (5, top_row + 5)],
                  GREY, top=LIGHT_GREY, bottom=SHADOW)
        for y in range(top_row + 1, top_row + 4):
            c.set(35, y, LIGHT_BLUE)
            c.set(36, y, LIGHT_CYAN)
        for x in range(10, 32, 3):
            c.set(x, top_row + 2, SHADOW)
    # The hull: a long wedge to the nose, light above its centre line, darker below.
    hull = [(11, 10), (30, 9.5), (62, 8), (84, 10.5), (96, 13.5), (96, 14.5), (84, 17.5), (62, 19.5),
            (30, 19), (11, 18)]
    c.polygon(hull, GREY, top=LIGHT_GREY, bottom=SHADOW)
    c.shape(lambda x, y: inside(hull, x, y) and y >= 15 and not inside(hull, x, y + 1), SHADOW)
    for x in range(10, 95):
        if inside(hull, x, 15) and inside(hull, x, 16):
            c.set(x, 15, SHADOW)
            c.set(x, 16, VIOLET if x % 9 else LIGHT_CYAN)
    # A row of lit windows along the upper hull.
    for x in range(34, 82, 4):
        c.set(x, 12, YELLOW)
        c.set(x + 1, 12, YELLOW)
    for x in range(16, 30, 3):
        c.set(x, 13, SHADOW)
    # The bridge dome on the spine, glazed, with a highlight at its upper left.
    c.ellipse(60, 8.5, 12, 5.5, LIGHT_CYAN, clip=lambda x, y: y <= 8, rim=LIGHT_BLUE, top=LIGHT_BLUE)
    for x, y in ((55, 5), (56, 5), (57, 4), (54, 6)):
        c.set(x, y, LIGHT_GREY)
    c.set(60, 1, LIGHT_RED)  # mast light
    c.set(60, 2, GREY)
    # Running lights at the nose and at the pods' ends.
    c.set(95, 14, LIGHT_GREY)
    c.set(8, 1, LIGHT_RED)
    c.set(8, 26, LIGHT_GREEN)
    # The beam emitter hangs under the nose; its lens glows where the beams start.
    c.polygon([(82, 17), (92, 17), (90.5, 20), (85.5, 20)], BRONZE, top=GREY)
    lx, ly = LENS
    c.set(lx - 1, ly, LIGHT_RED)
    c.set(lx, ly, YELLOW)
    c.set(lx + 1, ly, LIGHT_RED)
    return c.px


def check(pixels):
    lx, ly = LENS
    if pixels[ly][lx] == BLACK:
        raise ValueError("the emitter lens must be drawn where the beams start")
    # The beams leave the lens downwards to the right: keep that corner black.
    for y in range(ly + 1, HEIGHT):
        for x in range(lx, WIDTH):
            if pixels[y][x] != BLACK:
                raise ValueError(f"pixel ({x}, {y}) lies in the path of the beams")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    pixels = draw()
    check(pixels)
    write_indexed_png(os.path.join(out, "NCC1701.png"), pixels)


if __name__ == "__main__":
    main()
