#!/usr/bin/env python3
"""Checks the layers of the source tree from the includes, against the one ordered list of
layers in docs/architecture.md (its ```layers block: one layer a line, lowest first, the folders
of a layer separated by blanks). A file may include headers of its own layer and of the layers
listed before it; every C++ source must lie in a listed folder, so that no folder spans two
layers by holding files of its own beside its sub-folders.

Usage: check_layers.py [SOURCE_DIR]. Prints each include that breaks the order and each source
outside the layers; exit status 1 if there is one.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LAYERS_BLOCK = re.compile(r"^```layers\n(.*?)^```", re.MULTILINE | re.DOTALL)
SKIPPED = ("build", ".git", "node_modules")


def read_layers(root):
    """[(folder, layer index)], the longest folder first so that frame/pc wins over frame."""
    text = (root / "docs" / "architecture.md").read_text(encoding="utf-8")
    block = LAYERS_BLOCK.search(text)
    if not block:
        raise SystemExit("docs/architecture.md has no ```layers block")
    folders = []
    for index, line in enumerate(l for l in block.group(1).splitlines() if l.strip()):
        folders += [(folder.rstrip("/"), index) for folder in line.split()]
    return sorted(folders, key=lambda f: -len(f[0]))


def layer_of(path, folders):
    for folder, index in folders:
        if path.startswith(folder + "/"):
            return index
    return None


def main(root):
    root = Path(root)
    folders = read_layers(root)
    broken = []
    for file in sorted(root.glob("**/*")):
        rel = file.relative_to(root).as_posix()
        if file.suffix not in (".cpp", ".h") or rel.split("/")[0] in SKIPPED or not file.is_file():
            continue
        here = layer_of(rel, folders)
        if here is None:
            broken.append(f"{rel} lies outside the layers")
            continue
        for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            there = layer_of(included, folders)
            if there is not None and there > here:
                broken.append(f"{rel} includes {included}")
    for line in broken:
        print(line)
    print(f"layers: {len(broken)} against the order")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent))
