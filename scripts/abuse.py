#!/usr/bin/env python3
"""Sends the real program thousands of random keys and clicks, closing and restarting it at random moments.

Runs inside scripts/abuse.sh, which gives it a desktop and a Wine prefix whose only drive outside the prefix is D:,
the scratch folder. The folder holds a copy of the program and a tree of good, broken and vanishing photometric
files. The run fails on a crash (an exit code other than 0), a hang (a close that does not end the program within a
minute), a leak report, or an original file that is gone without having been deleted through the shell (which moves
it into this desktop's recycle bin). Files that the program changed are listed but are no fault: saving is a command.

Usage: abuse.py SCRATCH [--seed N] [--events N] [--photometry FOLDER]
"""

import argparse
import hashlib
import os
import random
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = os.path.join(ROOT, "build", "win64", "Candorix.exe")
# Screenshots of faults and the window titles shown then.
FINDINGS = os.path.join(ROOT, "build", "abuse")

KEYS = (
    ["Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next", "Return", "Escape", "Tab", "shift+Tab", "space"]
    + ["F5", "BackSpace", "Menu", "ctrl+a", "ctrl+c", "alt+Left", "alt+Right", "shift+Down", "shift+Up"]
    + ["ctrl+1", "ctrl+2", "ctrl+3", "ctrl+o", "ctrl+s", "ctrl+p", "ctrl+r", "ctrl+e", "ctrl+plus", "ctrl+minus"]
    + [f"ctrl+F{n}" for n in range(1, 10)]
    + list("abcdefghijklmnopqrstuvwxyz0123456789")
    + ["Delete"]
)


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def xdotool(*arguments, check=False):
    result = subprocess.run(["xdotool", *map(str, arguments)], capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        return None
    return result.stdout.strip()


class TTree:
    """The scratch folder of photometric files, and the thread that makes some of them come and go."""

    def __init__(self, root, sources, rng):
        self.root = root
        self.data = os.path.join(root, "data")
        self.rng = rng
        self.volatile = []
        os.makedirs(self.data, exist_ok=True)
        good = []
        for index, source in enumerate(sources):
            name = os.path.basename(source)
            target = os.path.join(self.data, name if index < 40 else os.path.join("more", name))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(source, target)
            good.append(target)
        for index, source in enumerate(good[:12]):
            with open(source, "rb") as file:
                content = file.read()
            broken = [
                content[: len(content) // 3],
                content.replace(b"TILT", b"TILL"),
                bytes(rng.randrange(256) for _ in range(300)),
                content[:200] + b"99999999 " * 40,
            ][index % 4]
            with open(os.path.join(self.data, f"broken_{index:02}{os.path.splitext(source)[1]}"), "wb") as file:
                file.write(broken)
        open(os.path.join(self.data, "empty.ies"), "wb").close()
        open(os.path.join(self.data, "empty.ldt"), "wb").close()
        deep = self.data
        while len(deep) < 300:
            deep = os.path.join(deep, "a folder with a long name to pass the old path limit")
        os.makedirs(deep, exist_ok=True)
        for source in good[:3]:
            shutil.copyfile(source, os.path.join(deep, os.path.basename(source)))
        self.good = good
        for index in range(6):
            self.volatile.append(os.path.join(self.data, f"vanishing_{index}.ies"))
        self.originals = {
            path: digest(path)
            for path in self.walk()
            if not os.path.basename(path).startswith("vanishing_")
        }
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.churn, daemon=True)

    def walk(self):
        for folder, _, names in os.walk(self.data):
            for name in names:
                yield os.path.join(folder, name)

    def churn(self):
        rng = random.Random(self.rng.random())
        while not self.stop.wait(rng.uniform(0.05, 0.6)):
            path = rng.choice(self.volatile)
            try:
                if os.path.exists(path) and rng.random() < 0.5:
                    os.remove(path)
                else:
                    source = rng.choice(self.good)
                    with open(source, "rb") as file:
                        content = file.read()
                    with open(path, "wb") as file:
                        file.write(content[: rng.randrange(len(content) + 1)])
            except OSError:
                pass  # the program holds it open just now

    def check(self, trash):
        binned = set(os.listdir(trash)) if os.path.isdir(trash) else set()
        lost, changed = [], []
        for path, sum_before in self.originals.items():
            if not os.path.exists(path):
                if os.path.basename(path) not in binned:
                    lost.append(path)
            elif digest(path) != sum_before:
                changed.append(path)
        return lost, changed


class TProgram:
    def __init__(self, root, rng):
        self.root = root
        self.rng = rng
        self.exe = os.path.join(root, "app", "Candorix.exe")
        os.makedirs(os.path.dirname(self.exe), exist_ok=True)
        shutil.copyfile(EXE, self.exe)
        self.process = None
        self.window = None
        self.runs = 0
        self.faults = []

    def start(self, tree):
        ini = os.path.join(os.path.dirname(self.exe), "ies.ini")
        if self.rng.random() < 0.1:
            with open(ini, "wb") as file:
                file.write(bytes(self.rng.randrange(256) for _ in range(self.rng.randrange(4000))))
        arguments = []
        if self.rng.random() < 0.5:
            arguments.append("D:\\data\\" + os.path.basename(self.rng.choice(tree.good)))
        self.runs += 1
        self.errors = open(os.path.join(self.root, f"run_{self.runs:03}.log"), "w")
        self.process = subprocess.Popen(
            ["wine", "D:\\app\\Candorix.exe", *arguments], stdout=subprocess.DEVNULL, stderr=self.errors
        )
        self.window = None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and self.process.poll() is None:
            found = xdotool("search", "--onlyvisible", "--name", "^Candorix 3.6")
            if found:
                self.window = found.split()[0]
                return True
            time.sleep(0.2)
        self.fault("the window did not appear" if self.process.poll() is None else "ended before its window showed")
        self.kill()
        return False

    def fault(self, text):
        self.faults.append(f"run {self.runs}: {text}")
        print("FAULT", self.faults[-1], flush=True)
        os.makedirs(FINDINGS, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(FINDINGS, f"fault_{len(self.faults)}.png")])
        titles = [xdotool("getwindowname", window) for window in (xdotool("search", "--onlyvisible", ".") or "").split()]
        print("  windows shown:", [title for title in titles if title], flush=True)
        print("  focused:", xdotool("getwindowfocus", "getwindowname"), flush=True)

    def backtrace(self):
        """Prints where each thread of the program stands, for a hang."""
        listing = subprocess.run(["winedbg", "--command", "info process"], capture_output=True, text=True,
                                 timeout=60).stdout
        for line in listing.splitlines():
            if "Candorix.exe" in line:
                pid = line.split()[0].lstrip(">")
                trace = subprocess.run(["winedbg", "--command", "bt all", f"0x{pid}"], capture_output=True,
                                       text=True, timeout=120).stdout
                with open(os.path.join(FINDINGS, f"hang_{self.runs}.txt"), "w") as file:
                    file.write(trace)
                print(trace[-3000:], flush=True)

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def close(self):
        """Asks every window of the desktop to close until the program ends; a minute without an end is a hang."""
        deadline = time.monotonic() + 60
        while self.process.poll() is None and time.monotonic() < deadline:
            # A menu or a box of the program's may hold the keys: each gets an Escape, then the window a close.
            if self.window:
                xdotool("windowactivate", self.window)
                box = self.geometry()
                if box:
                    # A click on the title bar ends any menu, the desktop's own included.
                    xdotool("mousemove", box[0] + box[2] // 2, max(0, box[1] - 10), "click", "1")
            xdotool("key", "Escape", "Escape")
            xdotool("key", "alt+F4")
            try:
                self.process.wait(timeout=2)
            except subprocess.TimeoutExpired:
                pass
        if self.process.poll() is None:
            self.fault("did not close within a minute")
            self.backtrace()
            self.kill()
        else:
            self.ended()

    def ended(self):
        code = self.process.wait()
        self.errors.close()
        with open(self.errors.name, errors="replace") as file:
            log = file.read()
        if code != 0:
            self.fault(f"exit code {code}: {log[-500:]}")
        if "memory leak" in log:
            self.fault("leak report")

    def keep_focus(self):
        """Input goes to the program alone: Notepad and Explorer, which it may start, are put out of the way."""
        focused = xdotool("getwindowfocus")
        if not focused or focused == self.window:
            return
        pid = xdotool("getwindowpid", focused, check=True)
        if pid and pid.isdigit() and int(pid) != self.process.pid:
            xdotool("windowminimize", focused)
            xdotool("windowactivate", self.window)

    def geometry(self):
        text = xdotool("getwindowgeometry", "--shell", self.window, check=True)
        if not text:
            return None
        values = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def event(self):
        rng = self.rng
        kind = rng.random()
        if kind < 0.55:
            xdotool("key", "--delay", "5", rng.choice(KEYS))
            return
        box = self.geometry() if self.window else None
        if not box:
            xdotool("key", "Escape")
            return
        x, y = box[0] + rng.randrange(max(1, box[2])), box[1] + rng.randrange(max(1, box[3]))
        xdotool("mousemove", x, y)
        if kind < 0.75:
            xdotool("click", "1")
        elif kind < 0.82:
            xdotool("click", "--repeat", "2", "1")
        elif kind < 0.88:
            xdotool("click", "3")
        elif kind < 0.94:
            xdotool("click", rng.choice(["4", "5"]))
        else:
            xdotool("mousedown", "1")
            xdotool("mousemove", box[0] + rng.randrange(max(1, box[2])), box[1] + rng.randrange(max(1, box[3])))
            xdotool("mouseup", "1")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scratch")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--events", type=int, default=5000)
    parser.add_argument("--photometry", default=os.path.join(ROOT, "samples"))
    options = parser.parse_args()
    if os.path.exists(os.path.join(os.environ["WINEPREFIX"], "dosdevices", "z:")):
        sys.exit("The prefix still shows the whole file system; run this through abuse.sh.")
    rng = random.Random(options.seed)

    sources = sorted(
        os.path.join(folder, name)
        for folder, _, names in os.walk(options.photometry)
        for name in names
        if name.lower().endswith((".ies", ".ldt"))
    )[:80]
    tree = TTree(options.scratch, sources, rng)
    program = TProgram(options.scratch, rng)
    tree.thread.start()
    sent = 0
    started = program.start(tree)
    while sent < options.events:
        if not started or program.process.poll() is not None:
            if started:
                program.ended()
            started = program.start(tree)
            continue
        if rng.random() < 1 / 700:
            program.close()
            started = False
            continue
        program.keep_focus()
        program.event()
        sent += 1
        if sent % 500 == 0:
            print(f"{sent} events, {program.runs} starts, {len(program.faults)} faults", flush=True)
    if started:
        program.close()
    tree.stop.set()
    tree.thread.join()

    lost, changed = tree.check(os.path.join(os.environ.get("XDG_DATA_HOME", ""), "Trash", "files"))
    for path in changed:
        print("changed (saved by a command):", os.path.relpath(path, options.scratch))
    for path in lost:
        program.faults.append(f"lost without a deletion: {os.path.relpath(path, options.scratch)}")
    print(f"{sent} events over {program.runs} starts")
    for fault in program.faults:
        print("FAULT", fault)
    return 1 if program.faults else 0


if __name__ == "__main__":
    sys.exit(main())
