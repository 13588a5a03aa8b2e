#include "ui/spinedit.h"

#include "form/formsession.h"
#include "ui/formkeys.h"
#include "ui/selectionreader.h"
#include "ui/spinbuttons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStringDecoder>
#include <QStyle>

#include <algorithm>
#include <limits>
#include <utility>

namespace lab3 {

namespace {

constexpr int kThinBorder = 1; // the system's thin-border height

// UTF-8 as the box's text, a leading byte order mark kept: the toolkit's
// plain conversion drops it.
QString fromUtf8(std::string_view text)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

} // namespace

SpinEdit::SpinEdit(FormSession &session, QWidget *parent) : QLineEdit(parent), session_(session)
{
    setMaxLength(std::numeric_limits<int>::max()); // the field sets no limit of its own
    setText(fromUtf8(session_.fieldBox().boxText()));

    buttons_ = new SpinButtons(session_, this);
    setTextMargins(0, 0, SpinButtons::kWidth, 0);
    placeButtons();

    // The box reports a user's edit first as edited, then as changed; a text
    // set from outside is only changed, and replaces the whole text.
    connect(this, &QLineEdit::textEdited, this, [this] { userEdit_ = true; });
    connect(this, &QLineEdit::textChanged, this, &SpinEdit::boxChanged);
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        session_.fieldSelectionChanged(selectionStart() == 0 && selectionLength() == text().size());
    });
    // Told once the box has finished the edit or move that brought the caret there.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!slidePending_) {
            slidePending_ = true;
            QMetaObject::invokeMethod(this, &SpinEdit::slideWindow, Qt::QueuedConnection);
        }
    });
    pasteReader_ = new SelectionReader(this);
    session_.listeners().add(this);
}

SpinEdit::~SpinEdit() { session_.listeners().remove(this); }

void SpinEdit::setIncrement(std::int32_t increment) { session_.fieldSettings().increment = increment; }
void SpinEdit::setMinValue(std::int32_t minValue) { session_.fieldSettings().minValue = minValue; }
void SpinEdit::setMaxValue(std::int32_t maxValue) { session_.fieldSettings().maxValue = maxValue; }
std::int32_t SpinEdit::increment() const { return session_.field().settings().increment; }
std::int32_t SpinEdit::minValue() const { return session_.field().settings().minValue; }
std::int32_t SpinEdit::maxValue() const { return session_.field().settings().maxValue; }

std::int32_t SpinEdit::value() const { return session_.field().value(); }
const std::string &SpinEdit::fieldText() const { return session_.field().text(); }
void SpinEdit::setValue(std::int32_t value) { session_.setFieldValue(value); }
void SpinEdit::stepGuarded(StepDirection direction) { session_.stepField(direction); }

char32_t SpinEdit::systemDecimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? kFallbackDecimalSeparator : separator.toUcs4().value(0, kFallbackDecimalSeparator);
}

void SpinEdit::boxChanged(const QString &boxText)
{
    const bool userEdit = std::exchange(userEdit_, false);
    if (loading_)
        return;
    session_.fieldEdited(boxText.toStdString(), cursorPosition(), userEdit);
}

void SpinEdit::slideWindow()
{
    slidePending_ = false;
    session_.fieldCursorMoved(cursorPosition(), hasSelectedText());
}

BoxSelection SpinEdit::selection() const
{
    const int cursor = cursorPosition();
    if (!hasSelectedText())
        return {cursor, cursor, 0};
    return {cursor, selectionStart(), int(selectionLength())};
}

void SpinEdit::fieldTextShown(std::string_view text, FieldWrite how)
{
    const QScopedValueRollback<bool> loading(loading_, true);
    if (how == FieldWrite::replace) {
        setText(fromUtf8(text));
        return;
    }
    // Through an edit, not setText(), so that undo keeps working.
    selectAll();
    insert(fromUtf8(text));
}

void SpinEdit::fieldSelected(int anchor, int position)
{
    if (anchor == position)
        setCursorPosition(position);
    else
        setSelection(anchor, position - anchor);
}

void SpinEdit::fieldChanged()
{
    if (onChange_)
        onChange_();
}

void SpinEdit::clipboardWritten(std::string_view text) { QApplication::clipboard()->setText(fromUtf8(text)); }

void SpinEdit::focusChanged(Control control, FocusReason reason)
{
    if (control == Control::speed)
        setFocus(qtFocusReason(reason));
}

void SpinEdit::beep()
{
    if (beep_)
        beep_();
    else
        QApplication::beep();
}

