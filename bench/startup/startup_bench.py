#!/usr/bin/env python3
"""Start-up benchmark, under a virtual X server of its own.

Measures, over repeated runs, process start -> main window mapped on screen,
and -> the notification-area icon docked in a tray host, for the program and
for a minimal Qt Widgets window; prints medians and the ratio, and the
program's peak resident memory idle and while playing a local stream.

Usage: bench/startup/startup_bench.py [BUILD_DIR] [--runs N]
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def start_xvfb():
    for display in range(120, 200):
        if not os.path.exists(f"/tmp/.X{display}-lock"):
            proc = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24", "-dpi", "96", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.time() + 10
            while time.time() < deadline:
                if subprocess.run(["xdpyinfo", "-display", f":{display}"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    return proc, f":{display}"
                time.sleep(0.05)
            proc.kill()
    sys.exit("no free display for Xvfb")


def visible_window(env, title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=env,
                         capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.strip() != ""


def tray_icons(env, tray_windows):
    """Icons docked in the tray host: the children of its windows."""
    count = 0
    for window in tray_windows:
        out = subprocess.run(["xwininfo", "-children", "-id", window], env=env, capture_output=True, text=True)
        for line in out.stdout.splitlines():
            line = line.strip()
            if line.endswith("children:") or line.endswith("child:"):
                count += int(line.split()[0])
    return count


def time_start(command, env, title, tray_window=None, timeout=20.0):
    """Seconds from spawn to the window shown, and to the tray icon docked."""
    before = tray_icons(env, tray_window) if tray_window else 0
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = docked = None
    while time.perf_counter() - start < timeout and (shown is None or (tray_window and docked is None)):
        now = time.perf_counter() - start
        if shown is None and visible_window(env, title):
            shown = now
        if tray_window and docked is None and tray_icons(env, tray_window) > before:
            docked = now
        time.sleep(0.002)
    return proc, shown, docked


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    program = os.path.join(args.build, "main_window", "navoreth")
    reference = os.path.join(args.build, "bench", "startup", "bench_minimal_window")
    for path in (program, reference):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build first (tools/build.sh)")
    for tool in ("Xvfb", "xdotool", "xwininfo", "trayer", "dbus-daemon"):
        if not shutil.which(tool):
            sys.exit(f"missing {tool}: run tools/setup.sh")

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1")
    env.pop("WAYLAND_DISPLAY", None)
    # A desktop session has its message bus; without one, the first program
    # to ask for it would pay for launching it.
    bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"], env=env,
                         capture_output=True, text=True).stdout.split()
    env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
    tray = subprocess.Popen(["trayer", "--SetDockType", "false", "--widthtype", "pixel", "--width", "200"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        found = subprocess.run(["xdotool", "search", "--class", "trayer"], env=env, capture_output=True, text=True)
        tray_window = found.stdout.split() or None

        rows = {"reference window": [], "program window": [], "program tray icon": []}
        idle_rss = []
        for _ in range(args.runs):
            proc, shown, _ = time_start([reference], env, "Reference")
            stop(proc)
            rows["reference window"].append(shown)
            proc, shown, docked = time_start([program], env, "Navoreth", tray_window)
            time.sleep(0.3)
            idle_rss.append(peak_rss_mib(proc.pid))
            stop(proc)
            rows["program window"].append(shown)
            rows["program tray icon"].append(docked)

        def median_ms(values):
            values = [v for v in values if v is not None]
            return statistics.median(values) * 1000 if values else float("nan")

        ref = median_ms(rows["reference window"])
        print(f"start-up over {args.runs} runs (medians)")
        for name, values in rows.items():
            ms = median_ms(values)
            missed = sum(v is None for v in values)
            note = f"  ({missed} runs never showed it)" if missed else ""
            print(f"  {name:20s} {ms:8.1f} ms   x{ms / ref:5.2f} of the reference window{note}")
        print(f"  peak RSS idle        {statistics.median(idle_rss):8.1f} MiB")
        playing = playing_rss(env, program)
        if playing is not None:
            print(f"  peak RSS playing     {playing:8.1f} MiB")
    finally:
        stop(tray)
        stop(xvfb)
        os.kill(int(bus[1]), signal.SIGTERM)


def playing_rss(env, program):
    """Peak RSS after choosing the first title and pressing Play against the fixture server."""
    server = os.path.join(ROOT, "tools", "fixture_server", "fixture_server.py")
    catalogue = os.path.join(os.path.dirname(os.path.dirname(program)), "tools", "fixture_server", "catalogue.tsv")
    media = os.path.join(os.path.dirname(os.path.dirname(program)), "tools", "fixture_server", "media")
    if not os.path.exists(server):
        print("  peak RSS playing     (no fixture server)")
        return None
    with tempfile.TemporaryDirectory() as work:
        srv = subprocess.Popen([sys.executable, server, "--catalogue", catalogue, "--media", media,
                                "--port-file", os.path.join(work, "port")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            port_file = os.path.join(work, "port")
            deadline = time.time() + 60
            while not os.path.exists(port_file) and time.time() < deadline:
                time.sleep(0.1)
            if not os.path.exists(port_file):
                return None
            port = open(port_file).read().strip()
            penv = dict(env, http_proxy=f"http://127.0.0.1:{port}")
            proc = subprocess.Popen([program], env=penv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(2.0)
            win = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Navoreth$"], env=penv,
                                 capture_output=True, text=True).stdout.split()
            if win:
                # The combo has the focus at start: pick the first title, then Play.
                # Focus, not activation: there is no window manager to activate it.
                subprocess.run(["xdotool", "windowfocus", "--sync", win[0]], env=penv)
                subprocess.run(["xdotool", "key", "Down", "Tab", "space"], env=penv)
            time.sleep(5.0)
            rss = peak_rss_mib(proc.pid)
            stop(proc)
            return rss
        finally:
            stop(srv)


if __name__ == "__main__":
    main()
