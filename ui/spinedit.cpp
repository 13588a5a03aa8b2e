#include "ui/spinedit.h"
#include "ui/selectionreader.h"
#include "ui/spinbuttons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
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
    pasteReader_ = new SelectionReader(this);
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
    // Keys typed while a paste is on its way land after it, as they would
    // after the text box's own paste.
    if (pasteReader_->waiting()) {
        keysAfterPaste_.emplace_back(event->clone());
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && pasteReader_->available()) {
        pasteWhenArrived(false);
        event->accept();
        return;
    }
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

void SpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && pasteReader_->available()) {
        deselect();
        pasteWhenArrived(true);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SpinEdit::pasteWhenArrived(bool fromSelection)
{
    using Source = SelectionReader::Source;
    pasteReader_->request(fromSelection ? Source::Selection : Source::Clipboard,
                          [this](const QString &text) { pasteArrived(text); });
    // An owner that never answers gives no paste; the held keys go in then.
    if (!pasteReader_->waiting())
        pasteArrived(QString());
}

// As the text box's own paste: an empty text only replaces a selection, and
// the paste is an undo step of its own. An empty string is also what a
// paste that never arrived delivers.
void SpinEdit::pasteArrived(const QString &text)
{
    if (!isReadOnly() && (!text.isEmpty() || hasSelectedText())) {
        separateUndoStep();
        insert(text);
        separateUndoStep();
    }
    auto keys = std::move(keysAfterPaste_);
    keysAfterPaste_.clear();
    for (auto &key : keys) {
        if (pasteReader_->waiting())
            keysAfterPaste_.push_back(std::move(key)); // a held Ctrl+V asked again
        else
            keyPressEvent(key.get());
    }
}

// The text box closes an undo step whenever the cursor moves; a move there
// and back, with the selection put back as it was, does only that.
void SpinEdit::separateUndoStep()
{
    const int length = int(text().size());
    if (length == 0)
        return;
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int selected = int(selectedText().size());
    setCursorPosition(cursor > 0 ? cursor - 1 : 1);
    if (selected == 0)
        setCursorPosition(cursor);
    else if (cursor == start)
        setSelection(start + selected, -selected);
    else
        setSelection(start, selected);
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
