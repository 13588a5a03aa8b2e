#!/usr/bin/env python3
"""Runs a real-time test and tells a loaded machine from a slow program.

usage: realtime.py COMMAND [ARG...]

While the test runs, every thread of its processes is watched for how long it
waited for a CPU while it was ready to run (the kernel's run delay in
/proc/PID/task/TID/schedstat, read every 0.1 s). A late event can only be the
machine's doing when the test's processes waited at least as long as the
tolerance it missed: a failed run whose processes waited less than
LAB3_LOAD_WAIT_MS in all (50 ms, the e2e tests' tightest tolerance) is the
program's own and stands at once. One that waited longer is reported as run on
a loaded machine and runs again, up to LAB3_LOAD_RUNS runs in all (2). The
test's assertions and tolerances are its own; nothing here changes them, and a
pass is a pass of the unchanged test.
"""

import os
import subprocess
import sys
import threading
import time

WAIT_LIMIT_MS = float(os.environ.get("LAB3_LOAD_WAIT_MS", "50"))
RUNS = int(os.environ.get("LAB3_LOAD_RUNS", "2"))
# New processes are looked for less often than known threads are read:
# scanning /proc costs more than reading a few schedstat files.
READ_PERIOD_S = 0.1
SCAN_PERIOD_S = 0.5


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            text = f.read()
    except OSError:
        return None
    # The command name may hold spaces and parentheses; the fields follow the last ')'.
    return int(text[text.rindex(b")") + 2:].split()[1])


def descendants(root):
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            ppid = parent_of(name)
            if ppid is not None:
                parents[int(name)] = ppid
    found = {root}
    grew = True
    while grew:
        grew = False
        for pid, ppid in parents.items():
            if ppid in found and pid not in found:
                found.add(pid)
                grew = True
    return found


class WaitWatch:
    """Sums the run delay of every thread of a process tree, sampled."""

    def __init__(self, root):
        self.root = root
        self.pids = {root}
        self.delay_ns = {}  # (pid, tid) -> last run delay read
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.watch, daemon=True)

    def read(self):
        for pid in list(self.pids):
            try:
                tids = os.listdir(f"/proc/{pid}/task")
            except OSError:
                self.pids.discard(pid)
                continue
            for tid in tids:
                try:
                    with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                        self.delay_ns[(pid, tid)] = int(f.read().split()[1])
                except (OSError, IndexError, ValueError):
                    pass

    def watch(self):
        last_scan = 0.0
        while not self.done.is_set():
            now = time.monotonic()
            if now - last_scan >= SCAN_PERIOD_S:
                self.pids |= descendants(self.root)
                last_scan = now
            self.read()
            self.done.wait(READ_PERIOD_S)

    def waited_ms(self):
        return sum(self.delay_ns.values()) / 1e6


def run_once(command):
    start = time.monotonic()
    process = subprocess.Popen(command)
    watch = WaitWatch(process.pid)
    watch.thread.start()
    code = process.wait()
    watch.done.set()
    watch.thread.join()
    return code, watch.waited_ms(), time.monotonic() - start


def describe(waited_ms, wall_s):
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    return f"its processes waited {waited_ms:.0f} ms for a CPU in {wall_s:.1f} s, load average {load}"


def main():
    command = sys.argv[1:]
    if not command:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for run in range(1, RUNS + 1):
        code, waited_ms, wall_s = run_once(command)
        if code == 0:
            if run > 1:
                print(f"realtime: passed on run {run}, {describe(waited_ms, wall_s)}", flush=True)
            return 0
        if waited_ms < WAIT_LIMIT_MS:
            print(f"realtime: failed on a quiet machine ({describe(waited_ms, wall_s)}): "
                  "the failure stands", flush=True)
            return code
        print(f"realtime: machine loaded, run {run} of {RUNS} failed while "
              f"{describe(waited_ms, wall_s)}", flush=True)
    print(f"realtime: failed in all {RUNS} runs, each on a loaded machine", flush=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
