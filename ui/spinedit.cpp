#include "ui/spinedit.h"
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
#include <QStringDecoder>
#include <QStyle>

#include <algorithm>
#include <limits>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lab3 {

namespace {

constexpr int kThinBorder = 1; // the system's thin-border height

char32_t decimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? kFallbackDecimalSeparator : separator.toUcs4().value(0, kFallbackDecimalSeparator);
}

// UTF-8 as the box's text, a leading byte order mark kept: the toolkit's
// plain conversion drops it.
QString fromUtf8(std::string_view text)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

// Box positions count UTF-16 units, the whole text's offsets UTF-8 bytes.
std::size_t utf8Length(QStringView text)
{
    return std::size_t(text.toUtf8().size());
}

// glibc keeps freed blocks for reuse in its heap, where they stay resident;
// megabytes of a long text that is gone go back to the system.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int boxPosition(std::string_view text, std::size_t offset)
{
    return int(fromUtf8(text.substr(0, offset)).size());
}

} // namespace

SpinEdit::SpinEdit(CountdownService &timers, ErrorReport report, QWidget *parent)
    : QLineEdit(parent), report_(report), field_(report, decimalSeparator()), view_(field_.text())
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

    // The box reports a user's edit first as edited, then as changed; a text
    // set from outside is only changed, and replaces the whole text.
    connect(this, &QLineEdit::textEdited, this, [this] { userEdit_ = true; });
    connect(this, &QLineEdit::textChanged, this, &SpinEdit::boxEdited);
    connect(this, &QLineEdit::selectionChanged, this, [this] { wholeSelected_ = windowAllSelected(); });
    // Slid once the box has finished the edit or move that brought the caret there.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (view_.windowed() && !slidePending_) {
            slidePending_ = true;
            QMetaObject::invokeMethod(this, &SpinEdit::slideIfNeeded, Qt::QueuedConnection);
        }
    });
    pasteReader_ = new SelectionReader(this);
}

void SpinEdit::writeStep(const std::string &text)
{
    // Replace through an edit, not setText(), so that undo keeps working.
    selectAll();
    insert(QString::fromStdString(text));
    selectAll();
}

// The box's text after an edit. A short text is the whole text; in a long
// one the box edited its window, or, with the window all selected, replaced
// the whole text.
void SpinEdit::boxEdited(const QString &boxText)
{
    const bool userEdit = std::exchange(userEdit_, false);
    if (loading_)
        return;
    std::string edited = boxText.toStdString();
    if (!view_.windowed() && !LineView::isLong(edited)) {
        field_.textEdited(edited);
        return;
    }
    const std::size_t caretInBox = utf8Length(QStringView(boxText).left(cursorPosition()));
    bool changed = false;
    if (!view_.windowed() || wholeSelected_ || !userEdit) {
        // A long text that came in through the box itself (typed past the
        // limit, dropped by an internal move), or the whole text replaced.
        changed = load(std::move(edited), caretInBox);
    } else {
        // An edit in the window edits the field's text in place.
        const std::size_t caret = view_.windowStart() + caretInBox;
        changed = field_.editText(view_.windowStart(), view_.windowLength(), edited);
        view_.windowEdited(edited.size());
        if (!LineView::isLong(field_.text()))
            showWindow(caret); // short again: the box holds it whole
    }
    finishChange(changed);
}

// The change event, once the box shows the new text; once a long text is
// gone, its memory is given back.
void SpinEdit::finishChange(bool changed)
{
    if (changed)
        field_.textChanged();
    if (longTextLeft_) {
        longTextLeft_ = false;
        releaseFreedMemory();
    }
}

// Hands a whole text to the field and shows it in the box: itself when
// short, else a window of it. The box's undo history starts anew.
bool SpinEdit::load(std::string text, std::size_t caret)
{
    const bool changed = field_.takeText(std::move(text));
    showWindow(caret);
    return changed;
}

void SpinEdit::showWindow(std::size_t caret)
{
    const bool wasWindowed = view_.windowed();
    view_.centreOn(caret);
    longTextLeft_ = longTextLeft_ || (wasWindowed && !view_.windowed());
    const std::string_view window = view_.window();
    loading_ = true;
    setText(fromUtf8(window));
    setCursorPosition(boxPosition(window, std::min(caret, field_.text().size()) - view_.windowStart()));
    loading_ = false;
    beforeLong_.reset();
    wholeSelected_ = false;
}

void SpinEdit::slideIfNeeded()
{
    slidePending_ = false;
    if (!view_.windowed() || hasSelectedText())
        return;
    const std::size_t caret = caretInText();
    if (view_.nearHiddenPart(caret - view_.windowStart()))
        showWindow(caret);
}

