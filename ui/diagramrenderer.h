#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QSizeF>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lab3 {

// Draws SVG pictures into images on a thread of its own, so a diagram that
// takes milliseconds to draw never holds up the window's thread, where the
// countdowns fall due. Only the newest picture asked for is drawn: one asked
// for while another is being drawn replaces any still waiting. The thread
// starts with the first picture and, between pictures, sleeps until asked;
// it draws at the lowest share of the CPU.
class DiagramRenderer : public QObject {
    Q_OBJECT

public:
    explicit DiagramRenderer(QObject *parent = nullptr);
    ~DiagramRenderer() override;

    // Draws `svg` on white, in proportion and at the top of an image of
    // `size` device-independent pixels at `ratio` device pixels to one.
    void request(std::string svg, QSize size, qreal ratio);
    // A picture asked for is not handed over yet. For the window's thread.
    bool busy() const { return delivered_ != requested_; }

    // The picture drawn in full, and its SVG's own view box.
    static QImage draw(const std::string &svg, QSize size, qreal ratio, QSizeF *viewBox = nullptr);

signals:
    // The newest picture asked for is drawn, with its SVG's view box.
    void drawn(const QImage &image, QSizeF viewBox);

private:
    struct Job {
        std::string svg;
        QSize size;
        qreal ratio = 1;
        quint64 serial = 0;
    };

    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> waiting_;
    bool stopping_ = false;
    // Counted on the window's thread only.
    quint64 requested_ = 0;
    quint64 delivered_ = 0;
    std::thread thread_;
};

} // namespace lab3
