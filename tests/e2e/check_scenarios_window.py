#!/usr/bin/env python3
"""The shared run table played on the real window (under Xvfb, real input
through XTEST): each scenario's recording must hold lab3-trace's events in the
same order, each within the tolerance of its ideal time.

A loaded machine is told from a slow program by playing a late run once more:
a run is late when its times are off, or when its events differ after the
player sent an action late or after the window was already late (late input
can land after a tick it should precede). When the second run passes, the
first was the machine's load (reported, not failed). Events that differ in a
run that was on time until then fail at once.

    check_scenarios_window.py LAB3_TRACE PLAYER LAB3 WORKDIR
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared"))
import scenarios  # noqa: E402

LAB3_TRACE, PLAYER, LAB3, WORKDIR = sys.argv[1:5]
TABLE = os.path.join(scenarios.HERE, "scenarios.json")
TOLERANCE_MS = scenarios.TOLERANCE_MS
# Start-up, the longest scenario (4 s) and the close with a 20 MB recording.
PLAYER_TIMEOUT_S = 60


class Run:
    """One play of a scenario on the window, and its comparison."""

    def __init__(self, scenario, reference, attempt):
        self.name = scenario["name"]
        trace = os.path.join(WORKDIR, f"{self.name}.window{attempt}.csv")
        began = time.monotonic()
        player = subprocess.run([PLAYER, LAB3, TABLE, self.name, trace], capture_output=True, text=True,
                                timeout=PLAYER_TIMEOUT_S)
        self.wall_s = time.monotonic() - began
        self.log = player.stdout + player.stderr
        sent = re.search(r"actions sent at most ([0-9.]+) ms late", player.stdout)
        self.sent_late_ms = float(sent.group(1)) if sent else 0.0
        self.worst_ms, self.worst_what, self.differs, self.disturbed = 0.0, None, True, False
        if player.returncode != 0:
            self.problems = [f"{self.name}: player: {player.stderr.strip()}"]
            return
        recorded = scenarios.read_csv(trace)
        self.problems = scenarios.compare(scenario, reference, recorded)
        # The times over the events both hold, up to where they part.
        same = scenarios.first_difference(reference, recorded)
        self.differs = same is not None
        lates = [(late, what) for what, _, _, late in scenarios.deviations(reference, recorded)[:same]]
        self.worst_ms, self.worst_what = max(lates, key=lambda late: abs(late[0]), default=(0.0, None))
        self.disturbed = self.sent_late_ms > TOLERANCE_MS or abs(self.worst_ms) > TOLERANCE_MS

    def verdict(self):
        if not self.problems:
            return "pass"
        return "events differ" if self.differs else "late"

    def line(self):
        at = f" ({scenarios.short(self.worst_what)})" if self.worst_what else ""
        return (f"{self.name}: {self.verdict()}, worst time deviation {self.worst_ms:+.1f} ms{at}, "
                f"actions sent at most {self.sent_late_ms:.1f} ms late, wall {self.wall_s:.1f} s")

    def details(self, indent):
        return "".join(f"{indent}{line}\n" for line in self.problems + self.log.splitlines())


def check(scenario):
    """Whether the scenario passes; prints its runs."""
    reference = scenarios.reference(LAB3_TRACE, scenario, WORKDIR)
    notes = "".join(f"  race: {race}\n" for race in scenarios.races(scenario, reference))
    first = Run(scenario, reference, 1)
    if not first.problems:
        print(f"PASS {first.line()}\n{notes}", end="")
        return True
    if first.differs and not first.disturbed:
        print(f"FAIL {first.line()}\n{notes}{first.details('  ')}", end="")
        return False
    second = Run(scenario, reference, 2)
    if not second.problems:
        print(f"PASS {second.line()}\n{notes}"
              f"  first run {first.verdict()}, on time when played again: the machine's load "
              f"(load average {os.getloadavg()[0]:.2f})\n"
              f"  first: {first.line()}\n{first.details('    ')}", end="")
        return True
    print(f"FAIL {second.line()}\n{notes}"
          f"  first: {first.line()}\n{first.details('    ')}"
          f"  second: {second.line()}\n{second.details('    ')}", end="")
    return False


def main():
    os.makedirs(WORKDIR, exist_ok=True)
    print(f"tolerance {TOLERANCE_MS:g} ms")
    began = time.monotonic()
    results = [check(scenario) for scenario in scenarios.load()]
    passed = results.count(True)
    print(f"{passed} passed, {len(results) - passed} failed ({time.monotonic() - began:.1f} s)")
    return 0 if passed == len(results) else 1


sys.exit(main())
