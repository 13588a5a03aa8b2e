#pragma once

#include "ui/diagramrenderer.h"

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <string>

namespace lab3 {

// The live timing diagram: the core's SVG of the recent run, drawn to the
// widget's width. The SVG is made only when a paint needs it after the run
// changed, so a burst of changes costs one drawing and an idle run none; it
// is drawn on the renderer's own thread, and the widget shows the last one
// drawn until the next is ready.
class DiagramView : public QWidget {
    Q_OBJECT

public:
    using Source = std::function<std::string()>;

    explicit DiagramView(Source source, QWidget *parent = nullptr);

    // The run changed: drawn anew at the next paint.
    void invalidate();
    // How many times the SVG was made, for the tests and the bench.
    int drawings() const { return drawings_; }
    // What is shown is the newest drawing of the run as it was last made.
    bool settled() const { return !stale_ && !renderer_.busy(); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // A new drawing is shown.
    void drawn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestDrawing();
    void take(const QImage &image, QSizeF viewBox);

    Source source_;
    DiagramRenderer renderer_;
    QImage image_;
    QSizeF viewBox_;
    bool stale_ = true;
    int drawings_ = 0;
};

} // namespace lab3
