#include "ui/panel.h"

#include <QPainter>

namespace lab3 {

namespace {
constexpr int kBevel = 1;
}

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    // Labels on a panel fill their boxes with this role's colour.
    setBackgroundRole(QPalette::Button);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Panel::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    const QPalette &colours = palette();
    QPainter painter(this);
    painter.fillRect(QRect(kBevel, kBevel, w - 2 * kBevel, h - 2 * kBevel), colours.color(QPalette::Button));
    // Highlight: top row to W-2, left column to H-2. Shadow: the whole right
    // column and bottom row, so the top-right and bottom-left corners are shadow.
    painter.fillRect(QRect(0, 0, w - kBevel, kBevel), colours.color(QPalette::Light));
    painter.fillRect(QRect(0, 0, kBevel, h - kBevel), colours.color(QPalette::Light));
    painter.fillRect(QRect(w - kBevel, 0, kBevel, h), colours.color(QPalette::Dark));
    painter.fillRect(QRect(0, h - kBevel, w, kBevel), colours.color(QPalette::Dark));
}

} // namespace lab3
