#include "ui/diagramview.h"

#include <QPainter>

namespace lab3 {

namespace {

// The diagram's own width in its units: wider windows scale it up.
constexpr int kMinimumWidth = 480;

} // namespace

DiagramView::DiagramView(Source source, QWidget *parent) : QWidget(parent), source_(std::move(source))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumWidth(kMinimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(&renderer_, &DiagramRenderer::drawn, this, &DiagramView::take);
    // The first drawing here, on this thread: the window's size follows
    // the diagram's proportions before it is first shown.
    const std::string svg = source_();
    ++drawings_;
    image_ = DiagramRenderer::draw(svg, QSize(), 1, &viewBox_);
    stale_ = false;
}

void DiagramView::invalidate()
{
    stale_ = true;
    update();
}

void DiagramView::requestDrawing()
{
    stale_ = false;
    ++drawings_;
    renderer_.request(source_(), size(), devicePixelRatioF());
}

void DiagramView::take(const QImage &image, QSizeF viewBox)
{
    image_ = image;
    // More lanes (a speed lane once the speed changes): the window grows.
    if (viewBox != viewBox_) {
        viewBox_ = viewBox;
        updateGeometry();
    }
    update();
    emit drawn();
}

QSize DiagramView::sizeHint() const
{
    return viewBox_.isEmpty() ? QSize(kMinimumWidth, kMinimumWidth / 4) : viewBox_.toSize();
}

int DiagramView::heightForWidth(int width) const
{
    return viewBox_.isEmpty() ? width / 4 : qRound(width * viewBox_.height() / viewBox_.width());
}

void DiagramView::resizeEvent(QResizeEvent *)
{
    stale_ = true;
}

void DiagramView::paintEvent(QPaintEvent *)
{
    if (stale_)
        requestDrawing();
    // The last drawing until the new one is ready; white where it has none.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPointF(0, 0), image_);
}

} // namespace lab3
