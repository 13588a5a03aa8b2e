#pragma once

#include <QString>
#include <QWidget>

namespace lab3 {

// One line of text, left-aligned, no mnemonics. Opaque in its parent's colour;
// its box is always the caption's extent in its font, from its top-left.
class Label : public QWidget {
    Q_OBJECT

public:
    // In `font` when one is given, else in its parent's; either way the
    // caption is laid out once.
    explicit Label(const QString &caption, QWidget *parent = nullptr, const QFont *font = nullptr);

    QString text() const { return caption_; }
    // A new caption, the box fitted to it.
    void setText(const QString &caption);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitToCaption();
    QColor parentColour() const;
    // The system's text colour, or black where that would not read on silver.
    QColor textColour() const;

    QString caption_;
    bool fitted_ = false;
};

} // namespace lab3
