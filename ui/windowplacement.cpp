/*
 * Fits a window's stored outer frame into the free area of the screen under its stored top-left
 * corner, or the primary screen, moving and shrinking only when needed.
 */
#include "ui/windowplacement.h"

#include "schematic/layouttable.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace lab3 {
namespace {

int fitSpan(int start, int length, int freeStart, int freeLength)
{
    // The size is bounded to the free area first, so the upper bound never falls below freeStart;
    // start 1800, length 400, free 0..1920 gives 1520.
    return std::clamp(start, freeStart, freeStart + freeLength - length);
}

} // namespace

QRect fitFrameToScreen(const QRect &stored, const QRect &available)
{
    if (available.contains(stored))
        return stored;
    const QSize size = stored.size().boundedTo(available.size());
    return {fitSpan(stored.x(), size.width(), available.x(), available.width()),
            fitSpan(stored.y(), size.height(), available.y(), available.height()), size.width(), size.height()};
}

void placeOnScreen(QWidget &window)
{
    const ComponentRecord &record = windowRecord();
    const QRect stored(record.left, record.top, record.width, record.height);
    QScreen *screen = QGuiApplication::screenAt(stored.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = fitFrameToScreen(stored, screen->availableGeometry());
    if (fitted == stored)
        return; // as stored, untouched
    // The frame keeps the stored room for its border and title bar.
    const QSize decoration = stored.size() - window.size();
    window.move(fitted.topLeft());
    window.resize(fitted.size() - decoration);
}

} // namespace lab3