std::size_t SpinEdit::caretInText() const
{
    const std::size_t start = view_.windowed() ? view_.windowStart() : 0;
    return start + utf8Length(QStringView(text()).left(cursorPosition()));
}

bool SpinEdit::windowAllSelected() const
{
    return view_.windowed() && selectionStart() == 0 && selectionLength() == text().size();
}

void SpinEdit::copyWholeText()
{
    QApplication::clipboard()->setText(fromUtf8(field_.text()));
}

// Undo in a long text: the box's own steps within the window, then the
// paste that made the text long. A step that would have to keep a long text
// (the one a whole replacement removed) is not kept.
void SpinEdit::undoInLongText()
{
    if (isUndoAvailable()) {
        undo();
        return;
    }
    if (!beforeLong_)
        return;
    const ShortState state = std::move(*beforeLong_);
    const bool changed = load(state.text.toStdString(), 0);
    if (state.selectionLength == 0)
        setCursorPosition(state.cursor);
    else if (state.cursor == state.selectionStart)
        setSelection(state.selectionStart + state.selectionLength, -state.selectionLength);
    else
        setSelection(state.selectionStart, state.selectionLength);
    finishChange(changed);
}

// Keys that must reach past a long text's window; whether it was one.
bool SpinEdit::keyInLongText(QKeyEvent *event)
{
    if (!view_.windowed())
        return false;
    if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfBlock)
        || event->matches(QKeySequence::MoveToStartOfDocument)) {
        showWindow(0);
        return true;
    }
    if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfBlock)
        || event->matches(QKeySequence::MoveToEndOfDocument)) {
        showWindow(field_.text().size());
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        undoInLongText();
        return true;
    }
    if (wholeSelected_ && (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))) {
        copyWholeText();
        if (event->matches(QKeySequence::Cut) && !isReadOnly())
            del(); // with the window all selected, removes the whole text
        return true;
    }
    return false;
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
    if (event->matches(QKeySequence::Paste)) {
        pasteWhenArrived(false);
        event->accept();
        return;
    }
    if (keyInLongText(event)) {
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
    // Before the next key, so that a held key goes on past the window's edge.
    slideIfNeeded();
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

// A short text goes in through the box, as its own paste would. A long one
// would stall the box: the whole text is made here, in the field's own text
// when that is long already, and shown through a window; the paste is one
// undo step when the text before it was short.
void SpinEdit::insertPasted(std::string pasted)
{
    if (!LineView::isLong(pasted)) {
        separateUndoStep();
        insert(fromUtf8(pasted));
        separateUndoStep();
        return;
    }
    const bool windowed = view_.windowed();
    const std::size_t start = windowed ? view_.windowStart() : 0;
    const QString box = this->text();
    std::size_t from = start + utf8Length(QStringView(box).left(cursorPosition()));
    std::size_t to = from;
    if (wholeSelected_) {
        from = 0;
        to = field_.text().size();
    } else if (hasSelectedText()) {
        from = start + utf8Length(QStringView(box).left(selectionStart()));
        to = start + utf8Length(QStringView(box).left(selectionEnd()));
    }
    const std::size_t caret = from + pasted.size();
    if (windowed && !wholeSelected_) {
        const bool changed = field_.editText(from, to - from, pasted);
        showWindow(caret);
        finishChange(changed);
        return;
    }
    // The pasted text is the bulk of the new one: it is kept, not copied, and
    // a short text before it is put around it.
    std::optional<ShortState> before;
    if (!windowed) {
        before = ShortState{box, cursorPosition(), selectionStart(), int(selectionLength())};
        const std::string old = box.toStdString();
        pasted.insert(0, old, 0, from).append(old, to);
    }
    const bool changed = load(std::move(pasted), caret);
    beforeLong_ = std::move(before);
    finishChange(changed);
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
    if (view_.windowed()) {
        if (QAction *undoAction = reroute("&Undo", [this] { undoInLongText(); }))
            undoAction->setEnabled(isUndoAvailable() || beforeLong_.has_value());
        if (wholeSelected_) {
            reroute("&Copy", [this] { copyWholeText(); });
            reroute("Cu&t", [this] {
                copyWholeText();
                del();
            });
        }
    }
    menu->popup(event->globalPos());
}

// A long text dropped from elsewhere goes in as a paste does.
void SpinEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!isReadOnly() && event->source() != this && data->hasText()) {
        std::string text = data->text().toStdString();
        if (view_.windowed() || LineView::isLong(text)) {
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            insertPasted(std::move(text));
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
