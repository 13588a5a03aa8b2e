#pragma once

#include <QImage>
#include <QWidget>

namespace lab3 {

// One picture in its slot: drawn at its natural size from the slot's top-left,
// clipped to the slot. Where the image does not reach, whatever lies beneath
// shows through. Hiding it only marks its slot for repaint.
class PictureControl : public QWidget {
    Q_OBJECT

public:
    explicit PictureControl(const QImage &image, QWidget *parent = nullptr);

    const QImage &image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};

} // namespace lab3
