/*
 * Measures how evenly the lab window alternates its control arrow between green and red at a
 * chosen half period. run() builds the form with the requested countdown backend, can open the
 * timing diagram and time its paints, and sets the speed field and the pointer. It then presses
 * Start and runs an event loop until the TickProbe has seen one half more than asked for or a time
 * limit passes. evaluate() turns the probe's ticks and the arrow-set moments into deviations from
 * the half period, and repaintCost sums up how much was painted in each colour's halves.
 */
#include "halfperiodrun.h"
#include "stats.h"

#include "ui/diagramview.h"
#include "ui/diagramwindow.h"
#include "ui/lab3form.h"
#include "ui/labtools.h"
#include "ui/picturecontrol.h"
#include "ui/pushbutton.h"
#include "ui/qtcountdowns.h"
#include "ui/spinedit.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace lab3bench {
namespace {

constexpr int kSettleMs = 300;         // first frame painted, loop idle
constexpr int kSafetyMarginMs = 5000;  // beyond the run's expected length
constexpr double kNsPerMs = 1e6;
// How far above and left of the window's corner the pointer goes in the away case.
const QPoint kAwayFromWindow(8, 8);

double maximum(const std::vector<double> &values)
{
    // An empty list gives 0, so a result with no samples reads as zero rather than failing.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

qint64 area(const QRegion &region)
{
    // QRegion keeps its rectangles from overlapping, so their sum is the region's area without
    // double counting.
    qint64 sum = 0;
    for (const QRect &rect : region)
        sum += qint64(rect.width()) * rect.height();
    return sum;
}

// The moments the handlers set the control arrow green or red: inside the
// handler, before it re-times the other half's timer. Pictures show only
// after the handler returns, so a half between two shows can come out short
// by however long the first handler was held up after re-timing; a half
// between two of these moments cannot, unless a countdown fell due early.
class ArrowSetProbe final : public lab3::FormListener {
public:
    explicit ArrowSetProbe(const QElapsedTimer &clock) : clock_(clock) {}

    const std::vector<qint64> &moments() const { return moments_; }

    void indicatorChanged(lab3::Indicator indicator, std::optional<lab3::State> before, lab3::State after) override
    {
        // Only the right arrow's change to a lit state counts; turning black, or a repeated report
        // of the same state, is not a half boundary.
        if (indicator == lab3::Indicator::arow_r && after != lab3::State::black && before != after)
            moments_.push_back(clock_.nsecsElapsed());
    }

private:
    const QElapsedTimer &clock_;
    std::vector<qint64> moments_;
};

// Times each paint of the diagram whole: the filter lets the view handle
// the event itself and swallows it, so the time covers the SVG made anew
// and drawn.
class PaintTimer final : public QObject {
public:
    explicit PaintTimer(QWidget *view) : view_(view) { view_->installEventFilter(this); }

    const std::vector<double> &paintsMs() const { return paintsMs_; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A paint that arrives while another is being timed passes through untimed, so nested
        // paints are not counted twice.
        if (watched != view_ || event->type() != QEvent::Paint || inside_)
            return false;
        inside_ = true;
        QElapsedTimer clock;
        clock.start();
        // Calling the view's own event() bypasses the filters, and returning true stops the event
        // from being delivered a second time.
        static_cast<QObject *>(view_)->event(event);
        paintsMs_.push_back(double(clock.nsecsElapsed()) / kNsPerMs);
        inside_ = false;
        return true;
    }

private:
    QWidget *view_;
    std::vector<double> paintsMs_;
    bool inside_ = false;
};

RepaintCost repaintCost(const std::vector<Tick> &ticks, Tick::Kind kind)
{
    std::vector<double> unionPx, sumPx, slotPx, events;
    RepaintCost cost;
    for (const Tick &tick : ticks) {
        if (tick.kind != kind)
            continue;
        unionPx.push_back(double(area(tick.paintedUnion)));
        sumPx.push_back(double(tick.paintedArea));
        slotPx.push_back(double(area(tick.changedSlots)));
        events.push_back(tick.paintEvents);
        // A half counts as outside when anything was painted beyond the slots that actually
        // changed.
        if (!(tick.paintedUnion - tick.changedSlots).isEmpty())
            ++cost.halvesOutsideSlots;
        for (const QString &painter : tick.outside) {
            const std::string widget = painter.section(QStringLiteral(" at "), 0, 0).toStdString();
            ++cost.outsidePainters[widget];
            // emplace keeps the first full description for each widget while the count keeps
            // growing. The key is the text before ' at ', so 'w at 3,4' counts under 'w'.
            cost.outsideExample.emplace(widget, painter.toStdString());
        }
    }
    cost.halves = int(unionPx.size());
    cost.paintedUnionPx = median(unionPx);
    cost.paintedSumPx = median(sumPx);
    cost.changedSlotPx = median(slotPx);
    cost.paintEvents = median(events);
    cost.worstUnionPx = maximum(unionPx);
    return cost;
}

} // namespace

HalfPeriodRun::HalfPeriodRun(int halfPeriodMs, lab3::CountdownBackend backend, Qt::TimerType timerType,
                             Pointer pointer, int halves)
    : halfPeriodMs_(halfPeriodMs),
      backend_(backend),
      backendUsed_(backend),
      timerType_(timerType),
      pointer_(pointer),
      halves_(halves)
{
}

HalfPeriodResult HalfPeriodRun::run()
{
    lab3::TLab3Form form(nullptr, lab3::kSchematicColours, backend_);
    // The form may run on a different backend from the one asked for, so the one in use is
    // recorded.
    backendUsed_ = form.countdowns().backend();
    auto *qtCountdowns = qobject_cast<lab3::QtCountdowns *>(&form.countdowns());
    // Only the Qt-timer backend can take another timer type; with PreciseTimer the start is left
    // as it is.
    if (qtCountdowns && timerType_ != Qt::PreciseTimer) {
        lab3::QtCountdowns &countdowns = *qtCountdowns;
        const Qt::TimerType type = timerType_;
        countdowns.setPlatformStart([&countdowns, type](int ms) { return countdowns.startTimer(ms, type); });
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        throw std::runtime_error("the window was not exposed");
    QTest::qWait(kSettleMs);

    std::vector<QWidget *> pictures = {
        form.m_black,      form.m_green,        form.m1_black,       form.m1_green_green, form.m1_green_red,
        form.black_circle, form.green_circle,   form.red_circle,     form.arow_black_l,   form.arow_green_l,
        form.arow_black_r, form.arow_green_r,   form.arow_red_r,
    };
    TickProbe probe(&form, pictures, form.arow_green_r, form.arow_red_r);
    // Opened after the probe, so the probe counts only the window's paints.
    std::unique_ptr<lab3::LabTools> tools;
    std::unique_ptr<PaintTimer> diagramPaints;
    int drawingsBefore = 0;
    if (diagram_) {
        tools = std::make_unique<lab3::LabTools>(form);
        tools->openDiagram();
        lab3::DiagramWindow *window = tools->diagramWindow();
        if (!QTest::qWaitForWindowExposed(window))
            throw std::runtime_error("the diagram window was not exposed");
        QTest::qWait(kSettleMs);
        diagramPaints = std::make_unique<PaintTimer>(window->view());
        // Drawings made before the run are subtracted at the end, so only those during the
        // measured halves count.
        drawingsBefore = window->view()->drawings();
    }
    QElapsedTimer arrowClock;
    arrowClock.start();
    ArrowSetProbe arrowSets(arrowClock);

    // The speed field's own change handler re-times Timer2 and Timer3.
    form.SpinEdit1->setValue(halfPeriodMs_);
    // On Start, as after a click; or off the window, above and left of it.
    QCursor::setPos(pointer_ == Pointer::OnStart ? form.Button1->mapToGlobal(form.Button1->rect().center())
                                                 : form.mapToGlobal(QPoint(0, 0)) - kAwayFromWindow);
    QTest::qWait(kSettleMs);

    // One half more than measured: n halves lie between n + 1 changes.
    QEventLoop loop;
    // halfApplied passes the count so far, and the loop ends at halves_ + 1, e.g. 21 changes for
    // 20 halves.
    QObject::connect(&probe, &TickProbe::halfApplied, &loop, [this, &loop](int halves) {
        if (halves > halves_)
            loop.quit();
    });
    // The time limit is the start delay plus every expected half plus a safety margin: 20 halves
    // of 500 ms give kStartDelayMs + 10500 + 5000 ms. If it fires first, the stall check below
    // throws.
    const int expectedMs = int(lab3::ExchangeCycle::kStartDelayMs) + (halves_ + 1) * halfPeriodMs_;
    QTimer::singleShot(expectedMs + kSafetyMarginMs, Qt::CoarseTimer, &loop, &QEventLoop::quit);
    // Added just before Start, so only the arrow changes of this run are recorded.
    form.session().listeners().add(&arrowSets);
    form.Button1->click();
    loop.exec();
    // Let the last half's repaint land, then stop.
    QTest::qWait(halfPeriodMs_ / 2);
    form.session().listeners().remove(&arrowSets);
    form.Button2->click();

    // Fewer than halves_ + 1 changes means the time limit ended the loop.
    if (probe.halves() <= halves_)
        throw std::runtime_error("the alternation stalled after " + std::to_string(probe.halves()) + " halves");
    HalfPeriodResult result = evaluate(probe.ticks(), arrowSets.moments());
    if (diagramPaints) {
        std::vector<double> paints = diagramPaints->paintsMs();
        result.diagramPaints = int(paints.size());
        result.diagramDrawings = tools->diagramWindow()->view()->drawings() - drawingsBefore;
        for (const double ms : paints)
            result.diagramTotalMs += ms;
        result.diagramPaintMs = {median(paints), maximum(paints)};
    }
    return result;
}

HalfPeriodResult HalfPeriodRun::evaluate(const std::vector<Tick> &ticks, const std::vector<qint64> &arrowSetNs) const
{
    std::vector<const Tick *> halves;
    // Ticks of kind Other are not half boundaries and are left out.
    for (const Tick &tick : ticks)
        if (tick.kind != Tick::Kind::Other)
            halves.push_back(&tick);

    std::vector<double> applied, painted, spans, late;
    double signedSum = 0;
    double earliest = 0;
    // Each pair of neighbouring boundaries is one half. The first boundary is only a starting
    // point, and no more than halves_ halves are measured.
    for (std::size_t i = 1; i < halves.size() && int(applied.size()) < halves_; ++i) {
        if (halves[i]->kind == halves[i - 1]->kind)
            throw std::runtime_error("two halves of one colour in a row");
        // Example at 500 ms: boundaries applied at 0, 503 and 1001 ms give lengths 503 and 498,
        // deviations 3 and 2, an earliest of -2 and a mean signed error of 0.5 ms.
        const double length = double(halves[i]->appliedNs - halves[i - 1]->appliedNs) / kNsPerMs;
        signedSum += length - halfPeriodMs_;
        earliest = applied.empty() ? length - halfPeriodMs_ : std::min(earliest, length - halfPeriodMs_);
        // How long this half's handler went on, from applying the change to its last show.
        spans.push_back(double(halves[i]->lastShownNs - halves[i]->appliedNs) / kNsPerMs);
        // How much later than one half period after the previous half's last show this change was
        // applied.
        late.push_back(double(halves[i]->appliedNs - halves[i - 1]->lastShownNs) / kNsPerMs - halfPeriodMs_);
        applied.push_back(std::abs(length - halfPeriodMs_));
        // A negative paint time means no paint was seen for that tick, and the half is left out of
        // the painted figures only.
        if (halves[i]->paintedNs >= 0 && halves[i - 1]->paintedNs >= 0)
            painted.push_back(
                std::abs(double(halves[i]->paintedNs - halves[i - 1]->paintedNs) / kNsPerMs - halfPeriodMs_));
    }

    std::vector<double> set;
    double setEarliest = 0;
    // The arrow-set moments are measured the same way, one half per pair of neighbouring moments.
    for (std::size_t i = 1; i < arrowSetNs.size() && int(set.size()) < halves_; ++i) {
        const double length = double(arrowSetNs[i] - arrowSetNs[i - 1]) / kNsPerMs;
        setEarliest = set.empty() ? length - halfPeriodMs_ : std::min(setEarliest, length - halfPeriodMs_);
        set.push_back(std::abs(length - halfPeriodMs_));
    }

    HalfPeriodResult result;
    result.halfPeriodMs = halfPeriodMs_;
    result.set = {median(set), maximum(set)};
    result.setEarliestMs = setEarliest;
    result.halves = int(applied.size());
    result.applied = {median(applied), maximum(applied)};
    result.painted = {median(painted), maximum(painted)};
    // With no halves the mean is 0 rather than a division by zero.
    result.meanSignedMs = applied.empty() ? 0 : signedSum / double(applied.size());
    result.earliestMs = earliest;
    result.handlerSpan = {median(spans), maximum(spans)};
    result.timerLate = {median(late), maximum(late)};
    result.green = repaintCost(ticks, Tick::Kind::GreenHalf);
    result.red = repaintCost(ticks, Tick::Kind::RedHalf);
    return result;
}

} // namespace lab3bench
