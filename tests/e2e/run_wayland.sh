#!/usr/bin/env bash
# The real program on Qt's Wayland platform, under a weston of its own with
# its own runtime directory: the compositor must see the window's caption and
# app id, and its screenshots must show the red half's exact red pixels.
# Weston's headless backend has no seat, so no key could reach the window;
# weston runs on its X11 backend inside xvfb-run instead, and Enter goes in
# through XTEST to weston's window, which hands it to the program's surface
# (Start holds the focus at first show).
#   run_wayland.sh LAB3 INKCOUNT
set -uo pipefail
lab3=$1 inkcount=$2

runtime=$(mktemp -d)  # 0700, as Wayland wants its runtime directory
export XDG_RUNTIME_DIR=$runtime
socket=lab3-test
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait
    rm -rf "$runtime"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- weston log"; cat "$runtime/weston.log"; echo "--- lab3"; cat "$runtime/lab3.log"; exit 1; }
# Runs a check up to TRIES times, 0.1 s apart, until it holds; whether it did.
eventually() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# --debug lets clients use weston's screenshooter and debug streams.
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --shell=kiosk-shell.so \
    --socket=$socket --no-config --debug --log="$runtime/weston.log" &
pids+=($!)
eventually 100 test -S "$runtime/$socket" || fail "weston did not start"

# Weston's protocol dump tells when the program's surface has the keyboard
# and whether a key reached it. It starts before the program connects.
WAYLAND_DISPLAY=$socket weston-debug proto >"$runtime/proto" 2>&1 &
pids+=($!)
eventually 100 test -s "$runtime/proto" || fail "weston's protocol dump did not start"

# No X display for the program: it must run on Wayland itself.
env -u DISPLAY WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0 \
    "$lab3" >"$runtime/lab3.log" 2>&1 &
pids+=($!)

# The compositor's scene graph names each top-level window by title and app id.
label="top-level window 'Lab3Form' of org.example.lab3"
scene_shows() {
    WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph >"$runtime/scene" 2>&1
    grep -qF "$label" "$runtime/scene"
}
eventually 100 scene_shows || { cat "$runtime/scene"; fail "weston shows no $label"; }
echo "weston: $label"

expected=$("$inkcount" expected) || fail "inkcount expected"
shots=$runtime/shots
mkdir "$shots"
# Prints how many pixels of a fresh screenshot have the colour RRGGBB.
shoot() {
    rm -f "$shots"/*.png
    (cd "$shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1) || return 1
    "$inkcount" count "$shots"/*.png "$1"
}
red=ff0000 silver=c0c0c0

# A key sent before the window is on screen would be lost.
on_screen() { [ "$(shoot $silver)" -gt 0 ] 2>/dev/null; }
eventually 100 on_screen || fail "the window is not on screen"
[ "$(shoot $red)" = 0 ] || fail "red on screen before Start"

weston_window=$(xdotool search --class '^Weston Compositor$' | head -n 1)
[ -n "$weston_window" ] || fail "no weston window on the X server"
client=$(grep -m1 -F 'set_app_id("org.example.lab3")' "$runtime/proto" | sed -n 's/.*\] client \([^ ]*\) .*/\1/p')
[ -n "$client" ] || fail "no app id in weston's protocol dump"
# The keyboard events the program was sent, oldest first: enter, key, leave...
keyboard() { sed -n "s/.*client $client ev wl_keyboard@[0-9]*\.\([a-z_]*\)(.*/\1/p" "$runtime/proto"; }
has_keyboard() { [ "$(keyboard | grep -E '^(enter|leave)$' | tail -n 1)" = enter ]; }
keys() { keyboard | grep -c '^key$'; }
more_keys() { [ "$(keys)" -gt "$1" ]; }

# XTEST keys go to the X window under the pointer (no window manager sets
# a focus): weston's. Focusing weston's window through the X server instead
# was seen to make weston take the keyboard from the program, losing the
# key; so is a key sent before the program's surface has the keyboard.
xdotool mousemove --window "$weston_window" 1 1
delivered=no
for _ in 1 2 3; do
    eventually 100 has_keyboard || fail "the program's surface never got the keyboard"
    before=$(keys)
    xdotool key Return
    eventually 20 more_keys "$before" && delivered=yes && break
    echo "Enter did not reach the program's surface; again"
done
[ $delivered = yes ] || fail "Enter never reached the program's surface"

# Start takes Enter at first show: the start delay, a green half, then red.
for _ in $(seq 100); do
    seen=$(shoot $red) || fail "weston-screenshooter"
    case $seen in
    0) sleep 0.05 ;;
    "$expected") echo "red half: $seen red pixels, as expected"; exit 0 ;;
    *) fail "a screenshot shows $seen red pixels; a red half has $expected" ;;
    esac
done
fail "no red half within the wait, though Enter reached the program"