void SpinEdit::focusInEvent(QFocusEvent *event)
{
    session_.focusTaken(Control::speed);
    QLineEdit::focusInEvent(event);
}

// Told before the next control, if any, takes it.
void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    session_.focusTaken(Control::none);
    QLineEdit::focusOutEvent(event);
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
    if (event->matches(QKeySequence::Paste)) {
        pasteWhenArrived(false);
        event->accept();
        return;
    }
    // The key came to the box, so the form's focus is here.
    session_.focusTaken(Control::speed);
    KeyPress press = keyPressOf(*event);
    press.boxCanUndo = isUndoAvailable();
    if (session_.key(press) == KeyOutcome::handled) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Before the next key, so that a held key goes on past the window's edge.
    slideWindow();
}

// A menu action that has a key: the form's first, as the key is; false
// leaves it to the box.
bool SpinEdit::menuKey(Key key)
{
    session_.focusTaken(Control::speed);
    KeyPress press;
    press.key = key;
    press.boxCanUndo = isUndoAvailable();
    return session_.key(press) == KeyOutcome::handled;
}

void SpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton
        && (pasteReader_->available() || QApplication::clipboard()->supportsSelection())) {
        deselect();
        pasteWhenArrived(true);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SpinEdit::pasteWhenArrived(bool fromSelection)
{
    // Elsewhere than on X11 the toolkit's clipboard answers at once.
    if (!pasteReader_->available()) {
        const auto mode = fromSelection ? QClipboard::Selection : QClipboard::Clipboard;
        pasteArrived(QApplication::clipboard()->text(mode).toStdString());
        return;
    }
    using Source = SelectionReader::Source;
    pasteReader_->request(fromSelection ? Source::Selection : Source::Clipboard,
                          [this](std::string text) { pasteArrived(std::move(text)); });
    // An owner that never answers gives no paste; the held keys go in then.
    if (!pasteReader_->waiting())
        pasteArrived(std::string());
}

// As the text box's own paste: an empty text only replaces a selection, and
// the paste is an undo step of its own. An empty string is also what a
// paste that never arrived delivers.
void SpinEdit::pasteArrived(std::string text)
{
    if (!isReadOnly() && (!text.empty() || hasSelectedText()))
        insertPasted(std::move(text));
    auto keys = std::move(keysAfterPaste_);
    keysAfterPaste_.clear();
    for (auto &key : keys) {
        if (pasteReader_->waiting())
            keysAfterPaste_.push_back(std::move(key)); // a held Ctrl+V asked again
        else
            keyPressEvent(key.get());
    }
}

// The form takes a long text, which would stall the box; a short one goes in
// through the box, as its own paste would, and the form sees the edit.
void SpinEdit::insertPasted(std::string text)
{
    if (session_.fieldPaste(std::move(text), selection()))
        return;
    // Not taken: the text is still here.
    separateUndoStep();
    insert(fromUtf8(text));
    separateUndoStep();
}

void SpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The toolkit's own action for a label, found by its translated text.
    const auto reroute = [this, menu](const char *label, auto handler) {
        const QString text = QLineEdit::tr(label);
        for (QAction *action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == text) {
                disconnect(action, &QAction::triggered, this, nullptr);
                connect(action, &QAction::triggered, this, handler);
                return action;
            }
        }
        return static_cast<QAction *>(nullptr);
    };
    // The menu's Paste takes the same way as the keys: a stuck owner does not
    // stall the window, and a long text is shown through a window.
    reroute("&Paste", [this] { pasteWhenArrived(false); });
    // Undo, Copy and Cut ask the form first, as their keys do: in a long text
    // they may reach past the window.
    if (QAction *undoAction = reroute("&Undo", [this] {
            if (!menuKey(Key::undo))
                undo();
        }))
        undoAction->setEnabled(isUndoAvailable() || session_.fieldBox().undoesLongPaste());
    reroute("&Copy", [this] {
        if (!menuKey(Key::copy))
            copy();
    });
    reroute("Cu&t", [this] {
        if (!menuKey(Key::cut))
            cut();
    });
    menu->popup(event->globalPos());
}

// A text dropped from elsewhere goes in as a paste does when the form takes
// it; the box drops the rest itself.
void SpinEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!isReadOnly() && event->source() != this && data->hasText()) {
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        if (session_.fieldPaste(data->text().toStdString(), selection())) {
            event->acceptProposedAction();
            return;
        }
    }
    QLineEdit::dropEvent(event);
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
