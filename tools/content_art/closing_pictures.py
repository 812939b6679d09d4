#!/usr/bin/env python3
"""Writes the three pictures of plopp's closing screen as indexed PNGs (palette index = colour
index 0..15), for the build to compile into PICS: FARBVERL, the 29-pixel tile of the gradient
band, and THE and END, the title words. Their colours are the closing screen's gradient: 0 is
the darkest blue, 8 full blue, 15 cyan. Run it again after changing a design:
    tools/content_art/closing_pictures.py content/pictures
"""
import math
import sys
from pathlib import Path

from indexed_png import write_indexed_png

# What the gradient looks like at full brightness, for viewers of the PNG files only: the build
# reads the indexes, the program sets the colours. 6-bit values, as the palette registers hold.
PREVIEW = [(0, 0, round(43 * i / 8 + 20)) for i in range(9)] + [
    (0, round((63 * i - 378) / 9), 63) for i in range(9, 16)
]


def tile():
    """A vertical gradient, brightest along a wave through the middle; the wave's period is the
    tile width, so the tiles join into one band without seams."""
    width, height = 29, 64
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            centre = (height - 1) / 2 + 4 * math.sin(2 * math.pi * x / width)
            colour = 15 - abs(y - centre) / 2
            row.append(max(0, min(15, round(colour))))
        rows.append(row)
    return width, height, rows


# Block letters on a 5 x 7 grid.
LETTERS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#.#.#", "#..##", "#...#"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
}


def word(text, cell=14, gap=14, shadow=4):
    """The word in cells of cell x cell pixels, coloured from cyan at the top down to full blue,
    with a dark-blue shadow to the lower right, on colour 0."""
    letter_w, letter_h = 5 * cell, 7 * cell
    width = len(text) * letter_w + (len(text) - 1) * gap + shadow
    height = letter_h + shadow
    ink = [[False] * width for _ in range(height)]
    for n, ch in enumerate(text):
        left = n * (letter_w + gap)
        for gy, line in enumerate(LETTERS[ch]):
            for gx, mark in enumerate(line):
                if mark != "#":
                    continue
                for y in range(gy * cell, (gy + 1) * cell):
                    for x in range(left + gx * cell, left + (gx + 1) * cell):
                        ink[y][x] = True
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if ink[y][x]:
                row.append(15 - round(7 * y / (letter_h - 1)))
            elif y >= shadow and x >= shadow and ink[y - shadow][x - shadow]:
                row.append(3)
            else:
                row.append(0)
        rows.append(row)
    return width, height, rows


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "content/pictures")
    for name, (w, h, rows) in {"FARBVERL": tile(), "THE": word("THE"), "END": word("END")}.items():
        write_indexed_png(out / f"{name}.png", rows, PREVIEW)
        print(f"{out / name}.png: {w} x {h}")


if __name__ == "__main__":
    main()
