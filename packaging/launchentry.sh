#!/usr/bin/env bash
# Starts an installed menu entry through GIO, as a desktop's menu does, with a
# PATH that lacks the install prefix; the window of the installed program must
# appear. Then closes it as its close box does. Runs inside xvfb-run.
#   launchentry.sh ENTRY.desktop PROGRAM X11CLOSE
set -uo pipefail
entry=$1 program=$2 close=$3

fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

PATH=/usr/sbin:/usr/bin:/sbin:/bin
case ":$PATH:" in *":$(dirname "$program"):"*) fail "PATH holds the prefix" ;; esac
export PATH QT_QPA_PLATFORM=xcb

gio launch "$entry" || fail "gio launch $entry"

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lab3Form$' | head -n 1)
[ -n "$win" ] || fail "no window titled Lab3Form after launching the entry"
pid=$(xdotool getwindowpid "$win")
[ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$program")" ] ||
    fail "the window belongs to $(readlink -f "/proc/$pid/exe"), not $program"
echo "window $win of $program (pid $pid)"

"$close" "$win" || fail "could not send the close request"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || exit 0
    sleep 0.1
done
fail "still running 10 s after the close request"
