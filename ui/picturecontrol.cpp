#include "ui/picturecontrol.h"

#include "ui/schematicqt.h"

#include <QPainter>

#include <utility>

namespace lab3 {

PictureControl::PictureControl(PixelBuffer pixels, QWidget *parent)
    : QWidget(parent), pixels_(std::move(pixels)), image_(imageOf(pixels_))
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    update(); // painted when the event loop is idle, with the rest of the handler's changes
    emit shownChanged(shown);
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (!shown_)
        return; // the parent's background and any picture beneath show through
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

} // namespace lab3
