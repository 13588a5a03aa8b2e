#include "ui/diagramrenderer.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace lab3 {

namespace {
constexpr int kDrawingNice = 19;
}

DiagramRenderer::DiagramRenderer(QObject *parent) : QObject(parent) {}

DiagramRenderer::~DiagramRenderer()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void DiagramRenderer::request(std::string svg, QSize size, qreal ratio)
{
    {
        const std::lock_guard lock(mutex_);
        waiting_ = Job{std::move(svg), size, ratio, ++requested_};
        if (!thread_.joinable())
            thread_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

QImage DiagramRenderer::draw(const std::string &svg, QSize size, qreal ratio, QSizeF *viewBox)
{
    QSvgRenderer renderer(QByteArray(svg.data(), qsizetype(svg.size())));
    const QSizeF box = renderer.viewBoxF().size();
    if (viewBox)
        *viewBox = box;
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    if (box.isEmpty() || size.isEmpty())
        return image;
    QPainter painter(&image);
    const double scale = std::min(size.width() / box.width(), size.height() / box.height());
    renderer.render(&painter, QRectF(0, 0, box.width() * scale, box.height() * scale));
    return image;
}

void DiagramRenderer::work()
{
    // The lowest share of the CPU: the window's thread, where the countdowns
    // fall due, takes a CPU from a drawing as soon as it wakes; unlike the
    // idle policy, a busy machine still lets the diagram follow.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDrawingNice);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
        if (stopping_)
            return;
        const Job job = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        QSizeF box;
        const QImage image = draw(job.svg, job.size, job.ratio, &box);
        lock.lock();
        // Handed over only when nothing newer waits: that one follows.
        if (!waiting_) {
            const quint64 serial = job.serial;
            QMetaObject::invokeMethod(
                this,
                [this, image, box, serial] {
                    delivered_ = serial;
                    emit drawn(image, box);
                },
                Qt::QueuedConnection);
        }
    }
}

} // namespace lab3
