#include "ui/spinedit.h"
#include "ui/spinbuttons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace lab3 {

namespace {

constexpr int kThinBorder = 1; // the system's thin-border height

char32_t decimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? kFallbackDecimalSeparator : separator.toUcs4().value(0, kFallbackDecimalSeparator);
}

} // namespace

SpinEdit::SpinEdit(CountdownService &timers, ErrorReport report, QWidget *parent)
    : QLineEdit(parent), report_(std::move(report)), beep_([] { QApplication::beep(); })
{
    setMaxLength(std::numeric_limits<int>::max()); // the field sets no limit of its own
    setText(QString::fromStdString(formatSpeed(SpeedFieldSettings::kInitialValue)));

    buttons_ = new SpinButtons(timers, report_, this);
    buttons_->setOnPress([this] {
        // Entering through an arrow selects the whole text, as Tab does.
        if (!hasFocus()) {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        }
    });
    buttons_->setOnStep([this](SpinButtons::Arrow arrow) {
        step(arrow == SpinButtons::Arrow::up ? StepDirection::Up : StepDirection::Down);
    });
    setTextMargins(0, 0, SpinButtons::kWidth, 0);
    placeButtons();

    connect(this, &QLineEdit::textChanged, this, &SpinEdit::textWasChanged);
}

std::int32_t SpinEdit::value() const { return readValue(text().toStdString(), settings_); }

void SpinEdit::setValue(std::int32_t value)
{
    const QString newText = QString::fromStdString(formatSpeed(boundCheck(value, settings_)));
    if (newText == text())
        return;
    // Replace through an edit, not setText(), so that undo keeps working.
    stepping_ = true;
    selectAll();
    insert(newText);
    stepping_ = false;
    selectAll();
    fireChange();
}

void SpinEdit::setValueGuarded(std::int32_t value)
{
    runGuarded([&] { setValue(value); }, report_);
}

void SpinEdit::stepGuarded(StepDirection direction)
{
    runGuarded([&] { step(direction); }, report_);
}

void SpinEdit::step(StepDirection direction) { setValue(stepValue(text().toStdString(), direction, settings_)); }

void SpinEdit::fireChange()
{
    if (onChange_)
        onChange_();
}

void SpinEdit::textWasChanged()
{
    if (!stepping_)
        runGuarded([this] { fireChange(); }, report_);
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const auto direction = event->key() == Qt::Key_Up ? StepDirection::Up : StepDirection::Down;
        stepGuarded(direction);
        // The text box itself has no use for them; keep them from scrolling the window.
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        beep_();
        event->accept();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        for (char32_t ch : typed.toUcs4()) {
            if (!acceptsTypedChar(ch, decimalSeparator())) {
                beep_();
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

int SpinEdit::heightForFont(const QFont &font)
{
    const int lineHeight = QFontMetrics(font).height();
    const int systemLineHeight = QFontMetrics(QApplication::font()).height();
    const int asStored = lineHeight + 8 * kThinBorder;
    const int minimum = 4 * kThinBorder + lineHeight + std::min(lineHeight, systemLineHeight) / 4 + 2;
    return std::max(asStored, minimum);
}

void SpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeButtons();
}

void SpinEdit::placeButtons()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    buttons_->setGeometry(width() - frame - SpinButtons::kWidth, frame, SpinButtons::kWidth, height() - 2 * frame);
}

} // namespace lab3
