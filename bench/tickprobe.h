#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QStringList>

#include <set>
#include <vector>

class QWidget;

namespace lab3bench {

// What one event handler did to the window: when its indicator changes took
// effect and what the window repainted because of them.
struct Tick {
    enum class Kind { Other, GreenHalf, RedHalf };

    Kind kind = Kind::Other;
    qint64 appliedNs = 0;      // the handler's first picture shown
    qint64 lastShownNs = 0;    // and its last
    qint64 paintedNs = -1;     // the first paint event of the repaint that follows
    QRegion changedSlots;      // slots of the pictures shown, less what blocks cover; window coordinates
    QRegion paintedUnion;      // every painted pixel once, window coordinates
    qint64 paintedArea = 0;    // summed over all paint events, overdraw included
    int paintEvents = 0;
    QStringList outside;       // widgets that painted beyond the changed slots
};

// Watches the window's widgets from outside: the picture controls' shown
// signals mark the moments indicator changes are applied, paint events are
// summed per tick. A handler's changes all come before the repaint they
// cause, since painting waits for the event loop; so a picture shown after a
// paint starts the next tick.
class TickProbe : public QObject {
    Q_OBJECT

public:
    TickProbe(QWidget *window, std::vector<QWidget *> pictures, QWidget *greenArrow, QWidget *redArrow);

    const std::vector<Tick> &ticks() const { return ticks_; }
    int halves() const { return halves_; }

signals:
    void halfApplied(int halves);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pictureShown(QWidget *picture, qint64 now);
    void painted(QWidget *widget, const QRegion &region, qint64 now);

    QWidget *window_;
    std::set<QWidget *> pictures_;
    QWidget *greenArrow_;
    QWidget *redArrow_;
    QElapsedTimer clock_;
    bool paintedSinceShown_ = true;
    std::vector<Tick> ticks_;
    int halves_ = 0;
};

} // namespace lab3bench
