#!/usr/bin/env python3
"""CPU per frame of the play screen in the window: while turns run (a tile is
tapped every 0.4 s, and a finished game restarted) and while nothing moves, each
over 10 s at 60 frames a second.

    python3 bench/window_play.py build/release/app/kovra [kovra options]

Starts its own Xvfb and drives the window with xdotool (apt-get install xvfb
xdotool). Where to click comes from the `layout` of dumps that a headless run of
the same game writes on its way to the board: the start panel, PLAY, the help's
close button and the tiles. Goals: under 1.5 ms of CPU per animated frame with the software
renderer at the default window size, close to nothing while the board is still.
"""
import json
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from window_startup import cpu_seconds, start_xvfb  # noqa: E402

MEASURE_SECONDS = 10.0
FPS = 60
# The default window shows the 1440x2560 screen at this scale.
SCALE = 540 / 1440

# The headless run's way to the board, with a dump on each screen the window
# run clicks on.
ROUTE = """wait 3.1
dump start.json
tap PanStart
wait 0.5
dump menu.json
tap BtnPlayStartClick
wait 10
dump help.json
tap BtnHideHelpClick
wait 0.2
dump board.json
"""


def window_point(x, y):
    """A point of the game's screen (centre origin, y up) in window pixels."""
    return int((720 + x) * SCALE), int((1280 - y) * SCALE)


def centre(layout, name):
    """The centre of a shown object's box (screen pixels, top-left origin) in
    window pixels."""
    if name not in layout:
        raise SystemExit(f"the dump shows no {name}")
    x, y, w, h = layout[name]["box"]
    return int((x + w / 2) * SCALE), int((y + h / 2) * SCALE)


def layouts(kovra, options):
    """The layout of each dump of ROUTE, by dump name, from a headless run."""
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "route.txt")
        with open(script, "w") as f:
            f.write(ROUTE)
        data = os.path.join(work, "data")
        os.mkdir(data)
        subprocess.run([os.path.abspath(kovra), "--headless", "--script", script, "--seed", "1",
                        "--data-dir", data, *options], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = {}
        for name in ("start", "menu", "help", "board"):
            with open(os.path.join(work, name + ".json")) as f:
                found[name] = json.load(f)["layout"]
        return found


def click(env, window, point):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]),
                    "click", "1"], env=env, check=True)


def measure(pid, seconds, during=None):
    before = cpu_seconds(pid)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if during:
            during()
        time.sleep(0.4)
    return (cpu_seconds(pid) - before) / (seconds * FPS) * 1000


def window_of(pid, env):
    """The window of the started game `pid`, once it has one."""
    return subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)], env=env,
                          capture_output=True, text=True, check=True).stdout.split()[0]


def to_the_board(env, window, shown):
    """Taps the game just started in `window` from its start-up screen to its board, past
    the first game's help, where `shown` (the layouts) says each button is."""
    time.sleep(3.5)  # the start-up screen frees its start tap after 3 s
    click(env, window, centre(shown["start"], "PanStart"))
    time.sleep(1.0)
    click(env, window, centre(shown["menu"], "BtnPlayStartClick"))  # PLAY
    time.sleep(12.0)  # the opening turn, then the first-game help
    click(env, window, centre(shown["help"], "BtnHideHelpClick"))
    time.sleep(1.0)


def main():
    shown = layouts(sys.argv[1], sys.argv[2:])
    tiles = sorted(name for name in shown["board"] if name.startswith("BaseCell"))
    if len(tiles) != 36:
        raise SystemExit(f"the board dump shows {len(tiles)} tiles, not 36")
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    try:
        with tempfile.TemporaryDirectory() as data:
            game = subprocess.Popen([sys.argv[1], "--seed", "1", "--data-dir", data, *sys.argv[2:]],
                                    env=env,
                                    stderr=subprocess.DEVNULL)
            window = window_of(game.pid, env)
            to_the_board(env, window, shown)
            squares = [centre(shown["board"], name) for name in tiles]
            # Random taps end a game within a few turns: every other click lands
            # where the game-over popup has its restart button (a tile otherwise),
            # so that turns keep running. The popup is not shown on the way to
            # the board, so its button's place is the screen data's.
            restart = window_point(-240, -300)
            rng = random.Random(5)
            clicks = iter(range(10**6))
            animated = measure(game.pid, MEASURE_SECONDS, lambda: click(
                env, window, restart if next(clicks) % 2 else rng.choice(squares)))
            time.sleep(6.0)
            still = measure(game.pid, MEASURE_SECONDS)
            game.terminate()
            game.wait()
    finally:
        server.terminate()
    print(f"CPU per frame while turns run: {animated:.3f} ms")
    print(f"CPU per frame while still:     {still:.3f} ms")


if __name__ == "__main__":
    main()
