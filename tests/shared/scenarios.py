"""The shared run table (scenarios.json) for the faces' drivers, and the one
comparison of their recordings: the same events, indicator states and field
texts in the same order as lab3-trace's run on the virtual clock, and every
time within the tolerance of the ideal one, counted from the first action."""
import csv
import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
# A real window's input and ticks land this far from the ideal times at most.
TOLERANCE_MS = float(os.environ.get("LAB3_E2E_TOLERANCE_MS", "50"))

csv.field_size_limit(1 << 30)  # a pasted text is one cell
# The room the table keeps between an action and a tick, so that real input
# lands in the order of the virtual clock; less is a race.
CLEARANCE_MS = 100
HALF_TICKS = ("Timer1", "Timer2", "Timer3")


def load():
    with open(os.path.join(HERE, "scenarios.json"), encoding="utf-8") as f:
        return json.load(f)["scenarios"]


def text_of(argument):
    """A paste's text: written out, or a repeated character and a tail."""
    if isinstance(argument, dict):
        return argument["repeat"] * argument["count"] + argument["tail"]
    return argument


def script_of(scenario):
    """The scenario as a lab3-trace script, one action per line."""
    lines = []
    for at, kind, argument in scenario["actions"]:
        if kind == "click":
            lines.append(f"{at} {argument}")
        elif kind == "release":
            lines.append(f"{at} release")
        else:
            lines.append(f"{at} {kind} {text_of(argument)}")
    lines.append(f"{scenario['end']} end")
    return "\n".join(lines) + "\n"


def reference(lab3_trace, scenario, workdir):
    """lab3-trace's recording of the scenario, as CSV rows."""
    script = os.path.join(workdir, scenario["name"] + ".txt")
    out = os.path.join(workdir, scenario["name"] + ".reference.csv")
    with open(script, "w", encoding="utf-8") as f:
        f.write(script_of(scenario))
    subprocess.run([lab3_trace, script, "-o", out], check=True)
    return read_csv(out)


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def events(rows):
    """The recorded events after the initial levels: (time in ms, what)."""
    out = []
    for row in rows:
        if row["event"] in ("dropped", "initial", "end"):
            continue
        out.append((float(row["time_ms"]), (row["event"], row["indicator"], row["state"], row["value"])))
    return out


def short(what):
    event, indicator, state, value = what
    if len(state) > 40:
        state = f"{state[:12]}...{state[-12:]} ({len(state)} bytes)"
    return f"{event} {indicator} {state} {value}".strip()


def first_difference(expected_rows, actual_rows):
    """The index of the first event where the recording parts from the
    reference, or None when they hold the same events."""
    expected, actual = events(expected_rows), events(actual_rows)
    for i in range(max(len(expected), len(actual))):
        if i >= len(expected) or i >= len(actual) or expected[i][1] != actual[i][1]:
            return i
    return None


def sequence_differences(scenario, expected_rows, actual_rows):
    """Where the recording's events, indicator states and field texts first
    part from the reference, in words; empty when they are the same."""
    expected, actual = events(expected_rows), events(actual_rows)
    i = first_difference(expected_rows, actual_rows)
    if i is None:
        return []
    if i >= len(expected):
        problem = f"event {i}: unexpected {short(actual[i][1])} at {actual[i][0]:.3f} ms"
    elif i >= len(actual):
        problem = f"event {i}: missing {short(expected[i][1])} at {expected[i][0]:.3f} ms"
    else:
        problem = f"event {i}: expected {short(expected[i][1])}, recorded {short(actual[i][1])}"
    return [f"{scenario['name']}: {problem}"]


def deviations(expected_rows, actual_rows):
    """Per event, in order, up to where the recordings part: (what, recorded
    ms, ideal ms, recorded minus ideal), times from the first event (the first
    action): a face's clock starts when its window is made, some time before
    the first input."""
    expected, actual = events(expected_rows), events(actual_rows)
    if not expected or not actual:
        return []
    origin_expected, origin_actual = expected[0][0], actual[0][0]
    out = []
    for (te, what), (ta, _) in zip(expected, actual):
        at, ideal = ta - origin_actual, te - origin_expected
        out.append((what, at, ideal, at - ideal))
    return out


