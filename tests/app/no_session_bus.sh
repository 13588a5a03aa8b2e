#!/usr/bin/env bash
# With no session bus (plain Xvfb, a bare X session) the program starts
# nothing that outlives it and writes nothing: no D-Bus autolaunch.
#   no_session_bus.sh LAB3 X11CLOSE   (inside xvfb-run)
set -uo pipefail
lab3=$1 close=$2
home=$(mktemp -d)
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; rm -rf "$home"; exit 1; }

# Processes started by the run carry its scratch HOME in their environment.
leftovers() { grep -lsz "^HOME=$home\$" /proc/[0-9]*/environ | cut -d/ -f3; }

mkdir -m 700 "$home/run"
env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=xcb "$lab3" &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Lab3Form$' | head -n 1)
[ -n "$win" ] || fail "no window titled Lab3Form"
sleep 1 # as long as a user would take to look
"$close" "$win" || fail "could not send the close request"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "exit code $status"
sleep 0.5
left=$(leftovers)
if [ -n "$left" ]; then
    ps -o pid,args -p "$(echo $left | tr ' ' ,)"
    kill $left 2>/dev/null
    fail "processes outlive the program"
fi
written=$(find "$home" -mindepth 1 -not -path "$home/run")
[ -z "$written" ] || fail "files written: $written"
rm -rf "$home"
echo "nothing left behind"
