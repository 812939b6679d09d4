#!/usr/bin/env python3
"""Two games in two windows at once: screenshots taken together, then both closed together.

Usage: run.py KLIV DATA_ROOT WORK_DIR [ROUNDS]

Starts a private X server (Xvfb) and two kliv windows that share one pictures folder and one
settings file (one at scale 1, one at scale 2, so that their window sizes differ). ROUNDS times
(default 20) it sends F12 to both windows at the same moment (xdotool key --window, one process
per window). Every screenshot a game reports on standard error must exist, be a PNG, and be
named by no other report; the folder must hold those files and nothing else. Then both games get
SIGTERM at once (SDL turns it into the window's close): the settings file must be one game's
whole file, the defaults with that game's window size, and no temporary file may be left beside
it. Exit status 0 if all holds, 1 if not, 77 when Xvfb or xdotool is missing.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "steered_frames"))
from run import start_x_server  # noqa: E402  (the one way the window tests start their server)


def windows(env):
    found = subprocess.run(["xdotool", "search", "--name", "^kliv$"], env=env, capture_output=True, text=True)
    return found.stdout.split()


def main(kliv_path, data_root, work, rounds=20):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is not installed: the two-window test cannot run")
            return 77
    shutil.rmtree(work, ignore_errors=True)
    pictures = os.path.join(work, "pictures")
    config_dir = os.path.join(work, "config")
    os.makedirs(pictures)
    os.makedirs(config_dir)
    config = os.path.join(config_dir, "kliv.cfg")

    failures = []
    server, display = start_x_server()
    games = []
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_PICTURES_DIR=pictures,
                   XDG_CONFIG_HOME=os.path.join(work, "xdg-config"), HOME=work)
        env.pop("SDL_VIDEODRIVER", None)
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        for scale in (1, 2):
            stderr = open(os.path.join(work, f"kliv{scale}.stderr"), "w")
            games.append((subprocess.Popen([kliv_path, "--config", config, "--mute", "--scale", str(scale)],
                                           cwd=data_root, env=env, stdout=subprocess.DEVNULL, stderr=stderr), stderr))
        deadline = time.monotonic() + 60
        while len(windows(env)) < 2:
            if time.monotonic() > deadline or any(g.poll() is not None for g, _ in games):
                print("the two windows did not both open")
                return 1
            time.sleep(0.2)
        ids = windows(env)
        time.sleep(2)  # the start-up question is on the screen by now
        for _ in range(rounds):
            presses = [subprocess.Popen(["xdotool", "key", "--window", w, "F12"], env=env) for w in ids]
            for p in presses:
                p.wait()
            time.sleep(0.05)
        time.sleep(2)
        for game, _ in games:
            game.send_signal(signal.SIGTERM)
        statuses = [game.wait(timeout=60) for game, _ in games]
    finally:
        for game, stderr in games:
            if game.poll() is None:
                game.kill()
                game.wait()
            stderr.close()
        server.terminate()
        server.wait()

    reported = []
    for scale in (1, 2):
        with open(os.path.join(work, f"kliv{scale}.stderr")) as f:
            text = f.read()
        reported += re.findall(r"^kliv: screenshot (.+)$", text, re.MULTILINE)
        for line in text.splitlines():
            if line.startswith("kliv: ") and not line.startswith("kliv: screenshot "):
                failures.append(f"game {scale}: {line}")
    if statuses != [0, 0]:
        failures.append(f"the games ended with {statuses}")
    print(f"{len(reported)} screenshots reported by two games, {len(os.listdir(pictures))} files in the folder")
    if len(reported) == 0:
        failures.append("no screenshot at all: did F12 reach the windows?")
    if len(set(reported)) != len(reported):
        failures.append("two screenshots were reported under one name")
    for path in reported:
        if not os.path.isfile(path):
            failures.append(f"{path} was reported but is not there")
        else:
            with open(path, "rb") as f:
                if f.read(8) != b"\x89PNG\r\n\x1a\n":
                    failures.append(f"{path} is no whole PNG")
    unreported = sorted(set(os.listdir(pictures)) - {os.path.basename(p) for p in reported})
    if unreported:
        failures.append(f"files no game reported: {unreported[:10]}")

    if sorted(os.listdir(config_dir)) != ["kliv.cfg"]:
        failures.append(f"beside the settings file: {sorted(os.listdir(config_dir))}")
    with open(config) as f:
        settings = f.read()
    window_lines = re.findall(r"^window = (\d+x\d+)$", settings, re.MULTILINE)
    print(f"kliv.cfg: {len(settings)} bytes, window lines {window_lines}")
    if len(window_lines) != 1:
        failures.append("the settings file does not hold one window line")
    else:
        defaults = re.sub(r"^window = \d+x\d+$", "window = ", settings, flags=re.MULTILINE)
        if defaults.count("\n") != settings.count("\n") or "window = \n" not in defaults:
            failures.append("the settings file is not the defaults with one window size")
    for line in failures:
        print("FAIL: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:4], *(int(a) for a in sys.argv[4:])))