def worst_deviation(expected_rows, actual_rows):
    """The largest time deviation over the events both recordings hold, up to
    where they part: (recorded minus ideal ms, what), or (0.0, None)."""
    same = first_difference(expected_rows, actual_rows)
    lates = [(late, what) for what, _, _, late in deviations(expected_rows, actual_rows)[:same]]
    return max(lates, key=lambda late: abs(late[0]), default=(0.0, None))


def transfer_allowances(scenario):
    """Per pasted text's time, how long its way to the face may take: a long
    text crosses the X server or the browser's clipboard first, which the
    virtual clock does not model."""
    return {at: argument.get("arrives_within_ms", 0) for at, kind, argument in scenario["actions"]
            if kind == "paste" and isinstance(argument, dict)}


def compare(scenario, expected_rows, actual_rows, tolerance_ms=TOLERANCE_MS):
    """Differences between a face's recording and the reference, in words;
    empty when they agree. A long paste's own text change may come later by
    its transfer allowance; every other event is held to the tolerance."""
    problems = sequence_differences(scenario, expected_rows, actual_rows)
    if problems:
        return problems
    transfers = transfer_allowances(scenario)
    origin = events(expected_rows)[0][0] if events(expected_rows) else 0.0
    out = []
    for what, at, ideal, late in deviations(expected_rows, actual_rows):
        allowed = transfers.get(round(ideal + origin), 0) if what[0] == "speed" else 0
        if not -tolerance_ms <= late <= tolerance_ms + allowed:
            out.append(f"{scenario['name']}: {short(what)} at {at:.3f} ms, ideal {ideal:.3f} ms "
                       f"({late:+.3f} ms, tolerance {tolerance_ms} ms"
                       + (f" after a transfer of up to {allowed} ms)" if allowed else ")"))
    return out


def races(scenario, reference):
    """Where real input and a tick can land in either order: an action closer
    to a tick than the clearance, and typing that passes through a
    half-period shorter than it while the halves run (a tick may come between
    two keys)."""
    found = []
    recorded = events(reference)
    ticks = [(t, what[3]) for t, what in recorded if what[0] == "tick"]
    # Actions recorded at their own time: a click, a field text.
    acting = {t for t, what in recorded if what[0] in ("start", "stop", "speed")}
    for at, kind, argument in scenario["actions"]:
        for t, timer in ticks:
            if at in acting and abs(t - at) < CLEARANCE_MS:
                found.append(f"{kind} {text_of(argument)} at {at} ms meets tick {timer} at {t:.0f} ms")
    running = False
    for i, (t, (event, _, state, value)) in enumerate(recorded):
        if event in ("start", "stop") or (event == "tick" and value in HALF_TICKS):
            running = event == "tick"
        later = recorded[i + 1] if i + 1 < len(recorded) else None
        typed_on = later and later[0] == t and later[1][0] == "speed"
        if running and event == "speed" and typed_on and value.isdigit() and 0 < int(value) < CLEARANCE_MS:
            found.append(f"field text {short(('', '', state, ''))} at {t:.0f} ms sets a {value} ms half "
                         f"until the next key")
    return found


def main(argv):
    """scenarios.py script NAME             the scenario as a lab3-trace script
    scenarios.py compare NAME EXPECTED ACTUAL   differences of two recordings (exit 1)
    scenarios.py worst EXPECTED ACTUAL          as JSON: the worst time deviation up to
                                                where they part, and whether they part"""
    by_name = {s["name"]: s for s in load()}
    if len(argv) == 3 and argv[1] == "script":
        print(script_of(by_name[argv[2]]), end="")
        return 0
    if len(argv) == 5 and argv[1] == "compare":
        problems = compare(by_name[argv[2]], read_csv(argv[3]), read_csv(argv[4]))
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    if len(argv) == 4 and argv[1] == "worst":
        expected, actual = read_csv(argv[2]), read_csv(argv[3])
        late, what = worst_deviation(expected, actual)
        print(json.dumps({"worst_ms": late, "what": short(what) if what else None,
                          "differs": first_difference(expected, actual) is not None}))
        return 0
    print(main.__doc__)
    return 2


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv))
