/*
 * Draws the speed field's up and down arrows and passes left-button presses and releases, and
 * every move, to the form session as the arrow under the pointer. The session's arrow state
 * decides which half looks sunken. The widget stays a session listener for its whole life, so each
 * arrowsChanged repaints it.
 */
#include "ui/spinbuttons.h"

#include "form/formsession.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace lab3 {

namespace {
constexpr int kTriangleHalfWidth = 3; // the arrow glyph: 7 px wide, 4 px high
}

SpinButtons::SpinButtons(FormSession &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    session_.listeners().add(this);
}

SpinButtons::~SpinButtons() { session_.listeners().remove(this); }

bool SpinButtons::repeating() const { return session_.arrows().repeating(); }

void SpinButtons::arrowsChanged() { update(); }

QRect SpinButtons::arrowRect(Arrow arrow) const
{
    // Integer halving gives any odd pixel to the lower arrow: a height of 21 makes the upper 10 px
    // and the lower 11 px.
    const int upHeight = height() / 2;
    if (arrow == Arrow::up)
        return QRect(0, 0, width(), upHeight);
    return QRect(0, upHeight, width(), height() - upHeight);
}

SpinButtons::Arrow SpinButtons::arrowAt(QPoint pos) const
{
    if (arrowRect(Arrow::up).contains(pos))
        return Arrow::up;
    if (arrowRect(Arrow::down).contains(pos))
        return Arrow::down;
    // A point outside both halves, as when a held press drags off the widget, gives none; the
    // session still gets it.
    return Arrow::none;
}

void SpinButtons::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        session_.arrowPress(arrowAt(event->position().toPoint()));
    // Accepted for every button, so no press passes on to the edit box behind.
    event->accept();
}

// The second press of a double click is a press like any other.
void SpinButtons::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void SpinButtons::mouseMoveEvent(QMouseEvent *event) { session_.arrowMove(arrowAt(event->position().toPoint())); }

void SpinButtons::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        session_.arrowRelease(arrowAt(event->position().toPoint()));
}

void SpinButtons::paintArrow(QPainter &painter, Arrow arrow) const
{
    const QRect r = arrowRect(arrow);
    const bool sunken = session_.arrows().sunken(arrow);
    const QPalette &pal = palette();
    painter.fillRect(r, pal.color(QPalette::Button));
    // Light top and left edges with dark bottom and right look raised; a sunken arrow swaps them.
    painter.setPen(sunken ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    painter.setPen(sunken ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());

    // A sunken arrow's glyph moves one pixel down and right, as a pressed face does.
    const QPoint centre = r.center() + (sunken ? QPoint(1, 1) : QPoint(0, 0));
    const int dir = arrow == Arrow::up ? -1 : 1; // which way the tip points
    // Tip two rows toward dir, base one row back, spanning ±3 px.
    const QPolygon triangle({centre + QPoint(0, 2 * dir), centre + QPoint(-kTriangleHalfWidth, -dir),
                             centre + QPoint(kTriangleHalfWidth, -dir)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(pal.color(QPalette::ButtonText));
    painter.drawPolygon(triangle);
}

void SpinButtons::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArrow(painter, Arrow::up);
    paintArrow(painter, Arrow::down);
}

} // namespace lab3
