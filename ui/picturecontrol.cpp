#include "ui/picturecontrol.h"

#include <QPainter>

namespace lab3 {

PictureControl::PictureControl(const QImage &image, QWidget *parent)
    : QWidget(parent), image_(image)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

} // namespace lab3
