#!/usr/bin/env python3
"""Draws the credit tag PICS\\DONEBY: one line of 3 x 5 capitals in colour 7.

It must stay within 202 x 5 pixels to be drawn both below the menu, at (438, 475), and in the
status band of a level, at (436, 473).

Usage: credit_tag.py OUTPUT_DIR    (writes DONEBY.png)
"""
import os
import sys

from indexed_png import write_indexed_png

TEXT = "EIN SPIEL DER KLIV-WERKSTATT 2026"
COLOUR = 7
MAX_WIDTH, HEIGHT = 202, 5

# Each glyph: five rows of three pixels, "#" set.
GLYPHS = {
    " ": ["...", "...", "...", "...", "..."],
    "-": ["...", "...", "###", "...", "..."],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "P": ["##.", "#.#", "##.", "#..", "#.."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#.#", "#.#", "###", "###", "#.#"],
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "6": [".##", "#..", "###", "#.#", "###"],
}


def render(text):
    rows = [[] for _ in range(HEIGHT)]
    for n, ch in enumerate(text):
        glyph = GLYPHS[ch]
        for y in range(HEIGHT):
            if n:
                rows[y].append(0)  # one blank column between letters
            rows[y].extend(COLOUR if c == "#" else 0 for c in glyph[y])
    if len(rows[0]) > MAX_WIDTH:
        raise ValueError(f"credit tag is {len(rows[0])} pixels wide, at most {MAX_WIDTH} fit")
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    write_indexed_png(os.path.join(out, "DONEBY.png"), render(TEXT))


if __name__ == "__main__":
    main()
