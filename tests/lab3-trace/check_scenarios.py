#!/usr/bin/env python3
"""The shared run table through lab3-trace: every scenario runs, and its
recording holds what the table's keys, texts and clicks must give. The other
faces' drivers compare their recordings with these.

    check_scenarios.py LAB3_TRACE WORKDIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
import scenarios  # noqa: E402

LAB3_TRACE, WORKDIR = sys.argv[1], sys.argv[2]
os.makedirs(WORKDIR, exist_ok=True)

# What each scenario's recording must hold, written down from the window's
# rules: the speed texts in order, and the clicks.
EXPECTED = {
    "clicks_in_every_phase": {"speed": [], "clicks": ["start", "stop", "start", "start", "stop", "start", "stop", "stop"]},
    "keys": {"speed": [("420", "420"), ("400", "400")], "clicks": ["start", "stop", "start", "stop"]},
    "texts": {"speed": [("1", "1"), ("19", "19"), ("190", "190"), ("$190", "400"), ("0", "0"), ("04", "4"),
                        ("040", "40"), ("0400", "400"), ("4", "4"), ("4-", "0"), ("4-0", "0"), ("3", "3"),
                        ("30", "30"), ("300", "300"), ("0400", "400")],
              "clicks": ["stop", "start", "stop"]},
    # A text of megabytes is recorded as its two ends.
    "long_paste": {"speed": [("0" * 64 + "\u2026" + "0" * 61 + "300", "300")] * 2,
                   "clicks": ["stop", "start", "stop"]},
    # Held from 600, the down arrow repeats at 1000, 1100, 1200 and 1300 and
    # steps once more on its release.
    "arrows": {"speed": [("420", "420"), ("400", "400"), ("380", "380"), ("360", "360"), ("340", "340"),
                         ("320", "320"), ("340", "340")],
               "clicks": ["stop", "start", "stop"]},
}

failures = []
names = [s["name"] for s in scenarios.load()]
if sorted(names) != sorted(EXPECTED):
    failures.append(f"the table's scenarios {names} are not the ones checked here {sorted(EXPECTED)}")
for scenario in scenarios.load():
    rows = scenarios.reference(LAB3_TRACE, scenario, WORKDIR)
    recorded = scenarios.events(rows)
    speeds = [(what[2], what[3]) for _, what in recorded if what[0] == "speed"]
    clicks = [what[0] for _, what in recorded if what[0] in ("start", "stop")]
    want = EXPECTED.get(scenario["name"], {})
    # The recordings are aligned on the first action, so it must be recorded.
    if recorded and recorded[0][0] != scenario["actions"][0][0]:
        failures.append(f"{scenario['name']}: the first action leaves no event at its time")
    if speeds != want.get("speed"):
        failures.append(f"{scenario['name']}: speed texts {[scenarios.short(('', '', t, v)) for t, v in speeds]}")
    if clicks != want.get("clicks"):
        failures.append(f"{scenario['name']}: clicks {clicks}")
    # Real input and a tick must not meet, or a face could take them in
    # either order.
    for race in scenarios.races(scenario, rows):
        failures.append(f"{scenario['name']}: race: {race}")
    # A recording compares equal with itself; one with an event changed does not.
    if scenarios.compare(scenario, rows, rows):
        failures.append(f"{scenario['name']}: differs from itself")
    if recorded:
        changed = [dict(r) for r in rows]
        last = max(i for i, r in enumerate(changed) if r["event"] not in ("dropped", "initial", "end"))
        changed[last]["state"] = "other"
        if not scenarios.compare(scenario, rows, changed):
            failures.append(f"{scenario['name']}: a changed event compares equal")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(names) - len({f.split(':')[0] for f in failures})} passed, "
      f"{len({f.split(':')[0] for f in failures})} failed")
sys.exit(1 if failures else 0)
