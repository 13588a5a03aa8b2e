#!/usr/bin/env bash
# Starts the real program on the xcb platform (inside xvfb-run), finds its
# window by title, optionally starts the exchange, closes the window the way
# its close box does, and checks that the process exits with code 0.
#   run_window.sh LAB3 X11PROBE LAB3LAYOUT idle|click|enter
set -uo pipefail
lab3=$1 probe=$2 layout=$3 mode=$4

export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0

fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

# Arguments are ignored by the program.
"$lab3" --ignored argument &
pid=$!

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lab3Form$' | head -n 1)
[ -n "$win" ] || fail "no window titled Lab3Form"
echo "window $win: $(xdotool getwindowname "$win")"

# Rectangles in the window, from the layout: LEFT TOP WIDTH HEIGHT.
read -r lamp_x lamp_y lamp_w lamp_h < <("$layout" black_circle) || fail "no layout"
read -r start_x start_y start_w start_h < <("$layout" Button1) || fail "no layout"

lamp() { "$probe" count "$win" "$lamp_x" "$lamp_y" "$lamp_w" "$lamp_h" "$1"; }
red=ff0000

case $mode in
idle) ;;
click | enter)
    [ "$(lamp $red)" = 0 ] || fail "lamp red before Start"
    if [ "$mode" = click ]; then
        xdotool mousemove --window "$win" $((start_x + start_w / 2)) $((start_y + start_h / 2)) click 1
    else
        # Start holds the focus at first show: Enter clicks it.
        xdotool mousemove --window "$win" 5 5
        xdotool key --window "$win" Return
    fi
    # The first red half comes after the start delay and one green half.
    # Judged by the probe that saw it: a second look may fall in the next
    # green half.
    seen_red=
    for _ in $(seq 100); do
        [ "$(lamp $red)" != 0 ] && { seen_red=1; break; }
        sleep 0.1
    done
    [ -n "$seen_red" ] || fail "the alternation did not start"
    echo "alternation running"
    ;;
*) fail "unknown mode $mode" ;;
esac

"$probe" close "$win" || fail "could not send the close request"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after the close request"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "exit code $status"
echo "closed, exit code 0"
