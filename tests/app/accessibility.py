#!/usr/bin/python3
"""The window as a screen reader sees it, through AT-SPI (what Orca reads).

Runs the real program on the xcb platform with Qt's AT-SPI bridge on, inside
xvfb-run and dbus-run-session, so that the accessibility bus is private.
    accessibility.py LAB3
"""
import collections
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

LAB3 = sys.argv[1]
SPEED_CAPTION = "Скорость обмена данных с объектом"
# Every caption of the window, as it reads; the speed field's is counted once
# for its label (the field and the title strip are also named by it).
CAPTIONS = [
    '"Готовность"', '"Управление"', "CPU", "PPI", "I8255", "D", "WR", "RD", "A1", "A0", "CS1",
    "PC(4)", "PC(0)", "PC(1)", "PC(5)", "___", "___", "___", "PT", "I8253", "D", "WR", "RD", "A1",
    "A0", "CS2", "Gate Сч0", "Out Сч0", "___", "___", "___", "OBJ", SPEED_CAPTION,
]
BLOCKS = ["CPU", "PPI", "PT", "OBJ"]
INDICATORS = ["bus indicator", "counter link", "object lamp", "readiness arrow", "control arrow"]
RED_HALF = {
    "bus indicator": "green",
    "counter link": "gate wire green, output wire red",
    "object lamp": "red",
    "readiness arrow": "green",
    "control arrow": "red",
}
# What changes from the green half to the red half.
GREEN_TO_RED = {"counter link", "object lamp", "control arrow"}
# The run is watched with long halves, set through the field's value, so that
# a loaded machine cannot blur one change into the next.
HALF_MS = 2000
# Events closer together than this belong to one change.
BURST_GAP_S = 0.6
# After the lamp turns red, the rest of that change is awaited this long.
AFTER_RED_MS = 800
# The first red half comes one start delay and one green half after Start.
WATCH_LIMIT_MS = 30000
# A loaded machine may take long to bring up the bus and the window.
APPEAR_LIMIT_S = 100

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def find_application():
    deadline = time.monotonic() + APPEAR_LIMIT_S
    while time.monotonic() < deadline:
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "lab3" and app.childCount:
                    return app
        except GLib.Error as error:  # a registry still starting may time out a call
            print("retrying:", error)
        time.sleep(0.1)
    sys.exit(f"FAIL: lab3 never appeared on the accessibility bus in {APPEAR_LIMIT_S} s")


def walk(accessible):
    yield accessible
    for child in accessible:
        yield from walk(child)


def by_name(objects, role, name):
    found = [o for o in objects if o.getRoleName() == role and o.name == name]
    return found[0] if len(found) == 1 else None


def value(accessible):
    return accessible.queryValue().currentValue


# Brings up the accessibility bus and its registry before the program looks
# for them.
pyatspi.Registry.getDesktop(0)
env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
           QT_SCALE_FACTOR="1", QT_ENABLE_HIGHDPI_SCALING="0")
program = subprocess.Popen([LAB3], env=env)
try:
    app = find_application()
    objects = list(walk(app))

    # Names and roles at first show.
    labels = sorted(o.name for o in objects if o.getRoleName() == "label")
    check(labels == sorted(CAPTIONS), "every caption is a label named by its text")
    for block in BLOCKS:
        check(by_name(objects, "panel", block) is not None, f"the {block} block is a grouping named {block}")
    for button in ("Start", "Stop"):
        check(by_name(objects, "push button", button) is not None, f"{button} is a push button")
    field = by_name(objects, "spin button", SPEED_CAPTION)
    check(field is not None, "the speed field is a spin button named by its caption")
    check(field is not None and value(field) == 400, "the speed field's value is 400")
    check(field is not None and field.childCount == 0, "the speed field's arrows are not separate objects")
    images = [o for o in objects if o.getRoleName() == "image"]
    check(sorted(o.name for o in images) == sorted(INDICATORS), "one object per indicator, named plainly")
    for image in images:
        check(image.description == "black", f"{image.name} reads black at first show")
    nameless = [o.getRoleName() for o in objects if not o.name and o.childCount == 0]
    check(nameless == [], f"no nameless leaves (picture controls) in the tree: {nameless}")

    # The speed field's actions step it as its arrows do.
    actions = field.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check("increase" in [n.lower() for n in names] and "decrease" in [n.lower() for n in names],
          f"the speed field has increase and decrease actions: {names}")
    for action, expected in (("increase", 420), ("decrease", 400)):
        actions.doAction([n.lower() for n in names].index(action))
        time.sleep(0.2)
        check(value(field) == expected, f"{action} steps the speed field to {expected} ({value(field)})")

    field.queryValue().currentValue = HALF_MS
    time.sleep(0.2)
    check(value(field) == HALF_MS, f"the speed field takes a value set through it ({value(field)})")

    # One run: Start, then watch the description events up to the first red half.
    events = []

    def on_description(event):
        events.append((time.monotonic(), event.source.name, event.source.description))
        if events[-1][1:] == ("object lamp", "red"):
            GLib.timeout_add(AFTER_RED_MS, stop_watching)

    def start():
        start_button = by_name(objects, "push button", "Start")
        start_button.queryAction().doAction(0)
        return False

    def stop_watching():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
    GLib.timeout_add(300, start)
    GLib.timeout_add(WATCH_LIMIT_MS, stop_watching)
    pyatspi.Registry.start()

    for image in images:
        check(image.description == RED_HALF[image.name],
              f"{image.name} reads '{RED_HALF[image.name]}' in the red half ({image.description!r})")

    bursts = []
    for stamp, name, description in events:
        if not bursts or stamp - bursts[-1][-1][0] > BURST_GAP_S:
            bursts.append([])
        bursts[-1].append((stamp, name, description))
    print("events:", [[(n, d) for _, n, d in burst] for burst in bursts])
    red = [b for b in bursts if ("object lamp", "red") in [(n, d) for _, n, d in b]]
    check(len(red) == 1, "one green-to-red change was seen")
    if red:
        changed = [n for _, n, _ in red[0]]
        check(sorted(changed) == sorted(GREEN_TO_RED) and len(changed) == len(GREEN_TO_RED),
              f"it raised one event for each indicator that changed: {changed}")
        check(all(d == RED_HALF[n] for _, n, d in red[0]), "each event's object reads its new state")

    # The lab clock paused from its shortcut: the window's title, which a
    # screen reader reads as the frame's name, says so as it changes.
    frame = app[0]  # the window: Qt gives a scroll area the filler role
    check(frame.name == "Lab3Form", f"the window reads Lab3Form ({frame.name!r})")
    names = []

    def on_name(event):
        if event.source == frame:
            names.append(event.source.name)
            GLib.timeout_add(100, stop_watching)

    def pause():
        window = subprocess.run(["xdotool", "search", "--name", "^Lab3Form$"], capture_output=True,
                                text=True).stdout.split()[0]
        # Without a window manager a click activates the window for its shortcut.
        subprocess.run(["xdotool", "mousemove", "--window", window, "5", "5", "click", "1"], check=True)
        subprocess.run(["xdotool", "key", "ctrl+p"], check=True)
        return False

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    GLib.timeout_add(300, pause)
    GLib.timeout_add(WATCH_LIMIT_MS, stop_watching)
    pyatspi.Registry.start()
    check(names[-1:] == ["Lab3Form — Paused"], f"pausing the clock is told as the window's new name: {names}")
finally:
    program.terminate()
    program.wait()

sys.exit(1 if failures else 0)
