/*
 * Records, for each event handler, when picture controls were shown and what the window repainted
 * after them. The constructor filters the events of the window and of every child it has at that
 * moment, and hooks each picture's shownChanged signal. pictureShown opens a new Tick whenever a
 * paint came since the last shown picture, and painted adds each paint event to the latest Tick.
 * The two share paintedSinceShown_, which starts true so that the first shown picture opens the
 * first Tick. All times are nanoseconds from the one QElapsedTimer started in the constructor.
 */
#include "tickprobe.h"

#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

#include "ui/panel.h"
#include "ui/picturecontrol.h"

namespace lab3bench {

namespace {
constexpr double kNsPerMs = 1e6;
}

TickProbe::TickProbe(QWidget *window, std::vector<QWidget *> pictures, QWidget *greenArrow, QWidget *redArrow)
    : window_(window), pictures_(pictures.begin(), pictures.end()), greenArrow_(greenArrow), redArrow_(redArrow)
{
    clock_.start();
    window_->installEventFilter(this);
    // Only the children that exist now get the filter; widgets created later are not watched.
    for (QWidget *child : window_->findChildren<QWidget *>())
        child->installEventFilter(this);
    // A picture is shown by flag, not by QWidget::show(): no Show event.
    for (QWidget *picture : pictures_) {
        auto *control = qobject_cast<lab3::PictureControl *>(picture);
        connect(control, &lab3::PictureControl::shownChanged, this, [this, picture](bool shown) {
            if (shown)
                pictureShown(picture, clock_.nsecsElapsed());
        });
    }
}

bool TickProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        painted(static_cast<QWidget *>(watched), static_cast<QPaintEvent *>(event)->region(),
                clock_.nsecsElapsed());
    }
    // Returning false lets every event go on to its widget; the probe only looks.
    return false;
}

void TickProbe::pictureShown(QWidget *picture, qint64 now)
{
    // Example: shown, shown, paint, shown gives two ticks; the first two pictures share tick 0,
    // and the third opens tick 1.
    if (paintedSinceShown_) {
        ticks_.push_back(Tick{});
        ticks_.back().appliedNs = now;
        paintedSinceShown_ = false;
    }
    Tick &tick = ticks_.back();
    tick.lastShownNs = now;
    // The slot as it can be seen: the blocks lying over its edges hide part of it.
    QRegion slot(QRect(picture->mapTo(window_, QPoint(0, 0)), picture->size()));
    // Panels that contain the picture do not cover it, so only the others are cut out of the slot.
    for (const lab3::Panel *block : window_->findChildren<lab3::Panel *>()) {
        if (!block->isAncestorOf(picture))
            slot -= QRect(block->mapTo(window_, QPoint(0, 0)), block->size());
    }
    tick.changedSlots += slot;
    if (picture == greenArrow_ || picture == redArrow_) {
        tick.kind = picture == greenArrow_ ? Tick::Kind::GreenHalf : Tick::Kind::RedHalf;
        emit halfApplied(++halves_);
    }
}

void TickProbe::painted(QWidget *widget, const QRegion &region, qint64 now)
{
    paintedSinceShown_ = true;
    if (ticks_.empty())
        return; // the window's first frame, before any handler ran
    Tick &tick = ticks_.back();
    if (tick.paintedNs < 0)
        tick.paintedNs = now;
    ++tick.paintEvents;
    const QPoint offset = widget->mapTo(window_, QPoint(0, 0));
    QRegion inWindow;
    for (const QRect &rect : region) {
        // Overlapping rectangles count twice here but once in paintedUnion: two 10x10 paints of
        // the same square give an area of 200 and a union of 100.
        tick.paintedArea += qint64(rect.width()) * rect.height();
        inWindow += rect.translated(offset);
    }
    tick.paintedUnion += inWindow;
    // The part of the paint lying outside every slot changed so far in this tick is logged with
    // its widget, its bounding box and the time since appliedNs.
    const QRegion beyond = inWindow - tick.changedSlots;
    if (!beyond.isEmpty()) {
        const QRect box = beyond.boundingRect();
        tick.outside << QStringLiteral("%1 (%2) at %3,%4 %5x%6, %7 ms after the change")
                            .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(double(now - tick.appliedNs) / kNsPerMs, 0, 'f', 1);
    }
}

} // namespace lab3bench
