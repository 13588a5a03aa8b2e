#!/usr/bin/env bash
# Idle cost of the real program, measured from outside through /proc and
# strace: 10 s Idle, then 10 s alternating at H = 20 ms, set up the way a
# user does it (typing into the speed field, clicking Start).
#   idlecost.sh LAB3 BENCH_XPROBE LAB3LAYOUT [RESULTS_FILE]
# LAB3_ARGS are given to lab3 (e.g. --diagram) and KEY_PREFIX starts every
# key written to RESULTS_FILE.
# Runs inside xvfb-run with QT_QPA_PLATFORM=xcb.
set -uo pipefail
lab3=$1 probe=$2 layout=$3 results=${4:-/dev/null}
prefix=${KEY_PREFIX:-}
read -r -a lab3_args <<<"${LAB3_ARGS:-}"

readonly span_s=10 settle_s=2 half_ms=20

fail() { echo "idlecost: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# Window coordinates from the layout (no window manager: the window is the
# client area): the speed field's text left of its arrows, the centres of
# Start and of the lamp's slot.
read -r x y w h < <("$layout" SpinEdit1) || fail "no layout"
readonly field_x=$((x + 14)) field_y=$((y + h / 2))
read -r x y w h < <("$layout" Button1) || fail "no layout"
readonly start_x=$((x + w / 2)) start_y=$((y + h / 2))
read -r x y w h < <("$layout" black_circle) || fail "no layout"
readonly lamp_x=$((x + w / 2)) lamp_y=$((y + h / 2))

"$lab3" "${lab3_args[@]}" &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lab3Form$' | head -n 1)
[ -n "$win" ] || fail "no window titled Lab3Form"

# Summed over every thread of the process: voluntary and involuntary context
# switches, on-CPU nanoseconds, and utime+stime in clock ticks.
sample() {
    local v=0 n=0 ns=0 t
    for t in /proc/$pid/task/*; do
        v=$((v + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")))
        n=$((n + $(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$t/status")))
        ns=$((ns + $(awk '{print $1}' "$t/schedstat")))
    done
    local ticks threads
    ticks=$(awk '{print $14 + $15}' /proc/$pid/stat)
    threads=$(ls /proc/$pid/task | wc -l)
    echo "$(date +%s%N) $v $n $ns $ticks $threads"
}

# Voluntary context switches of each thread: TID NAME COUNT.
per_thread() {
    local t
    for t in /proc/$pid/task/*; do
        echo "${t##*/} $(tr ' ' '_' <"$t/comm") $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")"
    done
}

# delta BEFORE AFTER: wall_ms vol invol cpu_ms tick_ms threads
delta() {
    local hz
    hz=$(getconf CLK_TCK)
    echo "$1 $2" | awk -v hz="$hz" '{
        printf "%.1f %d %d %.3f %.0f %d\n", ($7 - $1) / 1e6, $8 - $2, $9 - $3, ($10 - $4) / 1e6,
               ($11 - $5) * 1000 / hz, $12 }'
}

# The pointer rests on Start; nothing moves afterwards.
xdotool mousemove --window "$win" $start_x $start_y
sleep $settle_s

before=$(sample); sleep $span_s; after=$(sample)
read -r wall vol invol cpu ticks threads <<<"$(delta "$before" "$after")"
echo "Idle for ${span_s} s (${threads} threads): ${vol} voluntary + ${invol} involuntary context switches," \
     "CPU ${cpu} ms on-CPU (schedstat), ${ticks} ms utime+stime"
{
    echo "${prefix}idle.voluntary $vol"
    echo "${prefix}idle.involuntary $invol"
    echo "${prefix}idle.cpu_ms $cpu"
    echo "${prefix}idle.tick_ms $ticks"
    echo "${prefix}idle.threads $threads"
} >>"$results"

# A wake-up of any thread's event loop ends in a new poll or ppoll call.
# strace -c writes no table at all when it saw no call.
trace=$(mktemp)
timeout -s INT $span_s strace -q -c -f -p "$pid" -e trace=poll,ppoll -o "$trace" 2>/dev/null
if [ $? = 124 ]; then
    polls=$(awk '$NF == "poll" || $NF == "ppoll" { calls += $4 } END { print calls + 0 }' "$trace")
    echo "Idle for ${span_s} s under strace -c -f -e trace=poll,ppoll: ${polls} calls"
    echo "${prefix}idle.polls $polls" >>"$results"
else
    echo "Idle under strace: not measured (strace could not attach)"
    echo "${prefix}idle.polls n/a" >>"$results"
fi
rm -f "$trace"

# Speed 20 typed into the field (End, three Backspaces, 2, 0), then Start.
xdotool mousemove --window "$win" $field_x $field_y click 1
xdotool key End BackSpace BackSpace BackSpace
xdotool type --delay 50 $half_ms
xdotool mousemove --window "$win" $start_x $start_y click 1
sleep 1
changes=$("$probe" flips "$win" $lamp_x $lamp_y 1000)
[ "${changes:-0}" -gt 0 ] || fail "the lamp does not alternate"
seen_half=$(awk -v c="$changes" 'BEGIN { printf "%.1f", 1000 / c }')
echo "Alternating: the lamp changed colour ${changes} times in 1 s, one half about ${seen_half} ms as seen by polling"

threads_before=$(per_thread)
before=$(sample); sleep $span_s; after=$(sample)
threads_after=$(per_thread)
read -r wall vol invol cpu ticks threads <<<"$(delta "$before" "$after")"
halves=$(awk -v w="$wall" -v h=$half_ms 'BEGIN { printf "%d", w / h }')
per_half_us=$(awk -v c="$cpu" -v n="$halves" 'BEGIN { printf "%.0f", c * 1000 / n }')
wakes_per_half=$(awk -v v="$vol" -v n="$halves" 'BEGIN { printf "%.2f", v / n }')
load=$(cut -d' ' -f1 /proc/loadavg)
echo "Alternating at H = ${half_ms} ms for ${span_s} s (~${halves} halves): CPU ${cpu} ms," \
     "${per_half_us} us per half; ${vol} voluntary context switches, ${wakes_per_half} per half; load ${load}"
by_thread=$(awk -v n="$halves" 'NR == FNR { seen[$1] = $3; next }
                                  { printf "%s%s %.2f", sep, $2, ($3 - seen[$1]) / n; sep = ", " }' \
                <(echo "$threads_before") <(echo "$threads_after"))
echo "  voluntary context switches per half, by thread: ${by_thread}"
{
    echo "${prefix}alt.seen_half_ms $seen_half"
    echo "${prefix}alt.halves $halves"
    echo "${prefix}alt.cpu_ms $cpu"
    echo "${prefix}alt.cpu_us_per_half $per_half_us"
    echo "${prefix}alt.wakeups_per_half $wakes_per_half"
} >>"$results"

"$probe" close "$win"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "lab3 ended with exit code $status"
