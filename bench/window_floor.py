#!/usr/bin/env python3
"""The window's start and memory held against the tile floor, side by side in one
run: time from process start to the first presented frame, and peak resident
memory (VmHWM) once the game has reached its play screen, against the same of
the floor program, which draws the board's tiles once and waits.

    python3 bench/window_floor.py build/release/app/kovra build/release/bench/kovra_tile_floor

Starts its own Xvfb (apt-get install xvfb xdotool) and drives the game to its
board as bench/window_play.py does. The game and the floor take turns: START_RUNS
starts each for the first frame, then MEMORY_RUNS runs each for the memory; the
medians are compared. Goals: the first frame within 1.1x the
floor's, the play screen's peak memory within 1.3x the floor's.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from window_play import centre, click, layouts, to_the_board, window_of  # noqa: E402
from window_startup import start_xvfb, status_kb  # noqa: E402

START_RUNS = 15
MEMORY_RUNS = 3
FIRST_FRAME_GOAL = 1.1
MEMORY_GOAL = 1.3


def start(command, env):
    """The started program and the milliseconds it took to present a frame."""
    started = time.monotonic()
    program = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, text=True)
    for line in program.stderr:
        if "first frame presented" in line:
            return program, (time.monotonic() - started) * 1000
    raise SystemExit(f"{command[0]} ended without presenting a frame (exit {program.wait()})")


def stop(program):
    program.send_signal(signal.SIGTERM)  # SDL turns it into a window close
    program.stderr.read()
    program.wait()


def first_frame(command, env):
    """Milliseconds from start to the first presented frame."""
    program, milliseconds = start(command, env)
    time.sleep(0.3)
    stop(program)
    return milliseconds


def game_peak(kovra, shown, env):
    """The game's peak memory in MB once it has played a few turns on its board."""
    with tempfile.TemporaryDirectory() as data:
        game, _ = start([kovra, "--seed", "1", "--data-dir", data], env)
        window = window_of(game.pid, env)
        to_the_board(env, window, shown)
        # A few turns on the board.
        for name in ("BaseCell000000", "BaseCell020200", "BaseCell040400"):
            if name in shown["board"]:
                click(env, window, centre(shown["board"], name))
                time.sleep(1.5)
        peak = status_kb(game.pid, "VmHWM") / 1024
        stop(game)
    return peak


def floor_peak(floor, font, env):
    """The floor's peak memory in MB once it has drawn."""
    program, _ = start([floor, font], env)
    time.sleep(1.0)
    peak = status_kb(program.pid, "VmHWM") / 1024
    stop(program)
    return peak


def report(name, game, floor, goal, unit):
    g, f = statistics.median(game), statistics.median(floor)
    verdict = "met" if g <= goal * f else "not met"
    print(f"{name}: game {g:.1f} {unit} (min {min(game):.1f}, max {max(game):.1f}), "
          f"floor {f:.1f} {unit} (min {min(floor):.1f}, max {max(floor):.1f}): "
          f"{g / f:.2f}x the floor (goal {goal}x: {verdict})")


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    kovra, floor = sys.argv[1], sys.argv[2]
    font = sys.argv[3] if len(sys.argv) > 3 else "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"
    shown = layouts(kovra, [])
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, KOVRA_TRACE_STARTUP="1")
    frames = {"game": [], "floor": []}
    peaks = {"game": [], "floor": []}
    try:
        with tempfile.TemporaryDirectory() as data:
            for _ in range(START_RUNS):
                frames["game"].append(first_frame([kovra, "--data-dir", data], env))
                frames["floor"].append(first_frame([floor, font], env))
        for _ in range(MEMORY_RUNS):
            peaks["game"].append(game_peak(kovra, shown, env))
            peaks["floor"].append(floor_peak(floor, font, env))
    finally:
        server.terminate()
        server.wait()
    print(f"interleaved, {START_RUNS} starts and {MEMORY_RUNS} plays each; load average at the "
          f"end: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    report("first presented frame", frames["game"], frames["floor"], FIRST_FRAME_GOAL, "ms")
    report("peak resident memory, play screen", peaks["game"], peaks["floor"], MEMORY_GOAL, "MB")


if __name__ == "__main__":
    main()
