#!/usr/bin/env python3
"""Draws the application icon: the game's bubble, filled, drawn by the game's own rasteriser.

A thin ring alone vanishes on a dark panel, so the icon is a filled bubble: a two-pixel outline in
the dark blue of colour 1 (which stands out on a light panel), filled with the light blue of
colour 9 (which stands out on a dark one), and the game's highlight, the arc from 1.7 to 3.1
radians at two thirds of the radius, two pixels wide in the white of colour 15. It is drawn
through a one-level data root that kliv-level compiles and kliv-render loads. The 32 x 32 square
around the bubble is the icon; the larger sizes repeat every pixel (the game's look is its pixels,
not a smooth ring). Colour 0, the background, is transparent; the other colours are the game's
default palette.

Usage: app_icon.py KLIV_LEVEL KLIV_RENDER OUTPUT_DIR
       (writes OUTPUT_DIR/hicolor/SIZExSIZE/apps/kliv.png for each size, the icon theme's layout)
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from indexed_png import DEFAULT_PALETTE, _chunk

SIZE = 32
SCALES = (1, 2, 4, 8)
CENTRE, RADIUS = 16, 13
OUTLINE, FILL, HIGHLIGHT = 1, 9, 15

LEVEL = f"""# The application icon's bubble on an otherwise empty screen.
steering = 150
vertical_force = 0
horizontal_friction = 0
horizontal_drift = 0
size = 120
start_x = {CENTRE}
start_y = {CENTRE}
exit_x = 600
exit_y = 400
time_limit = 0
velocity_y = 0
velocity_x = 0
brake = 100
rebound = 60
vertical_friction = 0
CIR {CENTRE},{CENTRE},{RADIUS},{OUTLINE},0,0,100
CIR {CENTRE},{CENTRE},{RADIUS - 1},{OUTLINE},0,0,100
FIL {CENTRE},{CENTRE},{FILL},{OUTLINE}
CIR {CENTRE},{CENTRE},{RADIUS * 2 // 3},{HIGHLIGHT},170,310,100
CIR {CENTRE},{CENTRE},{RADIUS * 2 // 3 - 1},{HIGHLIGHT},170,310,100
"""


def read_indexed_png(path):
    """The palette indices of an 8-bit, non-interlaced palette PNG (what kliv-render writes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour_type, interlace) != (8, 3, 0):
                raise ValueError(f"{path}: not an 8-bit non-interlaced palette PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    rows, previous = [], bytes(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):  # one byte a pixel: the left neighbour is one byte back
            a = row[x - 1] if x else 0
            b = previous[x]
            c = previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + a) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + b) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(list(row))
        previous = bytes(row)
    return rows


def write_icon(path, pixels, scale):
    rows = [[c for c in row for _ in range(scale)] for row in pixels for _ in range(scale)]
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    palette = b"".join(bytes((r * 255 // 63, g * 255 // 63, b * 255 // 63)) for r, g, b in DEFAULT_PALETTE)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)))
        f.write(_chunk(b"PLTE", palette))
        f.write(_chunk(b"tRNS", b"\x00"))  # colour 0 transparent, the others opaque
        f.write(_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(_chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    level_tool, render_tool, out_dir = sys.argv[1:]
    with tempfile.TemporaryDirectory() as tmp:
        os.mkdir(os.path.join(tmp, "DAT"))
        source, level, screen = (os.path.join(tmp, n) for n in ("icon.lvl", "DAT/LEV_000.DAT", "screen.png"))
        with open(source, "w") as f:
            f.write(LEVEL)
        subprocess.run([level_tool, "compile", source, "-o", level], check=True)
        subprocess.run([render_tool, level, "-o", screen], check=True)
        pixels = [row[:SIZE] for row in read_indexed_png(screen)[:SIZE]]
    if any(c not in (0, OUTLINE, FILL, HIGHLIGHT) for row in pixels for c in row):
        raise ValueError("the icon's square holds more than the bubble")
    for scale in SCALES:
        size = SIZE * scale
        folder = os.path.join(out_dir, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        write_icon(os.path.join(folder, "kliv.png"), pixels, scale)


if __name__ == "__main__":
    main()
