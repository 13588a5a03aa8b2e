#pragma once

#include "tickprobe.h"

#include "ui/desktopcountdowns.h"

#include <Qt>

#include <map>
#include <string>
#include <vector>

namespace lab3bench {

// Figures of one side of a comparison, in milliseconds or pixels.
struct Spread {
    double median = 0;
    double max = 0;
};

// The repaint of one kind of half, typical (median) over the run.
struct RepaintCost {
    int halves = 0;
    double paintedUnionPx = 0;   // distinct pixels repainted
    double paintedSumPx = 0;     // summed paint areas, overdraw included
    double changedSlotPx = 0;    // the slots whose picture changed
    double paintEvents = 0;
    int halvesOutsideSlots = 0;  // halves that repainted a pixel outside their slots
    double worstUnionPx = 0;
    std::map<std::string, int> outsidePainters;         // widget -> paints beyond the slots
    std::map<std::string, std::string> outsideExample;  // widget -> the first such paint
};

struct HalfPeriodResult {
    int halfPeriodMs = 0;
    int halves = 0;
    Spread applied;      // |half - H| between the moments the changes were applied
    Spread painted;      // the same between the first paint events of each half
    Spread set;          // the same between the moments the handlers set the control arrow
    double setEarliestMs = 0; // the shortest of those halves minus H
    double meanSignedMs = 0;
    double earliestMs = 0;  // the shortest half minus H: below 0 is early
    Spread handlerSpan;     // a half's handler, from its first picture shown to its last
    Spread timerLate;       // from a handler's last picture shown + H to the next handler
    RepaintCost green;
    RepaintCost red;
    // With the live timing diagram open: its paints, each one timed whole
    // (the SVG made anew and drawn), and how many halves the run had.
    int diagramPaints = 0;
    int diagramDrawings = 0;
    Spread diagramPaintMs;
    double diagramTotalMs = 0;
};

// Where the mouse pointer rests during a run. Over the window, Qt asks the X
// server where the pointer is each time a picture is shown (to send enter and
// leave events), a round trip inside the handler.
enum class Pointer { OnStart, OutsideWindow };

// Runs the real main window at one half-period with its countdowns on the
// given backend (on Qt's, their precise or coarse timers): Start, then
// `halves` halves of the alternation, then Stop.
class HalfPeriodRun {
public:
    HalfPeriodRun(int halfPeriodMs, lab3::CountdownBackend backend, Qt::TimerType timerType, Pointer pointer,
                  int halves);

    // Opens the live timing diagram beside the window for the run, as
    // `lab3 --diagram` does.
    void setDiagramOpen(bool open) { diagram_ = open; }

    // The backend the run's window got: the timerfd may not be had.
    lab3::CountdownBackend backendUsed() const { return backendUsed_; }

    HalfPeriodResult run();

private:
    HalfPeriodResult evaluate(const std::vector<Tick> &ticks, const std::vector<qint64> &arrowSetNs) const;

    int halfPeriodMs_;
    lab3::CountdownBackend backend_;
    lab3::CountdownBackend backendUsed_;
    Qt::TimerType timerType_;
    Pointer pointer_;
    int halves_;
    bool diagram_ = false;
};

} // namespace lab3bench
