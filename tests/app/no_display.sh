#!/usr/bin/env bash
# Without a usable display the program prints one line naming the display it
# could not open, exits with code 1, dumps no core and leaves no file behind.
#   no_display.sh LAB3
set -uo pipefail
lab3=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
failures=0

# what | environment for the run
rows=(
    "DISPLAY unset|-u DISPLAY QT_QPA_PLATFORM=xcb"
    "no X server on :79|DISPLAY=:79 QT_QPA_PLATFORM=xcb"
    "unknown host|DISPLAY=nosuchhost.invalid:0 QT_QPA_PLATFORM=xcb"
    "Wayland without a compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-79"
    "nonsense platform|QT_QPA_PLATFORM=nonsense"
)
for row in "${rows[@]}"; do
    what=${row%%|*}
    # shellcheck disable=SC2086 # the environment is a word list
    # A recorded run that cannot start leaves no file, whole or temporary.
    mkdir -p "$scratch/trace"
    env -u WAYLAND_DISPLAY ${row#*|} XDG_RUNTIME_DIR="$scratch/run" \
        timeout 30 "$lab3" --trace "$scratch/trace/run.vcd" >"$scratch/out" 2>"$scratch/err"
    status=$?
    leftovers=$(ls -A "$scratch/trace")
    rm -rf "$scratch/trace"
    lines=$(wc -l <"$scratch/err")
    if [ "$status" != 1 ] || [ "$lines" != 1 ] || ! grep -q "no display could be opened" "$scratch/err" ||
        grep -qi "reinstall" "$scratch/err" || [ -s "$scratch/out" ] || [ -n "$leftovers" ]; then
        echo "FAIL ($what): exit code $status, left behind: '$leftovers', stderr:"
        cat "$scratch/err"
        failures=$((failures + 1))
    else
        echo "ok ($what): $(cat "$scratch/err")"
    fi
done
exit $((failures > 0))
