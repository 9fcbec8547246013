#!/usr/bin/env python3
"""The window's start-up figures: time from process start to the first presented
frame, resident memory once running, and CPU time while showing a still screen.

    python3 bench/window_startup.py build/release/app/kovra [kovra options]

Needs an X display; without one it starts Xvfb (apt-get install xvfb). Goals: the
first frame under 80 ms, resident memory under 30 MB.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 5
SETTLE_SECONDS = 2.0


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    return server, ":" + display


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def one_run(command, env):
    started = time.monotonic()
    game = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, text=True)
    first_frame = None
    for line in game.stderr:
        if "first frame presented" in line:
            first_frame = (time.monotonic() - started) * 1000
            break
    if first_frame is None:
        raise SystemExit(f"kovra ended without presenting a frame (exit {game.wait()})")
    time.sleep(SETTLE_SECONDS)
    cpu_before = cpu_seconds(game.pid)
    time.sleep(SETTLE_SECONDS)
    idle_cpu = (cpu_seconds(game.pid) - cpu_before) / SETTLE_SECONDS * 100
    rss = status_kb(game.pid, "VmRSS") / 1024
    game.send_signal(signal.SIGTERM)  # SDL turns it into a window close
    game.stderr.read()
    if game.wait() != 0:
        raise SystemExit(f"kovra exited with {game.returncode} on close")
    return first_frame, rss, idle_cpu


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    server = None
    env = dict(os.environ, KOVRA_TRACE_STARTUP="1")
    if not env.get("DISPLAY"):
        server, env["DISPLAY"] = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as data:
            command = [sys.argv[1], "--data-dir", data] + sys.argv[2:]
            runs = [one_run(command, env) for _ in range(RUNS)]
    finally:
        if server:
            server.terminate()
            server.wait()
    frames, rss, cpu = zip(*runs)
    print(f"first presented frame: median {statistics.median(frames):.1f} ms "
          f"(min {min(frames):.1f}, max {max(frames):.1f}) over {RUNS} runs")
    print(f"resident memory: median {statistics.median(rss):.1f} MB (max {max(rss):.1f})")
    print(f"CPU on a still screen: median {statistics.median(cpu):.1f} % of a core")


if __name__ == "__main__":
    main()
