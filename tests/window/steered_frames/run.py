#!/usr/bin/env python3
"""A minute of steered play in the real window, and the frames it presented that lack the bubble.

Usage: run.py KLIV DATA_ROOT NAVIGATION_SCRIPT WORK_DIR

Starts a private X server (Xvfb), runs kliv in it with its frame log (KLIV_FRAME_LOG) from the data
root, lets the navigation script take it into the level, then steers for 60 seconds with real key
events (xdotool: keypad and cursor keys held for a moment, a new direction about every second).
Then it reads the log: every frame presented while the bubble was in flight must show the whole
bubble. Exit status 0 if so, 1 if not (or if the flight was too short or too still to tell), 77
when Xvfb or xdotool is missing.
"""
import os
import random
import shutil
import subprocess
import sys
import time

STEER_SECONDS = 60
# The keys that steer: the keypad with NumLock off, and the grey cursor keys.
DIRECTION_KEYS = ["KP_Home", "KP_Up", "KP_Prior", "KP_Left", "KP_Right", "KP_End", "KP_Down", "KP_Next",
                  "Up", "Down", "Left", "Right"]
BRAKE_KEY = "KP_Begin"


def start_x_server():
    """An Xvfb on a display number it picks itself; returns (process, display)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                server.kill()
                sys.exit("no X server: Xvfb ended before it named its display")
            number += chunk
    return server, ":" + number.decode().strip()


def flight_lines(log_path):
    if not os.path.exists(log_path):
        return []
    with open(log_path) as f:
        return [line.split() for line in f if line.strip()]


def wait_for_flight(log_path, kliv, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if kliv.poll() is not None:
            sys.exit(f"kliv ended with status {kliv.returncode} before the flight began")
        if any(fields[1] == "1" for fields in flight_lines(log_path)):
            return
        time.sleep(0.1)
    sys.exit("the flight did not begin: no frame in flight in the frame log")


def xdotool(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True, stdout=subprocess.DEVNULL)


def steer(env, seconds, kliv):
    """Direction after direction, each held for a moment, about one a second; now and then the brake."""
    rng = random.Random(20261224)
    end = time.monotonic() + seconds
    pushes = 0
    while time.monotonic() < end and kliv.poll() is None:
        key = BRAKE_KEY if rng.random() < 0.1 else rng.choice(DIRECTION_KEYS)
        xdotool(env, "keydown", key)
        time.sleep(rng.uniform(0.05, 0.3))
        xdotool(env, "keyup", key)
        pushes += 1
        time.sleep(rng.uniform(0.5, 1.1))
    return pushes


def main(kliv_path, data_root, navigation, work):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is not installed: the window test cannot run")
            return 77
    os.makedirs(work, exist_ok=True)
    log_path = os.path.join(work, "frames.log")
    if os.path.exists(log_path):
        os.remove(log_path)
    config = os.path.join(work, "kliv.cfg")
    with open(config, "w") as f:
        f.write("pause-on-focus-loss = no\n")

    server, display = start_x_server()
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", KLIV_FRAME_LOG=log_path,
                   XDG_CONFIG_HOME=os.path.join(work, "config"))
        env.pop("SDL_VIDEODRIVER", None)
        # In a sanitizer build the leak check at exit finds the display and D-Bus libraries'
        # own allocations (and can crash among their threads); the memory errors are still caught.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        with open(os.path.join(work, "kliv.stderr"), "w") as stderr:
            kliv = subprocess.Popen([kliv_path, "--script", navigation, "--config", config, "--mute", "--scale", "1"],
                                    cwd=data_root, env=env, stdout=subprocess.DEVNULL, stderr=stderr)
        try:
            wait_for_flight(log_path, kliv, 60)
            # Without a window manager the window gets the keyboard from us.
            window = subprocess.run(["xdotool", "search", "--sync", "--name", "^kliv$"], env=env, check=True,
                                    capture_output=True, text=True).stdout.split()[0]
            xdotool(env, "windowfocus", "--sync", window)
            pushes = steer(env, STEER_SECONDS, kliv)
            status = kliv.wait(timeout=60)
        finally:
            if kliv.poll() is None:
                kliv.kill()
                kliv.wait()
    finally:
        server.terminate()
        server.wait()
    if status != 0:
        print(f"kliv ended with status {status}:")
        with open(os.path.join(work, "kliv.stderr")) as f:
            print(f.read())
        return 1

    frames = flight_lines(log_path)
    in_flight = [f for f in frames if f[1] == "1"]
    moving = sum(1 for a, b in zip(in_flight, in_flight[1:]) if (a[2], a[3]) != (b[2], b[3]))
    without = [f for f in in_flight if f[4] == "0"]
    seconds = float(in_flight[-1][0]) - float(in_flight[0][0]) if in_flight else 0.0
    print(f"{len(frames)} frames presented, {len(in_flight)} in flight over {seconds:.1f} s, "
          f"{moving} with the bubble moved, {pushes} pushes of a key")
    print(f"frames in flight without the whole bubble: {len(without)}")
    for f in without[:20]:
        print(f"  at {f[0]} s, bubble drawn at ({f[2]}, {f[3]})")
    # The count means something only if the window presented a minute of frames and the keys
    # really steered the bubble through most of them.
    if seconds < STEER_SECONDS - 5 or len(in_flight) < 20 * seconds:
        print("too few frames in flight to tell")
        return 1
    if moving < len(in_flight) // 3:
        print("the bubble moved in too few frames: did the keys reach the window?")
        return 1
    return 1 if without else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
