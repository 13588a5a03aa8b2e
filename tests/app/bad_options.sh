#!/usr/bin/env bash
# A bad value of the program's own options ends it with exit code 2 and one
# line on stderr, before the toolkit starts: with no display at all, a
# program that got as far as opening a window would fail differently.
#   bad_options.sh LAB3
set -uo pipefail
lab3=$1
failed=0

for arguments in "--zoom 7" "--palette purple" "--zoom=0" "--palette" "--ignored --zoom 5 x" "--lang de" "--captions ru"; do
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$lab3" $arguments 2>&1 >/dev/null)
    status=$?
    lines=$(printf '%s\n' "$err" | grep -c .)
    if [ "$status" = 2 ] && [ "$lines" = 1 ]; then
        echo "ok   lab3 $arguments: exit 2, '$err'"
    else
        echo "FAIL lab3 $arguments: exit $status, $lines lines on stderr:"
        printf '%s\n' "$err"
        failed=1
    fi
done
exit $failed
