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
    : QLineEdit(parent), report_(report), field_(report, decimalSeparator())
{
    setMaxLength(std::numeric_limits<int>::max()); // the field sets no limit of its own
    setText(QString::fromStdString(field_.text()));
    field_.setOnBeep([] { QApplication::beep(); });
    field_.setWriteText([this](const std::string &text) { writeStep(text); });

    buttons_ = new SpinButtons(timers, std::move(report), this);
    buttons_->setOnPress([this] {
        // Entering through an arrow selects the whole text, as Tab does.
        if (!hasFocus()) {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        }
    });
    buttons_->setOnStep([this](SpinButtons::Arrow arrow) {
        field_.step(arrow == SpinButtons::Arrow::up ? StepDirection::Up : StepDirection::Down);
    });
    setTextMargins(0, 0, SpinButtons::kWidth, 0);
    placeButtons();

    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { field_.textEdited(text.toStdString()); });
}

void SpinEdit::writeStep(const std::string &text)
{
    // Replace through an edit, not setText(), so that undo keeps working.
    selectAll();
    insert(QString::fromStdString(text));
    selectAll();
}

void SpinEdit::setValueGuarded(std::int32_t value)
{
    runGuarded([&] { setValue(value); }, report_);
}

void SpinEdit::stepGuarded(StepDirection direction)
{
    field_.keyPress(direction == StepDirection::Up ? SpeedField::Key::up : SpeedField::Key::down, {}, false);
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    SpeedField::Key key = SpeedField::Key::other;
    switch (event->key()) {
    case Qt::Key_Up:
        key = SpeedField::Key::up;
        break;
    case Qt::Key_Down:
        key = SpeedField::Key::down;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = SpeedField::Key::enter;
        break;
    default:
        break;
    }
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const std::u32string typed = event->text().toStdU32String();
    // Steps and refusals end here: the arrows would otherwise scroll the window.
    if (field_.keyPress(key, typed, shortcut) != SpeedField::KeyOutcome::passOn) {
        event->accept();
        return;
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
