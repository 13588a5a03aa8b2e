// Half-period accuracy and repaint cost of the real main window: the same
// TLab3Form as the program, with its countdowns on the timerfd and, side by
// side, on Qt's precise timers (the fallback), on Qt's default coarse ones,
// and on the timerfd with the pointer off the window. First, where the
// window's own start-up time goes.
//   bench_timing [RESULTS_FILE] [--diagram-only]
// Prints a table; with RESULTS_FILE also writes "key value" lines for the
// summary.
#include "halfperiodrun.h"

#include "ui/lab3form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <exception>
#include <string>
#include <string_view>

namespace {

// Converts QElapsedTimer nanoseconds into the milliseconds that are printed.
constexpr double kNsPerMs = 1e6;

// One half-period to measure and how many halves of the alternation to run at it.
struct Setting {
    int halfPeriodMs;
    int halves;
};

// At least 100 halves each; the short ones get more, they cost little time.
constexpr Setting kSettings[] = {{400, 100}, {100, 200}, {20, 500}};

// One column of the comparison: the name is printed and is also the prefix of the result keys, and
// the other fields go straight to HalfPeriodRun.
struct TimerSide {
    const char *name;
    lab3::CountdownBackend backend;
    Qt::TimerType type;
    lab3bench::Pointer pointer;
};

// The program as used (the timerfd here), Qt's precise timers it falls back
// to, Qt's default timers, and the program with the pointer off the window,
// which takes Qt's pointer queries out of the handlers.
constexpr TimerSide kSides[] = {
    {"timerfd", lab3::CountdownBackend::timerFd, Qt::PreciseTimer, lab3bench::Pointer::OnStart},
    {"precise", lab3::CountdownBackend::qtPrecise, Qt::PreciseTimer, lab3bench::Pointer::OnStart},
    {"coarse", lab3::CountdownBackend::qtPrecise, Qt::CoarseTimer, lab3bench::Pointer::OnStart},
    {"away", lab3::CountdownBackend::timerFd, Qt::PreciseTimer, lab3bench::Pointer::OutsideWindow},
};

// 500 halves of 20 ms give about 10 s of alternation with the diagram open.
constexpr int kDiagramHalfMs = 20;
constexpr int kDiagramHalves = 500;
constexpr TimerSide kDiagramSide = {"diagram", lab3::CountdownBackend::timerFd, Qt::PreciseTimer,
                                    lab3bench::Pointer::OnStart};

// The backend that is printed is the one the window actually got, which can differ from
// side.backend when the timerfd cannot be had. It is printed with %.*s because a string_view need
// not end in a null.
void printAccuracy(const TimerSide &side, lab3::CountdownBackend used, const lab3bench::HalfPeriodResult &r)
{
    const std::string_view backend = lab3::countdownBackendName(used);
    std::printf("  %-8s (%.*s) H=%3d ms, %3d halves: |half - H| median %6.3f max %7.3f, mean %+6.3f,"
                " earliest %+6.3f;"
                " between paints median %6.3f max %7.3f\n"
                "    between the handlers' settings of the control arrow: median %6.3f max %7.3f, earliest %+6.3f\n"
                "    handler median %5.3f max %6.3f; timer late (handler end + H to next handler) median %6.3f max %6.3f\n",
                side.name, int(backend.size()), backend.data(), r.halfPeriodMs, r.halves, r.applied.median,
                r.applied.max, r.meanSignedMs, r.earliestMs, r.painted.median, r.painted.max, r.set.median, r.set.max,
                r.setEarliestMs, r.handlerSpan.median, r.handlerSpan.max, r.timerLate.median, r.timerLate.max);
}

// Prints the median figures on one line, then one line for each widget that painted outside the
// slots, with its count and its first such paint. at() throws std::out_of_range if outsideExample
// lacks a widget that outsidePainters has.
void printRepaint(const char *kind, const lab3bench::RepaintCost &c)
{
    std::printf("    %-5s halves %3d: painted %6.0f px (summed %6.0f, %2.0f paint events), changed slots %6.0f px, "
                "halves painting outside their slots %d, worst %6.0f px\n",
                kind, c.halves, c.paintedUnionPx, c.paintedSumPx, c.paintEvents, c.changedSlotPx,
                c.halvesOutsideSlots, c.worstUnionPx);
    for (const auto &[widget, count] : c.outsidePainters)
        std::printf("      outside the slots %3d times: %s\n", count, c.outsideExample.at(widget).c_str());
}

void writeResult(std::ofstream &out, const std::string &prefix, const lab3bench::HalfPeriodResult &r)
{
    // Keys take the form prefix.name, for example "timerfd.400.median", one per line, so the
    // summary can read them as "key value" pairs.
    out << prefix << ".halves " << r.halves << '\n'
        << prefix << ".median " << r.applied.median << '\n'
        << prefix << ".max " << r.applied.max << '\n'
        << prefix << ".painted_median " << r.painted.median << '\n'
        << prefix << ".painted_max " << r.painted.max << '\n'
        << prefix << ".mean " << r.meanSignedMs << '\n'
        << prefix << ".earliest " << r.earliestMs << '\n'
        << prefix << ".set_median " << r.set.median << '\n'
        << prefix << ".set_max " << r.set.max << '\n'
        << prefix << ".set_earliest " << r.setEarliestMs << '\n'
        << prefix << ".handler_median " << r.handlerSpan.median << '\n'
        << prefix << ".handler_max " << r.handlerSpan.max << '\n'
        << prefix << ".timer_late_median " << r.timerLate.median << '\n'
        << prefix << ".timer_late_max " << r.timerLate.max << '\n';
    // Only a run with the diagram open has diagram paints, so only that run writes these keys.
    // Dividing by max(halves, 1) keeps a run with zero halves from dividing by zero.
    if (r.diagramPaints > 0)
        out << prefix << ".diagram.paints " << r.diagramPaints << '\n'
            << prefix << ".diagram.drawings " << r.diagramDrawings << '\n'
            << prefix << ".diagram.paint_median " << r.diagramPaintMs.median << '\n'
            << prefix << ".diagram.paint_max " << r.diagramPaintMs.max << '\n'
            << prefix << ".diagram.ms_per_half " << r.diagramTotalMs / std::max(r.halves, 1) << '\n';
    // Pairs each label with its cost, so that green and red get the same five keys, for example
    // "precise.100.red.outside".
    const std::pair<const char *, const lab3bench::RepaintCost *> kinds[] = {{"green", &r.green}, {"red", &r.red}};
    for (const auto &[kind, cost] : kinds)
        out << prefix << '.' << kind << ".painted_px " << cost->paintedUnionPx << '\n'
            << prefix << '.' << kind << ".summed_px " << cost->paintedSumPx << '\n'
            << prefix << '.' << kind << ".slot_px " << cost->changedSlotPx << '\n'
            << prefix << '.' << kind << ".paint_events " << cost->paintEvents << '\n'
            << prefix << '.' << kind << ".outside " << cost->halvesOutsideSlots << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The results file is optional. Every write below checks is_open, so nothing is written when
    // no path is given or the file cannot be opened.
    std::ofstream results;
    if (argc > 1)
        results.open(argv[1]);
    if (results.is_open())
        results << "qt.version " << qVersion() << '\n';

    // Where the window's own start-up goes, before anything else has loaded
    // fonts: the font database, then the first and a second construction.
    QElapsedTimer clock;
    clock.start();
    // Asking for the families loads the font database, and it is timed on its own so that the form
    // constructions after it do not include that cost.
    const qsizetype families = QFontDatabase::families().size();
    const double fontsMs = double(clock.nsecsElapsed()) / kNsPerMs;
    // The form is built and destroyed inside the block, so each timing includes its destruction.
    // The second construction shows the cost without what only the first one pays.
    const auto buildWindow = [&clock] {
        clock.restart();
        { lab3::TLab3Form form; }
        return double(clock.nsecsElapsed()) / kNsPerMs;
    };
    const double firstMs = buildWindow();
    const double secondMs = buildWindow();
    std::printf("Start-up inside the process: font database %.1f ms (%lld families), first TLab3Form %.1f ms, "
                "second %.1f ms\n\n",
                fontsMs, static_cast<long long>(families), firstMs, secondMs);
    // Flushed so that the start-up line appears before the long runs, even when stdout is a pipe.
    std::fflush(stdout);
    if (results.is_open())
        results << "inside.fonts_ms " << fontsMs << "\ninside.first_form_ms " << firstMs
                << "\ninside.second_form_ms " << secondMs << '\n';

    // Reports the backend this machine offers. The results file records only whether it is
    // "timerfd" or "qt".
    const std::string_view chosen = lab3::countdownBackendName(lab3::availableCountdownBackend());
    std::printf("Half-period accuracy (ms) and repaint per half, the real main window; its countdowns here: %.*s\n",
                int(chosen.size()), chosen.data());
    if (results.is_open())
        results << "countdowns " << (chosen == "timerfd" ? "timerfd" : "qt") << '\n';
    // The flag is read only as the second argument, so a results file must come before it, as in
    // bench_timing out.txt --diagram-only.
    const bool diagramOnly = argc > 2 && std::string_view(argv[2]) == "--diagram-only";
    // An empty span skips every setting. Otherwise 3 settings times 4 sides give 12 runs, each
    // with its own window.
    for (const Setting &setting : diagramOnly ? std::span<const Setting>() : std::span(kSettings)) {
        for (const TimerSide &side : kSides) {
            lab3bench::HalfPeriodResult r;
            lab3bench::HalfPeriodRun run(setting.halfPeriodMs, side.backend, side.type, side.pointer, setting.halves);
            // A failing run ends the whole benchmark with status 1. Lines already written stay in
            // the results file, which is closed when main returns.
            try {
                r = run.run();
            } catch (const std::exception &error) {
                std::fprintf(stderr, "bench_timing: %s, H = %d ms: %s\n", side.name, setting.halfPeriodMs,
                             error.what());
                return 1;
            }
            printAccuracy(side, run.backendUsed(), r);
            printRepaint("green", r.green);
            printRepaint("red", r.red);
            std::fflush(stdout);
            if (results.is_open())
                writeResult(results, std::string(side.name) + '.' + std::to_string(setting.halfPeriodMs), r);
        }
    }

    // The live timing diagram open beside the window, at the shortest half,
    // where it has the most to draw per second.
    lab3bench::HalfPeriodResult r;
    // The arguments repeat those of kDiagramSide, which itself supplies only the printed name and
    // the key prefix.
    lab3bench::HalfPeriodRun run(kDiagramHalfMs, lab3::CountdownBackend::timerFd, Qt::PreciseTimer,
                                 lab3bench::Pointer::OnStart, kDiagramHalves);
    run.setDiagramOpen(true);
    try {
        r = run.run();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_timing: with the diagram open, H = %d ms: %s\n", kDiagramHalfMs, error.what());
        return 1;
    }
    printAccuracy(kDiagramSide, run.backendUsed(), r);
    // The diagram's total paint time is spread over the run's halves, using the same guard against
    // zero halves as writeResult.
    std::printf("    the diagram: %d paints for %d halves (%d drawings), a paint median %.3f max %.3f ms,"
                " %.3f ms per half\n",
                r.diagramPaints, r.halves, r.diagramDrawings, r.diagramPaintMs.median, r.diagramPaintMs.max,
                r.diagramTotalMs / std::max(r.halves, 1));
    if (results.is_open())
        writeResult(results, std::string(kDiagramSide.name) + '.' + std::to_string(kDiagramHalfMs), r);
    return 0;
}
