#!/usr/bin/env bash
# The real program with --trace on the xcb platform (inside xvfb-run): Start,
# a few halves, then the window is closed as by its close box (close) or the
# process gets SIGTERM (term). The trace file must then be complete, and the
# halves it recorded must last the half-period the window's field shows.
#   run_trace.sh LAB3 X11CLOSE WORKDIR close|term
set -uo pipefail
lab3=$1 close=$2 dir=$3 mode=$4

export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0

# The speed field shows 400 at start-up; the start delay is 400 ms too.
half_us=400000
# Real timers are late by the machine's load, never early (1 ms of rounding).
early_us=1000 late_us=100000

fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

rm -rf "$dir" && mkdir -p "$dir"
case $mode in
close) trace=$dir/run.vcd ;;
term) trace=$dir/run.csv ;;
*) echo "unknown mode $mode"; exit 2 ;;
esac

"$lab3" --trace "$trace" &
pid=$!

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lab3Form$' | head -n 1)
[ -n "$win" ] || fail "no window titled Lab3Form"
[ -e "$trace" ] && fail "$trace exists before the run has ended"

# Start: OBJ block (552,56) + button (24,168), 41 x 41.
xdotool mousemove --window "$win" 596 244 click 1
# The start delay and about six halves.
sleep 3

if [ "$mode" = close ]; then
    "$close" "$win" || fail "could not send the close request"
else
    kill -TERM "$pid"
fi
timeout 10 tail --pid="$pid" -f /dev/null || fail "still running 10 s after the close request"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "exit code $status"
[ -f "$trace" ] || fail "no trace file written"
leftovers=$(find "$dir" -mindepth 1 ! -path "$trace")
[ -z "$leftovers" ] || fail "left behind: $leftovers"

if [ "$mode" = term ]; then
    head -n 1 "$trace" | grep -q '^time_ms,event,indicator,state,value' || fail "no CSV header"
    tail -n 1 "$trace" | grep -Eq '^[0-9]+\.[0-9]{3},end,,,' || fail "the CSV does not end with its end row"
    grep -q ',tick,,,Timer3' "$trace" || fail "no red half recorded"
    echo "SIGTERM: complete CSV of $(wc -l <"$trace") lines, exit code 0"
    exit 0
fi

# Times of the control arrow's changes: green and red halves alternate.
awk -v half="$half_us" -v early="$early_us" -v late="$late_us" '
    $1 == "$var" { code[$4] = $5 }
    /^#/ { now = substr($0, 2) + 0 }
    /^1/ {
        name = code[substr($0, 2)]
        if (name == "start") start = now
        if (name == "bus_green") bus = now
        if (name == "control_arrow_green" || name == "control_arrow_red") halves[n++] = now
    }
    END {
        if (bus - start < half - early || bus - start > half + late) { print "FAIL: start delay " bus - start " us"; exit 1 }
        if (n < 4) { print "FAIL: only " n " halves recorded"; exit 1 }
        if (halves[0] - bus < half - early || halves[0] - bus > half + late) { print "FAIL: first half " halves[0] - bus " us"; exit 1 }
        for (i = 1; i < n; i++) {
            d = halves[i] - halves[i - 1]
            printf "half %d: %d us\n", i, d
            if (d < half - early || d > half + late) { print "FAIL: half " i " lasted " d " us, the field shows " half / 1000 " ms"; exit 1 }
        }
        print "start delay " bus - start " us, " n " halves of " half / 1000 " ms recorded"
    }' "$trace"
