#include "ui/label.h"

#include "schematic/colours.h"
#include "ui/contrast.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace lab3 {

Label::Label(const QString &caption, QWidget *parent, const QFont *font) : QWidget(parent), caption_(caption)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    if (font)
        setFont(*font);
    fitToCaption();
}

QSize Label::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(caption_), metrics.height()};
}

void Label::fitToCaption()
{
    resize(sizeHint());
    fitted_ = true;
}

void Label::setText(const QString &caption)
{
    caption_ = caption;
    fitToCaption();
    update();
}

QColor Label::parentColour() const
{
    const QWidget *parent = parentWidget();
    return parent ? parent->palette().color(parent->backgroundRole()) : palette().color(backgroundRole());
}

QColor Label::textColour() const
{
    // The window's silver is fixed while the system's text colour follows the
    // theme: a dark theme's light text would vanish on it.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor silver(kSchematicColours.background);
    if (parentColour() != silver || contrastRatio(text, silver) >= kReadableContrast)
        return text;
    return QColor(kSchematicColours.black);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), parentColour());
    painter.setPen(textColour());
    // drawText at a point: one line, no mnemonic, no wrapping.
    painter.drawText(QPoint(0, fontMetrics().ascent()), caption_);
}

void Label::changeEvent(QEvent *event)
{
    // The constructor fits the caption once its font is set.
    if (event->type() == QEvent::FontChange && fitted_)
        fitToCaption();
    QWidget::changeEvent(event);
}

} // namespace lab3
