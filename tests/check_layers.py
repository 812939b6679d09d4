#!/usr/bin/env python3
"""Checks the layers of the source tree from the includes: no folder includes one to its right in

    frame/pc  <  frame/datafiles  <  the game (frame/, frontend/, levels/, play/, specials/,
    closing/, free among themselves)  <  frame/host  <  the mains, web/ (the page's main),
    tools/, tests/, bench/

Usage: check_layers.py [SOURCE_DIR]. Prints each include that breaks the order; exit status 1 if
there is one.
"""
import re
import sys
from pathlib import Path

GAME = ("frontend", "levels", "play", "specials", "closing")
MAINS = ("frame/kliv_main.cpp", "closing/plopp_main.cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer(path):
    """The layer of a file or header path relative to the source root; None outside the layers."""
    if path in MAINS or path.split("/")[0] in ("tools", "tests", "bench", "web"):
        return 4
    if path.startswith("frame/host/"):
        return 3
    if path.startswith("frame/datafiles/"):
        return 1
    if path.startswith("frame/pc/"):
        return 0
    if path.startswith("frame/") or path.split("/")[0] in GAME:
        return 2
    return None


def main(root):
    root = Path(root)
    broken = []
    for file in sorted(root.glob("**/*")):
        rel = file.relative_to(root).as_posix()
        if file.suffix not in (".cpp", ".h") or rel.startswith("build") or layer(rel) is None:
            continue
        for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            there = layer(included)
            if there is not None and there > layer(rel):
                broken.append(f"{rel} includes {included}")
    for line in broken:
        print(line)
    print(f"layers: {len(broken)} includes against the order")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent))
