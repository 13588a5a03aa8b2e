/*
 * Builds the window icon from the prebuilt pixel tables, one pixmap per size, so QIcon picks among
 * the sizes itself.
 */
#include "app/windowicon.h"

#include <QImage>
#include <QPixmap>

namespace lab3 {

QIcon windowIcon()
{
    QIcon icon;
    for (const IconPixels &size : windowIconPixels()) {
        const QImage image(reinterpret_cast<const uchar *>(size.pixels), size.size, size.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace lab3
