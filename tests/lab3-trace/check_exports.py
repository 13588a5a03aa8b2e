#!/usr/bin/env python3
"""Reads lab3-trace's three exports back with programs that are not ours:
Python's csv module, sigrok-cli, GTKWave's vcd2fst and fst2vcd, xmllint and
rsvg-convert. Checks that each gives the expected rows, samples, changes or
colours, and that the three formats agree on every moment.

    check_exports.py LAB3_TRACE WORKDIR
"""
import csv
import os
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

LAB3_TRACE, WORKDIR = sys.argv[1], sys.argv[2]
os.makedirs(WORKDIR, exist_ok=True)

# The normal run, a speed change, a Start during the alternation, a Stop, a
# frozen cycle at speed 0 and a new speed after it.
SCRIPT = """0 start
1000 speed 200
2500 start; 3000 stop
3100 start
3700 speed 0; 4000 speed 0300
5200 end
"""
END_US = 5_200_000

# The schematic's wires, written down here from the indicators' states.
WIRES = {
    "lamp_green": ("circle", {"green"}),
    "lamp_red": ("circle", {"red"}),
    "readiness_arrow_green": ("arow_l", {"green"}),
    "bus_green": ("m", {"green"}),
    "counter0_gate_green": ("m1", {"green_green", "green_red"}),
    "counter0_out_green": ("m1", {"green_green"}),
    "counter0_out_red": ("m1", {"green_red"}),
    "control_arrow_green": ("arow_r", {"green"}),
    "control_arrow_red": ("arow_r", {"red"}),
}
CLICKS = ("start", "stop")
GREEN, RED, WHITE = (0, 128, 0), (255, 0, 0), (255, 255, 255)
COLOUR = {name: (GREEN if name.endswith("green") else RED) for name in WIRES}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(*command, stdin=None):
    done = subprocess.run(command, input=stdin, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def export(name, *options):
    path = os.path.join(WORKDIR, name)
    run(LAB3_TRACE, "-", "-o", path, *options, stdin=SCRIPT)
    return path


# --- CSV: the reference the other formats are compared with -----------------
with open(export("run.csv"), newline="") as f:
    rows = list(csv.reader(f))
check(rows[0] == ["time_ms", "event", "indicator", "state", "value"], f"CSV header {rows[0]}")
rows = rows[1:]
check(all(len(r) == 5 for r in rows), "CSV rows of other than five fields")
expected_first = [
    ["0.000", "dropped", "", "", "0"],
    ["0.000", "initial", "m", "black", ""],
    ["0.000", "initial", "m1", "black", ""],
    ["0.000", "initial", "circle", "black", ""],
    ["0.000", "initial", "arow_l", "black", ""],
    ["0.000", "initial", "arow_r", "black", ""],
    ["0.000", "initial", "", "", "400"],
    ["0.000", "start", "", "", ""],
    ["0.000", "indicator", "circle", "green", "black"],
    ["0.000", "indicator", "arow_l", "green", "black"],
    ["400.000", "tick", "", "", "Timer1"],
    ["400.000", "indicator", "m", "green", "black"],
    ["400.000", "indicator", "m1", "green_green", "black"],
    ["800.000", "tick", "", "", "Timer2"],
    ["800.000", "indicator", "arow_r", "green", "black"],
    ["1000.000", "speed", "", "200", "200"],
    ["1200.000", "tick", "", "", "Timer3"],
    ["1200.000", "indicator", "m1", "green_red", "green_green"],
    ["1200.000", "indicator", "arow_r", "red", "green"],
    ["1200.000", "indicator", "circle", "red", "green"],
]
check(rows[: len(expected_first)] == expected_first, f"CSV first rows {rows[:len(expected_first)]}")
check(["4000.000", "speed", "", "0300", "300"] in rows, "CSV lacks the speed text 0300")
check(rows[-1] == ["5200.000", "end", "", "", ""], f"CSV last row {rows[-1]}")


def micros(text):
    whole, fraction = text.split(".")
    return int(whole) * 1000 + int(fraction)


# Wire levels after each moment of the CSV, and the clicks.
states = {}
half_period = None
levels = []  # (time, {wire: 0/1}, half_period)
clicks = {name: [] for name in CLICKS}
for time, event, indicator, state, value in rows:
    t = micros(time)
    if event in ("initial", "indicator"):
        if indicator:
            states[indicator] = state
        else:
            half_period = int(value)
    elif event == "speed":
        half_period = int(value)
    elif event in CLICKS:
        clicks[event].append(t)
    wires = {w: int(states.get(ind) in high) for w, (ind, high) in WIRES.items()}
    # The initial rows are one entry, each later moment another.
    if levels and levels[-1][0] == t and (event == "initial" or len(levels) > 1):
        levels[-1] = (t, wires, half_period)
    else:
        levels.append((t, wires, half_period))


def level_at(t):
    current = levels[0]
    for entry in levels:
        if entry[0] > t:
            break
        current = entry
    return current


def csv_changes():
    changes = []
    previous = levels[0][1]
    for t, wires, _ in levels[1:]:
        for w in WIRES:
            if wires[w] != previous[w]:
                changes.append((t, w, wires[w]))
        previous = wires
    return sorted(changes)


# --- VCD ----------------------------------------------------------------------
def read_vcd(text):
    """Names, initial values and changes of a VCD, by a small reader of the format."""
    names, initial, changes, now, in_dump = {}, {}, [], 0, False
    tokens = text.split()
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token == "$var":
            code, name = tokens[i + 3], tokens[i + 4]
            names[code] = name
            i = tokens.index("$end", i)
        elif token in ("$comment", "$version", "$date", "$timescale", "$scope", "$upscope"):
            i = tokens.index("$end", i)
        elif token == "$dumpvars":
            in_dump = True
        elif token == "$end":
            in_dump = False
        elif token.startswith("#"):
            now = int(token[1:])
        elif token[0] in "bB":
            value, code = int(token[1:], 2), tokens[i + 1]
            i += 1
            (initial.__setitem__(names[code], value) if in_dump else changes.append((now, names[code], value)))
        elif token[0] in "01":
            value, code = int(token[0]), token[1:]
            (initial.__setitem__(names[code], value) if in_dump else changes.append((now, names[code], value)))
        i += 1
    return initial, sorted(changes), now


vcd_path = export("run.vcd")
with open(vcd_path) as f:
    vcd_text = f.read()
check("$timescale 1 us $end" in vcd_text, "VCD timescale is not 1 us")
initial, changes, last = read_vcd(vcd_text)
check(all(initial[w] == 0 for w in WIRES), f"VCD initial values {initial}")
check(last == END_US, f"VCD ends at {last}")
wire_changes = [c for c in changes if c[1] in WIRES]
check(wire_changes == csv_changes(), "VCD and CSV disagree on the wires' changes")
for click in CLICKS:
    rises = [t for t, name, v in changes if name == click and v == 1]
    check(rises == clicks[click], f"VCD {click} pulses at {rises}, CSV clicks at {clicks[click]}")

# sigrok-cli: one sample per millisecond; sample k is the level at k ms.
out = run("sigrok-cli", "-I", "vcd:downsample=1000", "-i", vcd_path, "-O", "csv")
lines = [l for l in out.splitlines() if l and not l.startswith(";")]
channels_line = [l for l in out.splitlines() if l.startswith("; Channels")][0]
channels = channels_line.split(": ", 1)[1].split(", ")
samples = [list(map(int, l.split(","))) for l in lines if l[0] in "01"]
check(len(samples) >= END_US // 1000, f"sigrok gave {len(samples)} samples")
for k, sample in enumerate(samples[: END_US // 1000]):
    _, wires, _ = level_at(k * 1000)
    got = dict(zip(channels, sample))
    for w in WIRES:
        if got[w] != wires[w]:
            check(False, f"sigrok sample {k} ms: {w} = {got[w]}, CSV says {wires[w]}")
    for click in CLICKS:
        want = int(any(t <= k * 1000 < t + 1000 for t in clicks[click]))
        if got[click] != want:
            check(False, f"sigrok sample {k} ms: {click} = {got[click]}, expected {want}")

# GTKWave's converters, with the half-period vector: the same changes come back.
vector_path = export("vector.vcd", "--half-period-vector")
with open(vector_path) as f:
    vector_initial, vector_changes, _ = read_vcd(f.read())
check(vector_initial.get("half_period") == 400, f"half-period vector starts at {vector_initial.get('half_period')}")
periods = [(t, v) for t, name, v in vector_changes if name == "half_period"]
check(periods == [(1_000_000, 200), (3_700_000, 0), (4_000_000, 300)], f"half-period changes {periods}")
fst_path = os.path.join(WORKDIR, "vector.fst")
run("vcd2fst", vector_path, fst_path)
back_initial, back_changes, _ = read_vcd(run("fst2vcd", fst_path))


def at_start(initial, changes):
    # FST keeps one value per signal and moment: changes at the first moment
    # come back as initial values.
    values = dict(initial)
    for t, name, v in changes:
        if t == 0:
            values[name] = v
    return values, [c for c in changes if c[0] != 0]


check(at_start(back_initial, back_changes) == at_start(vector_initial, vector_changes),
      "fst2vcd gives other values or changes back")

# --- SVG ----------------------------------------------------------------------
svg_path = export("run.svg")
run("xmllint", "--noout", svg_path)
png_path = os.path.join(WORKDIR, "run.png")
SVG = "{http://www.w3.org/2000/svg}"
root = ET.parse(svg_path).getroot()
view_width = float(root.get("viewBox").split()[2])
run("rsvg-convert", "-w", str(int(view_width)), "-o", png_path, svg_path)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length = int.from_bytes(data[pos : pos + 4], "big")
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour_type = body[8], body[9]
            assert depth == 8 and colour_type in (2, 6), (depth, colour_type)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour_type == 6 else 3
    raw, stride, rows_out, prior = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prior[x]
            c = prior[x - channels] if x >= channels else 0
            if filter_type == 1:
                line[x] = (line[x] + a) & 0xFF
            elif filter_type == 2:
                line[x] = (line[x] + b) & 0xFF
            elif filter_type == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif filter_type == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows_out.append(line)
        prior = line
    return lambda x, y: tuple(rows_out[y][x * channels : x * channels + 3])


pixel = read_png(png_path)
# The time axis from its own tick labels.
ticks = []
for group in root.iter(SVG + "g"):
    if group.get("text-anchor") == "middle":
        ticks = [(float(t.get("x")), float(t.text) * 1000) for t in group.iter(SVG + "text")]
check(len(ticks) >= 2, "no time axis labels in the SVG")
(x0, t0), (x1, t1) = ticks[0], ticks[-1]
to_x = lambda t: x0 + (t - t0) * (x1 - x0) / (t1 - t0)
tick_xs = [x for x, _ in ticks]

# Each wire's lane: a group named after it, its baseline under the band.
BAND_HALF = 7
lanes = {}
for group in root.iter(SVG + "g"):
    if group.get("id") in WIRES:
        baseline = float(next(group.iter(SVG + "line")).get("y1"))
        lanes[group.get("id")] = round(baseline - BAND_HALF)
check(set(lanes) == set(WIRES), f"SVG lanes {sorted(lanes)}")

# One sample in the middle of every stretch between two moments.
moments = [t for t, _, _ in levels] + [END_US]
checked = 0
for a, b in zip(moments, moments[1:]):
    t = (a + b) // 2
    x = round(to_x(t))
    if b - a < 20_000 or any(abs(x - tx) < 3 for tx in tick_xs):
        continue
    _, wires, _ = level_at(t)
    for w, y in lanes.items():
        want = COLOUR[w] if wires[w] else WHITE
        got = pixel(x, y)
        if got != want and not (not wires[w] and got[0] == got[1] == got[2]):
            check(False, f"SVG at {t / 1000} ms: {w} shows {got}, expected {want}")
    checked += 1
check(checked >= 10, f"only {checked} SVG samples")

if failures:
    print("\n".join(failures[:40]))
    sys.exit(1)
print(f"CSV {len(rows)} rows, VCD {len(changes)} changes, sigrok {len(samples)} samples, "
      f"FST round trip {len(back_changes)} changes, SVG {checked} sample times: all agree")
