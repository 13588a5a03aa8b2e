#pragma once

#include <QWidget>

namespace lab3 {

// A block of the schematic: a one-pixel raised bevel round a face of the
// system's button colour. Never takes the focus, handles no event.
class Panel : public QWidget {
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lab3
