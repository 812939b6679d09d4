"""Writes indexed (palette) PNG files with nothing but zlib and struct.

The palette index of a pixel is the game's colour index; kliv-pic reads only the indices, so
the palette stored here is just the game's default one, for viewing the file.
"""
import struct
import zlib

# The 16 default colours as 6-bit DAC values, widened to 8 bits for viewing.
DEFAULT_PALETTE = [
    (0, 0, 0), (0, 0, 42), (0, 42, 0), (0, 42, 42), (42, 0, 0), (42, 0, 42), (42, 21, 0),
    (42, 42, 42), (21, 21, 21), (21, 21, 63), (21, 63, 21), (21, 63, 63), (63, 21, 21),
    (63, 21, 63), (63, 63, 21), (63, 63, 63),
]


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_indexed_png(path, pixels, palette=None):
    """pixels: a list of rows, each a list of colour indices 0..15, all rows of one length.
    palette: 16 (r, g, b) triples of 6-bit values to view the file with (default: the game's)."""
    height = len(pixels)
    width = len(pixels[0])
    for row in pixels:
        if len(row) != width or any(not 0 <= c <= 15 for c in row):
            raise ValueError(f"{path}: rows must be {width} wide and hold colours 0..15")
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    colours = palette or DEFAULT_PALETTE
    palette = b"".join(bytes((r * 255 // 63, g * 255 // 63, b * 255 // 63)) for r, g, b in colours)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
        f.write(_chunk(b"PLTE", palette))
        f.write(_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(_chunk(b"IEND", b""))
