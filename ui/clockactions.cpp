/*
 * Builds the clock's actions once and wires each one to a FormSession call. It also registers as a
 * session listener, so every clock change, whatever its source, runs sync to refresh the pause
 * text, the checked divisor and what is enabled, then emits changed. Menus and toolbars only add
 * these shared actions, so their state shows everywhere at once.
 */
#include "ui/clockactions.h"

#include "form/clockwords.h"
#include "form/formsession.h"

#include "ui/qtwords.h"

#include <QMenu>

#include <algorithm>

namespace lab3 {

ClockActions::ClockActions(FormSession &session, QObject *parent)
    : QObject(parent), session_(session), pause_(new QAction(this)), step_(new QAction(qtWord(kStepText), this)),
      divisors_(new QActionGroup(this)), slower_(new QAction(qtWord(kSlowerText), this)),
      faster_(new QAction(qtWord(kFasterText), this))
{
    pause_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_Pause)});
    step_->setShortcut(QKeySequence(Qt::Key_F10));
    slower_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    faster_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // The window context keeps the keys working in any window that adds these actions, not only
    // while a menu that holds them is open.
    for (QAction *action : shortcutActions())
        action->setShortcutContext(Qt::WindowShortcut);

    // Pause reads the clock's state when triggered, so one action both pauses and resumes.
    connect(pause_, &QAction::triggered, this, [this] {
        if (session_.clock().paused())
            session_.resumeClock();
        else
            session_.pauseClock();
    });
    connect(step_, &QAction::triggered, this, [this] { session_.stepClock(); });
    for (const unsigned divisor : LabClock::kDivisors) {
        QAction *action = divisors_->addAction(QString::fromUtf8(slowMotionText(divisor)));
        action->setCheckable(true);
        action->setData(divisor);
        // The divisor is captured for the session call and also stored as data, which sync
        // compares with the clock's divisor.
        connect(action, &QAction::triggered, this, [this, divisor] { session_.setSlowMotion(divisor); });
    }
    connect(slower_, &QAction::triggered, this, [this] { slowBy(1); });
    connect(faster_, &QAction::triggered, this, [this] { slowBy(-1); });

    session_.listeners().add(this);
    // Without this first sync the pause text would stay empty and no divisor would be checked
    // until the clock first changed.
    sync();
}

ClockActions::~ClockActions() { session_.listeners().remove(this); }

void ClockActions::addTo(QMenu *menu) const
{
    menu->addAction(pause_);
    menu->addAction(step_);
    QMenu *slow = menu->addMenu(qtWord(kSlowMotionText));
    slow->addActions(divisors_->actions());
    slow->addSeparator();
    slow->addAction(slower_);
    slow->addAction(faster_);
}

QString ClockActions::stateText() const { return QString::fromUtf8(clockStateText(session_.clock())); }

void ClockActions::slowBy(int offset)
{
    const auto &divisors = LabClock::kDivisors;
    // Positions are indices into kDivisors, clamped at both ends: from index 0, an offset of -1
    // stays at 0. If the current divisor is not in the table, find gives its size, and +1 clamps
    // to the last entry while -1 lands on it.
    const auto at = std::find(divisors.begin(), divisors.end(), session_.clock().divisor()) - divisors.begin();
    const auto next = std::clamp<std::ptrdiff_t>(at + offset, 0, std::ptrdiff_t(divisors.size()) - 1);
    session_.setSlowMotion(divisors[std::size_t(next)]);
}

void ClockActions::clockChanged()
{
    sync();
    emit changed();
}

void ClockActions::sync()
{
    const LabClock &clock = session_.clock();
    pause_->setText(qtWord(clock.paused() ? kResumeText : kPauseText));
    for (QAction *action : divisors_->actions())
        action->setChecked(action->data().toUInt() == clock.divisor());
    // Slower moves toward the table's end, so it is disabled at the last divisor, and faster at
    // the first.
    slower_->setEnabled(clock.divisor() != LabClock::kDivisors.back());
    faster_->setEnabled(clock.divisor() != LabClock::kDivisors.front());
}

} // namespace lab3
