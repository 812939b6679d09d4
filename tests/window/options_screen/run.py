#!/usr/bin/env python3
"""The options screen in the real window, worked by real key events.

Usage: run.py KLIV DATA_ROOT WORK_DIR

Starts a private X server (Xvfb), runs kliv in it with a settings file of its own, lets a script
take it into the menu, then with xdotool opens the options screen with F1, raises the volume by
one step, goes down to the colour aid and switches it on, closes the screen with Esc and mutes
with Ctrl+U. The settings file must then hold the new values, with its comments kept. Exit status 0 if so, 1 if
not, 77 when Xvfb or xdotool is missing.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "steered_frames"))
from run import start_x_server, xdotool  # noqa: E402  (the steered-flight test's helpers)


def settings(path):
    values = {}
    with open(path) as f:
        for line in f:
            if "=" in line and not line.lstrip().startswith("#"):
                key, value = line.split("=", 1)
                values[key.strip()] = value.strip()
    return values


def main(kliv_path, data_root, work):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is not installed: the window test cannot run")
            return 77
    os.makedirs(work, exist_ok=True)
    config = os.path.join(work, "kliv.cfg")
    menu_shot = os.path.join(work, "menu.png")
    for stale in (config, menu_shot):
        if os.path.exists(stale):
            os.remove(stale)
    script = os.path.join(work, "navigate.txt")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "navigate.txt.in")) as f:
        text = f.read().replace("@MENU_SHOT@", menu_shot)
    with open(script, "w") as f:
        f.write(text)

    server, display = start_x_server()
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"))
        env.pop("SDL_VIDEODRIVER", None)
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        with open(os.path.join(work, "kliv.stderr"), "w") as stderr:
            kliv = subprocess.Popen([kliv_path, "--script", script, "--config", config, "--scale", "1"],
                                    cwd=data_root, env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        try:
            deadline = time.monotonic() + 90
            while not os.path.exists(menu_shot):
                if kliv.poll() is not None or time.monotonic() > deadline:
                    print("kliv did not reach the menu")
                    return 1
                time.sleep(0.1)
            before = settings(config)
            with open(config) as f:
                comments = [line for line in f if line.startswith("#")]
            window = subprocess.run(["xdotool", "search", "--sync", "--name", "^kliv$"], env=env, check=True,
                                    capture_output=True, text=True).stdout.split()[0]
            xdotool(env, "windowfocus", "--sync", window)
            for key in ["F1", "Right"] + ["Down"] * 5 + ["Return", "Escape", "ctrl+u"]:
                xdotool(env, "key", "--delay", "150", key)
                time.sleep(0.2)
            deadline = time.monotonic() + 10
            after = settings(config)
            while (after.get("volume"), after.get("colour-aid"), after.get("mute")) != ("0.6", "yes", "yes") and \
                    time.monotonic() < deadline:
                time.sleep(0.2)
                after = settings(config)
            status = kliv.wait(timeout=60)
        finally:
            if kliv.poll() is None:
                kliv.kill()
                kliv.wait()
    finally:
        server.terminate()
        server.wait()
    with open(config) as f:
        kept = [line for line in f if line.startswith("#")]
    print(f"before: volume {before.get('volume')}, colour-aid {before.get('colour-aid')}, mute {before.get('mute')}; "
          f"after: volume {after.get('volume')}, colour-aid {after.get('colour-aid')}, mute {after.get('mute')}; "
          f"{len(kept)} of {len(comments)} comment lines kept; kliv ended with status {status}")
    ok = (before.get("volume"), before.get("colour-aid"), before.get("mute")) == ("0.5", "no", "no") and \
         (after.get("volume"), after.get("colour-aid"), after.get("mute")) == ("0.6", "yes", "yes") and \
         kept == comments and status == 0
    if not ok:
        with open(os.path.join(work, "kliv.stderr")) as f:
            print(f.read())
    return 0 if ok else 1


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
