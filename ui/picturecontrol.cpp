#include "ui/picturecontrol.h"

#include "ui/schematicqt.h"

#include <QPainter>

#include <utility>

namespace lab3 {

PictureControl::PictureControl(PixelBuffer pixels, Visibility visible, QWidget *parent)
    : QWidget(parent), pixels_(std::move(pixels)), image_(imageOf(pixels_)), visible_(std::move(visible))
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::visibilityChanged(bool shown)
{
    update(); // painted when the event loop is idle, with the rest of the handler's changes
    emit shownChanged(shown);
}

void PictureControl::paintEvent(QPaintEvent *)
{
    if (!isShown())
        return; // the parent's background and any picture beneath show through
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

} // namespace lab3
