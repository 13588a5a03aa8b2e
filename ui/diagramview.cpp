#include "ui/diagramview.h"

#include <QPainter>

#include <algorithm>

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
    load();
}

void DiagramView::invalidate()
{
    stale_ = true;
    update();
}

void DiagramView::load()
{
    const std::string svg = source_();
    renderer_.load(QByteArray(svg.data(), qsizetype(svg.size())));
    stale_ = false;
    ++drawings_;
}

QSize DiagramView::sizeHint() const
{
    const QSizeF box = renderer_.viewBoxF().size();
    return box.isEmpty() ? QSize(kMinimumWidth, kMinimumWidth / 4) : box.toSize();
}

int DiagramView::heightForWidth(int width) const
{
    const QSizeF box = renderer_.viewBoxF().size();
    return box.isEmpty() ? width / 4 : qRound(width * box.height() / box.width());
}

void DiagramView::paintEvent(QPaintEvent *)
{
    if (stale_) {
        const QSizeF before = renderer_.viewBoxF().size();
        load();
        // More lanes (a speed lane once the speed changes): the window grows.
        if (renderer_.viewBoxF().size() != before)
            updateGeometry();
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QSizeF box = renderer_.viewBoxF().size();
    if (box.isEmpty())
        return;
    // Kept in proportion, at the top.
    const double scale = std::min(width() / box.width(), height() / box.height());
    renderer_.render(&painter, QRectF(0, 0, box.width() * scale, box.height() * scale));
}

} // namespace lab3
