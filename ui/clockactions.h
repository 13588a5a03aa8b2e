#pragma once

#include "form/formlistener.h"

#include <QAction>
#include <QActionGroup>
#include <QList>
#include <QObject>

class QMenu;

namespace lab3 {

class FormSession;

// The lab clock's controls as actions, shared by the window's context menu,
// its shortcuts and the diagram window's toolbar, and kept in step with the
// clock whoever changed it. Their keys are none the window already uses:
// Ctrl+P or Pause pauses and resumes, F10 steps, Ctrl+Minus and Ctrl+Plus
// slow the clock down and speed it up.
class ClockActions : public QObject, private FormListener {
    Q_OBJECT

public:
    explicit ClockActions(FormSession &session, QObject *parent = nullptr);
    ~ClockActions() override;

    QAction *pauseAction() const { return pause_; }
    QAction *stepAction() const { return step_; }
    QAction *slowerAction() const { return slower_; }
    QAction *fasterAction() const { return faster_; }
    // One checkable action per divisor, real time first.
    QList<QAction *> slowMotionActions() const { return divisors_->actions(); }
    // Every action with a shortcut, for a window to add.
    QList<QAction *> shortcutActions() const { return {pause_, step_, slower_, faster_}; }

    // Pause, Step and the slow-motion submenu.
    void addTo(QMenu *menu) const;
    // "Real time", "Paused", "Slow motion 1/10".
    QString stateText() const;

signals:
    void changed();

private:
    void clockChanged() override;
    void sync();
    void slowBy(int offset);

    FormSession &session_;
    QAction *pause_;
    QAction *step_;
    QActionGroup *divisors_;
    QAction *slower_;
    QAction *faster_;
};

} // namespace lab3
