#!/usr/bin/env python3
"""The command lines of lab3-trace and lab3 that end before any window: each
invocation's exit code, and the one line it prints on stderr.

    check_cli.py LAB3_TRACE LAB3 WORKDIR
"""
import os
import subprocess
import sys

LAB3_TRACE, LAB3, WORKDIR = sys.argv[1:4]
os.makedirs(WORKDIR, exist_ok=True)
out = lambda name: os.path.join(WORKDIR, name)
script = out("run.txt")
with open(script, "w") as f:
    f.write("0 start; 1000 speed 200; 3000 stop; 3500 end\n")
TRY = "Try 'lab3-trace --help'."

# (arguments, standard input, exit code, stderr, file that must then exist or None)
CASES = [
    ([LAB3_TRACE, script, "-o", out("a.vcd")], "", 0, "", out("a.vcd")),
    ([LAB3_TRACE, "-o", out("b.csv"), script], "", 0, "", out("b.csv")),
    ([LAB3_TRACE, "-", "--output", out("c.svg")], "0 start\n900 end\n", 0, "", out("c.svg")),
    ([LAB3_TRACE, "--version"], "", 0, "", None),
    ([LAB3_TRACE, "--help"], "", 0, "", None),
    ([LAB3_TRACE], "", 2, "lab3-trace: no script given\n" + TRY, None),
    ([LAB3_TRACE, script], "", 2, "lab3-trace: no output file given (-o FILE.vcd, FILE.csv or FILE.svg)\n" + TRY, None),
    ([LAB3_TRACE, script, "-o"], "", 2, "lab3-trace: -o needs a file name\n" + TRY, None),
    ([LAB3_TRACE, script, "-x", "-o", out("d.vcd")], "", 2, "lab3-trace: unknown option '-x'\n" + TRY, None),
    ([LAB3_TRACE, script, "-o", out("e.txt")], "", 2,
     f"lab3-trace: cannot tell the format of '{out('e.txt')}': use .vcd, .csv or .svg\n" + TRY, None),
    ([LAB3_TRACE, script, "-o", "/nonexistent/f.vcd"], "", 2,
     "lab3-trace: cannot write '/nonexistent/f.vcd': No such file or directory", None),
    ([LAB3_TRACE, out("missing.txt"), "-o", out("g.vcd")], "", 2,
     f"lab3-trace: cannot read script '{out('missing.txt')}': No such file or directory", None),
    ([LAB3_TRACE, "-", "-o", out("h.vcd")], "0 start\n100 strat\n", 2,
     "lab3-trace: <stdin>:2: expected start, stop, speed TEXT, key KEY, type TEXT, paste TEXT, press ARROW, release or end after the time, found 'strat'", None),
    ([LAB3_TRACE, "-", "-o", out("i.vcd")], "0 start; 500 stop; 400 start\n", 2,
     "lab3-trace: <stdin>:1: expected a time of at least 500 ms (the previous action's), found '400'", None),
    ([LAB3_TRACE, "-", "-o", out("j.vcd")], "start\n", 2,
     "lab3-trace: <stdin>:1: expected a time in whole milliseconds, found 'start'", None),
    ([LAB3, "--version"], "", 0, "", None),
    ([LAB3, "--help", "--unknown"], "", 0, "", None),
    ([LAB3, "--trace"], "", 2, "lab3: --trace needs a file name (FILE.vcd, FILE.csv or FILE.svg)", None),
    ([LAB3, "--trace="], "", 2, "lab3: --trace needs a file name (FILE.vcd, FILE.csv or FILE.svg)", None),
    ([LAB3, "--unknown", "file.pdf", "--trace"], "", 2,
     "lab3: --trace needs a file name (FILE.vcd, FILE.csv or FILE.svg)", None),
    ([LAB3, "--trace", out("k.txt")], "", 2,
     f"lab3: --trace: cannot tell the format of '{out('k.txt')}': use .vcd, .csv or .svg", None),
    ([LAB3, "--trace", "/nonexistent/l.vcd"], "", 2,
     "lab3: --trace: cannot write '/nonexistent/l.vcd': No such file or directory", None),
    ([LAB3, "-reverse", "--trace", "/proc/m.csv"], "", 2,
     "lab3: --trace: cannot write '/proc/m.csv': No such file or directory", None),
]

# No display: a bad option must be reported before any window is tried.
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
failures = []
for arguments, stdin, code, stderr, made in CASES:
    done = subprocess.run(arguments, input=stdin, capture_output=True, text=True, env=env, timeout=30)
    shown = " ".join(os.path.basename(a) if a in (LAB3, LAB3_TRACE) else a for a in arguments)
    if done.returncode != code:
        failures.append(f"{shown}: exit code {done.returncode}, expected {code}")
    if done.stderr.rstrip("\n") != stderr:
        failures.append(f"{shown}: stderr {done.stderr!r}, expected {stderr!r}")
    if code == 0 and arguments[-1] in ("--version", "--help") and not done.stdout:
        failures.append(f"{shown}: nothing on stdout")
    if made and not os.path.isfile(made):
        failures.append(f"{shown}: {made} not written")
# Nothing half-written is left behind by the refused runs.
left = [name for name in os.listdir(WORKDIR) if name.endswith(".tmp") or name.startswith(("h.", "i.", "j."))]
if left:
    failures.append(f"left behind: {left}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(CASES)} invocations as expected")
