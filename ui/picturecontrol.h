#pragma once

#include "schematic/pixelbuffer.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace lab3 {

// One picture in its slot: drawn at its natural size from the slot's top-left,
// clipped to the slot. Where the image does not reach, whatever lies beneath
// shows through. A hidden picture paints nothing.
//
// Showing and hiding only flips a flag and marks the slot for repaint; the
// widget itself stays mapped. QWidget::setVisible() would make Qt ask the
// windowing system for the pointer position on every change while the pointer
// is over the window (synthetic enter/leave), a blocking round trip per
// picture that delays the next half by up to tens of milliseconds.
class PictureControl : public QWidget {
    Q_OBJECT

public:
    // Asked at each paint whether the picture shows; the model that answers
    // is the one place its visibility is kept.
    using Visibility = std::function<bool()>;

    PictureControl(PixelBuffer pixels, Visibility visible, QWidget *parent = nullptr);

    const QImage &image() const { return image_; }

    bool isShown() const { return visible_(); }
    // Told after the model changed the picture's visibility.
    void visibilityChanged(bool shown);

signals:
    // After each real change, before any repaint.
    void shownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PixelBuffer pixels_;
    QImage image_; // reads pixels_
    Visibility visible_;
};

} // namespace lab3
