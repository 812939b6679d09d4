#!/usr/bin/env python3
"""The layer check catches what it is for: a tree made of the project's own layer list and a few
planted files must fail for exactly the planted faults. Usage: check_layers_test.py SOURCE_DIR."""
import io
import shutil
import sys
import tempfile
from contextlib import redirect_stdout
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_layers  # noqa: E402

CASES = [
    # (file, its text, the line the check must print, or None where the file is fine)
    ("frame/program/startup.cpp", '#include "frontend/intro.h"\n', "frame/program/startup.cpp includes frontend/intro.h"),
    ("frame/pc/pc.cpp", '#include "frame/datafiles/fields_codec.h"\n', "frame/pc/pc.cpp includes frame/datafiles/fields_codec.h"),
    ("play/game_loop.cpp", '#include "host/options.h"\n', "play/game_loop.cpp includes host/options.h"),
    ("frame/stray.cpp", "int x;\n", "frame/stray.cpp lies outside the layers"),
    ("play/bubble.cpp", '#include "specials/special_dispatch.h"\n#include "frame/pc/pc.h"\n', None),
    ("host/window_host.cpp", '#include "play/bubble_look.h"\n', None),
    ("mains/kliv_main.cpp", '#include "host/options.h"\n#include "tools/level_file.h"\n', None),
]


def main(source_dir):
    with tempfile.TemporaryDirectory() as tmp:
        root = Path(tmp)
        (root / "docs").mkdir()
        shutil.copy(Path(source_dir) / "docs" / "architecture.md", root / "docs")
        for name, text, _ in CASES:
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        out = io.StringIO()
        with redirect_stdout(out):
            status = check_layers.main(root)
    printed = set(out.getvalue().splitlines())
    failures = []
    if status != 1:
        failures.append(f"exit status {status}, expected 1")
    for name, _, expected in CASES:
        if expected and expected not in printed:
            failures.append(f"not reported: {expected}")
        if not expected and any(line.startswith(name + " ") for line in printed):
            failures.append(f"reported although allowed: {name}")
    for failure in failures:
        print(failure)
    print("layer check self-test:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
