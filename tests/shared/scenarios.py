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


def compare(scenario, expected_rows, actual_rows, tolerance_ms=TOLERANCE_MS):
    """Differences between a face's recording and the reference, in words;
    empty when they agree."""
    problems = sequence_differences(scenario, expected_rows, actual_rows)
    if problems:
        return problems
    return [f"{scenario['name']}: {short(what)} at {at:.3f} ms, ideal {ideal:.3f} ms "
            f"({late:+.3f} ms, tolerance {tolerance_ms} ms)"
            for what, at, ideal, late in deviations(expected_rows, actual_rows) if abs(late) > tolerance_ms]
