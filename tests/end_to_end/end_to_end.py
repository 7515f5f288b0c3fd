#!/usr/bin/env python3
"""A person's session with the real program, checked from outside it.

Picks the first recitation with the keyboard, presses Play and hears its tone
on a private PulseAudio null sink; Pause silences it, Stop ends it; opens the
About window with Ctrl+H and clicks the picture, which reaches a recording
stand-in for xdg-open with the official address; Exit with Ctrl+E, and the
farewell box's Return ends the program with status 0.

Run under an X server (xvfb-run). Prints "N passed, N failed".
"""
import argparse
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

CHECKS = []


def check(name, ok, detail=""):
    CHECKS.append(ok)
    print(("PASS  " if ok else "FAIL  ") + name + (f"  ({detail})" if detail else ""), flush=True)
    return ok


def wait_for(predicate, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    return None


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def find_window(title):
    found = xdotool("search", "--onlyvisible", "--name", f"^{title}$")
    return found[0] if found else None


def key(window, *keys):
    xdotool("windowfocus", "--sync", window)
    for k in keys:
        xdotool("key", "--clearmodifiers", k)
        time.sleep(0.1)


def click_at(window, x, y):
    xdotool("mousemove", "--window", window, str(x), str(y))
    time.sleep(0.1)
    xdotool("click", "1")


class SoundServer:
    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder)
        self.socket = os.path.join(folder, "native")
        script = os.path.join(folder, "server.pa")
        with open(script, "w") as f:
            f.write("load-module module-null-sink sink_name=e2e\n")
            f.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={self.socket}\n")
        env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder, XDG_CONFIG_HOME=folder,
                   PULSE_RUNTIME_PATH=os.path.join(folder, "runtime"), PULSE_STATE_PATH=os.path.join(folder, "state"))
        self.process = subprocess.Popen(["pulseaudio", "-n", "-F", script, "--exit-idle-time=-1", "--daemonize=no",
                                         "--use-pid-file=no", "--disable-shm=yes", "--log-level=error"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.address = "unix:" + self.socket
        ok = wait_for(lambda: subprocess.run(["pactl", "-s", self.address, "info"], capture_output=True).returncode == 0,
                      10)
        if not ok:
            raise RuntimeError("PulseAudio would not start")

    def record(self, seconds):
        """Mono 8 kHz samples of what reaches the sink during `seconds`."""
        rec = subprocess.Popen(["parec", "-s", self.address, "-d", "e2e.monitor", "--rate=8000", "--channels=1",
                                "--format=s16le", "--latency-msec=20"], stdout=subprocess.PIPE)
        time.sleep(seconds)
        rec.terminate()
        data = rec.communicate()[0]
        samples = array.array("h")
        samples.frombytes(data[: len(data) // 2 * 2])
        return samples

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()


def level_and_pitch(samples):
    if not samples:
        return 0.0, 0.0
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if a < 0 <= b)
    return rms, crossings / (len(samples) / 8000.0)


def main():
    parser = argparse.ArgumentParser()
    for name in ("program", "server", "catalogue", "media", "official"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    for tool in ("xdotool", "pulseaudio", "pactl", "parec"):
        if not shutil.which(tool):
            print(f"missing {tool}")
            return 1

    work = tempfile.mkdtemp(prefix="navoreth-e2e-")
    processes = []
    sound = None
    try:
        # The browser stand-in: records what it is asked to open.
        opened = os.path.join(work, "opened")
        bin_dir = os.path.join(work, "bin")
        os.mkdir(bin_dir)
        with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{opened}"\n')
        os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)

        port_file = os.path.join(work, "port")
        server = subprocess.Popen([sys.executable, args.server, "--catalogue", args.catalogue, "--media", args.media,
                                   "--port-file", port_file, "--seconds", "30"], stdout=subprocess.DEVNULL)
        processes.append(server)
        if not wait_for(lambda: os.path.exists(port_file) and open(port_file).read().strip(), 30):
            check("stream server starts", False)
            return 1
        port = open(port_file).read().strip()
        sound = SoundServer(os.path.join(work, "pulse"))

        env = dict(os.environ, http_proxy=f"http://127.0.0.1:{port}", PULSE_SERVER=sound.address,
                   PULSE_LATENCY_MSEC="20", PATH=bin_dir + os.pathsep + os.environ["PATH"])
        env.pop("no_proxy", None)
        env.pop("NO_PROXY", None)
        program = subprocess.Popen([args.program], env=env)
        processes.append(program)

        main_window = wait_for(lambda: find_window("Navoreth"), 30)
        if not check("the main window opens", main_window is not None):
            return 1
        time.sleep(0.5)

        # The list has the focus: Down picks the first title, Tab reaches Play.
        key(main_window, "Down", "Tab", "space")
        time.sleep(2.5)
        rms, pitch = level_and_pitch(sound.record(2.0))
        # The stream server gives list position n a tone of 300 + 15 (n - 1) Hz.
        check("Play: the first recitation is heard", rms > 300 and abs(pitch - 300) < 7,
              f"level {rms:.0f}, pitch {pitch:.0f} Hz")

        key(main_window, "Tab", "space")  # Pause
        time.sleep(0.7)
        rms, _ = level_and_pitch(sound.record(1.0))
        check("Pause: silence", rms < 50, f"level {rms:.0f}")

        key(main_window, "Tab", "space")  # Stop
        time.sleep(0.7)
        rms, _ = level_and_pitch(sound.record(1.0))
        check("Stop: silence", rms < 50, f"level {rms:.0f}")

        key(main_window, "ctrl+h")
        about = wait_for(lambda: find_window("حول البرنامج"), 15)
        if check("Ctrl+H opens the About window", about is not None):
            time.sleep(0.5)
            # The picture: 8 px into the client area, below the skin's 26 px caption.
            click_at(about, 4 + 8 + 50, 26 + 8 + 70)
            got = wait_for(lambda: os.path.exists(opened) and open(opened).read(), 10)
            check("the picture opens the official site", got == args.official + "\n", repr(got))

        key(main_window, "ctrl+e")
        farewell = wait_for(lambda: find_window("مكتبة Kelvarin للمعلومات الدينية"), 15)
        if check("Ctrl+E shows the farewell box", farewell is not None):
            time.sleep(0.3)
            key(farewell, "Return")
            try:
                status = program.wait(15)
            except subprocess.TimeoutExpired:
                status = None
            check("the farewell box ends the program", status == 0, f"status {status}")
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.kill()
                process.wait()
        if sound:
            sound.stop()
        shutil.rmtree(work, ignore_errors=True)

    passed = sum(CHECKS)
    print(f"{passed} passed, {len(CHECKS) - passed} failed")
    return 0 if CHECKS and all(CHECKS) else 1


if __name__ == "__main__":
    sys.exit(main())
