#pragma once

#include <QSvgRenderer>
#include <QWidget>

#include <functional>
#include <string>

namespace lab3 {

// The live timing diagram: the core's SVG of the recent run, drawn to the
// widget's width. The SVG is made only when a paint needs it after the run
// changed, so a burst of changes costs one drawing and an idle run none.
class DiagramView : public QWidget {
    Q_OBJECT

public:
    using Source = std::function<std::string()>;

    explicit DiagramView(Source source, QWidget *parent = nullptr);

    // The run changed: drawn anew at the next paint.
    void invalidate();
    // How many times the SVG was made, for the tests and the bench.
    int drawings() const { return drawings_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load();

    Source source_;
    QSvgRenderer renderer_;
    bool stale_ = true;
    int drawings_ = 0;
};

} // namespace lab3
