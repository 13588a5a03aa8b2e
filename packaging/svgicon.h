#pragma once

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace lab3 {

// The scalable icon at one square size, premultiplied ARGB, as every fixed
// size of it is drawn: the installed PNG and the window's own pixels.
inline QImage renderIcon(QSvgRenderer &renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

} // namespace lab3
