#!/usr/bin/env bash
# Every measurement of the real program, then one summary table. `make bench`
# runs it inside xvfb-run with QT_QPA_PLATFORM=xcb.
#   run_bench.sh BUILD_DIR
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$build/bench
readonly launches=21

export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Machine: $(nproc) cores, ${cpu}; load average at start ${load_start}"
echo

status=0
"$out/bench_timing" "$out/timing.txt" || status=1
echo
"$out/bench_wakeupfloor" "$out/wakeup.txt" || status=1
echo
"$here/idlecost.sh" "$build/app/lab3" "$out/bench_xprobe" "$build/tools/lab3layout" "$out/idle.txt.new" || status=1
mv -f "$out/idle.txt.new" "$out/idle.txt" 2>/dev/null
echo
echo "The same with the live timing diagram open beside the window (lab3 --diagram):"
LAB3_ARGS=--diagram KEY_PREFIX=diagram. \
    "$here/idlecost.sh" "$build/app/lab3" "$out/bench_xprobe" "$build/tools/lab3layout" "$out/idle-diagram.txt.new" || status=1
mv -f "$out/idle-diagram.txt.new" "$out/idle-diagram.txt" 2>/dev/null
echo
"$out/bench_xprobe" startup $launches "$build/app/lab3" "$out/minimalwindow" --results "$out/startup.txt" || status=1
echo
"$out/bench_longpaste" "$build/app/lab3" 10 10 > "$out/longpaste.txt.new" || status=1
mv -f "$out/longpaste.txt.new" "$out/longpaste.txt" 2>/dev/null
cat "$out/longpaste.txt" 2>/dev/null

load_end=$(cut -d' ' -f1-3 /proc/loadavg)
echo
echo "Summary: $(nproc) cores, ${cpu}, Qt $(awk '$1 == "qt.version" { print $2 }' "$out/timing.txt")," \
     "load average ${load_start} at start, ${load_end} at end"
cat "$out/timing.txt" "$out/wakeup.txt" "$out/idle.txt" "$out/idle-diagram.txt" "$out/startup.txt" "$out/longpaste.txt" 2>/dev/null | awk '
    { v[$1] = $2 }
    function yes(ok) { return ok ? "yes" : "NO" }
    function row(what, value, goal, met) { printf "  %-46s %-34s %-16s %s\n", what, value, goal, met }
    END {
        row("Measure", "Figure", "Goal", "Met")
        split("400 100 20", hs, " ")
        fd = v["countdowns"] == "timerfd" ? "timerfd" : "Qt precise (no timerfd)"
        for (i = 1; i <= 3; ++i) {
            h = hs[i]; t = "timerfd." h; p = "precise." h; c = "coarse." h; a = "away." h
            row(sprintf("Half H = %d ms: |half - H| median / max, %s", h, fd),
                sprintf("%.3f / %.3f ms (%d halves)", v[t ".median"], v[t ".max"], v[t ".halves"]),
                "<= 0.2 / <= 1 ms", yes(v[t ".median"] <= 0.2 && v[t ".max"] <= 1))
            row("  earliest half - H, between arrow settings", sprintf("%+.3f ms (between shows %+.3f)",
                v[t ".set_earliest"], v[t ".earliest"]), "never early", yes(v[t ".set_earliest"] >= 0))
            row("  on Qt precise timers (the fallback)",
                sprintf("%.3f / %.3f ms, earliest %+.3f", v[p ".median"], v[p ".max"], v[p ".earliest"]),
                "(comparison)", "")
            row("  on Qt default coarse timers",
                sprintf("%.3f / %.3f ms, earliest %+.3f", v[c ".median"], v[c ".max"], v[c ".earliest"]),
                "(comparison)", "")
            row("  " fd ", pointer off the window",
                sprintf("%.3f / %.3f ms", v[a ".median"], v[a ".max"]), "<= 0.2 / <= 1 ms",
                yes(v[a ".median"] <= 0.2 && v[a ".max"] <= 1))
            row("  " fd ": handler / timer lateness, medians",
                sprintf("%.3f / %.3f ms", v[t ".handler_median"], v[t ".timer_late_median"]), "", "")
        }
        d = "diagram.20"
        row("Half H = 20 ms with the live diagram open", sprintf("%.3f / %.3f ms (%d halves)", v[d ".median"],
            v[d ".max"], v[d ".halves"]), "<= 0.2 / <= 1 ms", yes(v[d ".median"] <= 0.2 && v[d ".max"] <= 1))
        row("  earliest half - H, between arrow settings", sprintf("%+.3f ms", v[d ".set_earliest"]),
            "never early", yes(v[d ".set_earliest"] >= 0))
        row("  the diagram: a paint median / max, per half",
            sprintf("%.3f / %.3f ms, %.3f ms", v[d ".diagram.paint_median"], v[d ".diagram.paint_max"],
                    v[d ".diagram.ms_per_half"]), "-", "")
        row("Timerfd wake-up after its deadline: poll / Qt",
            sprintf("%.0f / %.0f us median, best %.0f / %.0f, worst %.0f / %.0f", v["wakeup.poll.median_us"],
                    v["wakeup.qt.median_us"], v["wakeup.poll.best_us"], v["wakeup.qt.best_us"],
                    v["wakeup.poll.worst_us"], v["wakeup.qt.worst_us"]), "(floor)", "")
        row("Idle 10 s: voluntary context switches", sprintf("%d (%d threads)", v["idle.voluntary"], v["idle.threads"]),
            "0", yes(v["idle.voluntary"] == 0))
        row("Idle 10 s: CPU time", sprintf("%.3f ms", v["idle.cpu_ms"]), "0", yes(v["idle.cpu_ms"] + 0 == 0))
        row("Idle 10 s: poll/ppoll calls (strace -f)", v["idle.polls"], "0", yes(v["idle.polls"] == "0"))
        row("Alternating at H = 20 ms: CPU per half",
            sprintf("%d us (%.1f wake-ups)", v["alt.cpu_us_per_half"], v["alt.wakeups_per_half"]), "-", "")
        row("With the diagram open: idle 10 s wake-ups / CPU / polls",
            sprintf("%d / %.3f ms / %s", v["diagram.idle.voluntary"], v["diagram.idle.cpu_ms"], v["diagram.idle.polls"]),
            "0", yes(v["diagram.idle.voluntary"] == 0 && v["diagram.idle.cpu_ms"] + 0 == 0 && v["diagram.idle.polls"] == "0"))
        row("  alternating at H = 20 ms: CPU per half",
            sprintf("%d us (%.1f wake-ups)", v["diagram.alt.cpu_us_per_half"], v["diagram.alt.wakeups_per_half"]),
            "-", "")
        # Every run, precise and coarse, at every H: painted pixels equal to the slots.
        runs = 0; exact = 0; outside = 0
        for (key in v)
            if (key ~ /\.painted_px$/) {
                base = substr(key, 1, length(key) - length(".painted_px"))
                ++runs; exact += v[key] == v[base ".slot_px"]; outside += v[base ".outside"]
            }
        for (k = 1; k <= 2; ++k) {
            kind = k == 1 ? "green" : "red"; p = "timerfd.400." kind
            row(sprintf("Repainted per %s half / slots changed", kind),
                sprintf("%d / %d px, %d paint events", v[p ".painted_px"], v[p ".slot_px"], v[p ".paint_events"]),
                "equal", yes(v[p ".painted_px"] == v[p ".slot_px"] && v[p ".outside"] == 0))
        }
        row("  median equal to the slots in every run", sprintf("%d of %d runs", exact, runs), "all", yes(exact == runs))
        row("  halves painting outside their slots", sprintf("%d, all runs", outside), "0", yes(outside == 0))
        row("  the whole window, for scale", "727 x 572 = 415844 px", "", "")
        lf = v["startup.lab3.frame_ms"]; mf = v["startup.minimalwindow.frame_ms"]
        lr = v["startup.lab3.rss_mib"]; mr = v["startup.minimalwindow.rss_mib"]
        row("Launch to first painted frame, lab3 / minimal",
            sprintf("%.0f / %.0f ms = %.2fx", lf, mf, mf ? lf / mf : 0), "<= 1.2x", yes(mf && lf / mf <= 1.2))
        row("Peak resident memory, lab3 / minimal",
            sprintf("%.1f / %.1f MiB = %.2fx", lr, mr, mr ? lr / mr : 0), "<= 1.3x", yes(mr && lr / mr <= 1.3))
        p = "longpaste."
        row(sprintf("%d MB pasted, field focused: ping median / 99th / max", v[p "megabytes"]),
            sprintf("%.1f / %.1f / %.1f ms (%d pings)", v[p "ping.median_ms"], v[p "ping.p99_ms"], v[p "ping.max_ms"],
                    v[p "pings"]),
            "<= 50 ms", yes(v[p "pings"] > 0 && v[p "ping.max_ms"] <= 50))
        row("  resident before / with the text / replaced",
            sprintf("%.1f / %.1f / %.1f MiB", v[p "rss.before_kb"] / 1024, v[p "rss.pasted_kb"] / 1024,
                    v[p "rss.replaced_kb"] / 1024), "back to before", "")
    }'
exit $status
