/*
 * Tests the speed field, SpinEdit, covering its typing filter, steps by keys and arrows, and arrow
 * auto-repeat on a virtual clock. It also covers pastes far longer than the box, which shows only
 * a window of the text around the caret, along with undo, cut, copy and error reports. The fixture
 * places the field in a bare window next to a line edit that can take the focus away, and records
 * every beep, every change event with the value it saw, and every report. Many tests loop over
 * rows read from the shared cases file. The last two tests use the whole form's fixtures instead.
 */
#include "formfixture.h"
#include "form/formsession.h"
#include "sim/timer.h"
#include "sim/virtualclock.h"
#include "ui/spinbuttons.h"
#include "ui/spinedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lab3;

namespace {

// The speed field's cases shared with the browser page's tests.
QJsonObject sharedCases()
{
    // If the file cannot be opened, the failure is recorded and the empty read parses to an empty
    // object, so every loop over its rows runs zero times.
    QFile file(QStringLiteral(LAB3_SPEEDFIELD_CASES));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << LAB3_SPEEDFIELD_CASES;
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A browser key name (KeyboardEvent.key) pressed on the field.
void pressKey(QWidget *field, const QString &key)
{
    // Single characters are sent as their Latin-1 key. Any other unknown name fails the test
    // rather than pressing nothing. "Enter" is the main Return key; the keypad's Enter is tried
    // separately.
    if (key == "ArrowUp")
        QTest::keyClick(field, Qt::Key_Up);
    else if (key == "ArrowDown")
        QTest::keyClick(field, Qt::Key_Down);
    else if (key == "Enter")
        QTest::keyClick(field, Qt::Key_Return);
    else if (key.size() == 1)
        QTest::keyClick(field, key.at(0).toLatin1());
    else
        ADD_FAILURE() << "no such key in the cases: " << key.toStdString();
}

// Converts a JSON array of expected change values for comparison with the changes vector. A value
// that is not a number reads as 0, and a non-array gives an empty vector.
std::vector<std::int32_t> numbers(const QJsonValue &array)
{
    std::vector<std::int32_t> out;
    for (const QJsonValue &v : array.toArray())
        out.push_back(v.toInt());
    return out;
}

// The form's error reports, collected where the window would box them.
struct ReportCollector : FormListener {
    // Registers on construction and unregisters on destruction, so it must not outlive the
    // session. As a fixture member declared after the session, it is destroyed first.
    ReportCollector(FormSession &session, std::vector<std::string> &reports) : session(session), reports(reports)
    {
        session.listeners().add(this);
    }
    ~ReportCollector() override { session.listeners().remove(this); }
    void errorReported(const std::string &message) override { reports.push_back(message); }

    FormSession &session;
    std::vector<std::string> &reports;
};

// The field as the window makes it, on a virtual clock, with its beep and
// change events recorded.
struct SpinEditFixture : ::testing::Test {
    // Declaration order is initialisation order: reports must exist before the clock's callback,
    // the clock before the session, and both before the collector.
    std::vector<std::string> reports;
    // The clock's own messages land in the same vector as the session's error reports.
    VirtualClock clock{[this](const std::string &m) { reports.push_back(m); }};
    FormSession session{clock, SpinEdit::systemDecimalSeparator()};
    ReportCollector collector{session, reports};
    QWidget window;
    // Owned by the window as its parent, so it is deleted with the window.
    SpinEdit *field = nullptr;
    QWidget *other = nullptr; // somewhere else to put the focus
    int beeps = 0;
    std::vector<std::int32_t> changes; // value() as each change event saw it
    // Runs after each change is recorded, so a hook that throws still leaves its value in changes.
    std::function<void()> onChangeExtra;

    void SetUp() override
    {
        field = new SpinEdit(session, &window);
        // An increment of 20 makes each step plus or minus 20. The tests step past 0 freely, so
        // bounds of 0 and 0 clamp nothing here.
        field->setGeometry(10, 10, 65, 22);
        field->setIncrement(20);
        field->setMinValue(0);
        field->setMaxValue(0);
        // The value goes in before the change handler is bound, so the start makes no change
        // event.
        field->setValue(400);
        field->setBeep([this] { ++beeps; });
        field->setOnChange([this] {
            changes.push_back(field->value());
            if (onChangeExtra)
                onChangeExtra();
        });
        // Focus starts on the line edit, so the field is unfocused until a test gives it focus;
        // the arrow test checks this.
        other = new QLineEdit(&window);
        other->setGeometry(100, 10, 50, 22);
        window.resize(200, 60);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        // Lets the show and the activation take effect before the test begins.
        QApplication::processEvents();
    }

    // A quarter of the way down the arrow pair is the up arrow, and three quarters down is the
    // down arrow. For a 16 by 22 pair these points are (8, 5) and (8, 16). Both are mapped into
    // window coordinates so that mouse() can map them back.
    QPoint upArrow() const
    {
        SpinButtons *b = field->buttons();
        return b->mapTo(&window, QPoint(b->width() / 2, b->height() / 4));
    }
    QPoint downArrow() const
    {
        SpinButtons *b = field->buttons();
        return b->mapTo(&window, QPoint(b->width() / 2, b->height() * 3 / 4));
    }

    // Mouse events straight to the arrow pair, in the window's coordinates.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        SpinButtons *b = field->buttons();
        const QPointF local = b->mapFrom(&window, at);
        // A release holds no button. A move reports no button of its own but still holds the
        // pressed one, which is what a drag looks like.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, local, b->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        // The event is sent straight to the pair with no hit testing, so a point outside it, such
        // as (0, 0), arrives as a move off the arrows.
        QApplication::sendEvent(b, &event);
    }
    void click(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    void typeInto(const QString &text) { QTest::keyClicks(field, text); }
    void paste(const std::string &clip)
    {
        // Goes through the clipboard and Ctrl+V, so the field's own paste path runs instead of
        // setText.
        QApplication::clipboard()->setText(QString::fromStdString(clip));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    void press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(field, key);
    }
    // Long texts compared without printing megabytes.
    void expectText(const std::string &expected)
    {
        // fieldText is the whole text, while text() is only the windowed box. EXPECT_TRUE avoids
        // printing megabytes; a failure shows the sizes and the last 12 bytes, or the whole text
        // if it is shorter.
        const std::string &seen = field->fieldText();
        EXPECT_TRUE(seen == expected) << "text of " << seen.size() << " bytes ending "
                                      << seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 12))
                                      << ", expected " << expected.size() << " bytes";
    }
    // The box never holds more than a window around the caret.
    void expectWindowed()
    {
        // The box text never exceeds twice LineView::kReach UTF-8 bytes, whatever the length of
        // the whole text.
        EXPECT_LE(std::size_t(field->text().toUtf8().size()), 2 * LineView::kReach);
    }
};

// Far above the window's size: ten megabytes, as pasted by a user.
constexpr std::size_t kHuge = 10'000'000;
// Ten million leading zeros followed by 300; leading zeros are free, so this reads as 300.
const std::string kZerosThen300 = std::string(kHuge, '0') + "300";

} // namespace

TEST_F(SpinEditFixture, StartsAt400WithoutAChangeEvent)
{
    EXPECT_EQ(field->text(), "400");
    EXPECT_EQ(field->value(), 400);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SpinEditFixture, TypingOverTheSelectionGivesOneChangePerCharacter)
{
    // Each row gives a start text, the characters typed, the expected text and the values of the
    // expected changes.
    for (const QJsonValue &value : sharedCases()["typing"].toArray()) {
        const QJsonObject row = value.toObject();
        SCOPED_TRACE(row["type"].toString().toStdString());
        field->setText(row["start"].toString());
        other->setFocus();
        changes.clear();
        // Changes are cleared before the Tab focus, so selecting the whole text on entry adds
        // none. The first typed character then replaces the whole start text.
        field->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(field->selectedText(), row["start"].toString()); // entering by Tab selects all
        typeInto(row["type"].toString());
        EXPECT_EQ(field->text(), row["after"].toString());
        EXPECT_EQ(changes, numbers(row["changes"]));
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(SpinEditFixture, TypingFilterRefusesWithABeep)
{
    const QJsonObject keys = sharedCases()["keys"].toObject();
    field->setText(keys["start"].toString());
    field->setFocus(Qt::MouseFocusReason);
    field->setCursorPosition(field->text().size());
    // With the caret at the end, an accepted key appends itself and makes exactly one change with
    // no beep. A refused key leaves the text alone and beeps once with no change.
    for (const QJsonValue &value : keys["presses"].toArray()) {
        const QJsonObject press = value.toObject();
        const QString key = press["key"].toString();
        SCOPED_TRACE(key.toStdString());
        const QString before = field->text();
        const int beepsBefore = beeps;
        const auto changesBefore = changes.size();
        pressKey(field, key);
        if (press["accepted"].toBool()) {
            EXPECT_EQ(field->text(), before + key);
            EXPECT_EQ(beeps, beepsBefore);
            EXPECT_EQ(changes.size(), changesBefore + 1);
        } else {
            EXPECT_EQ(field->text(), before);
            EXPECT_EQ(beeps, beepsBefore + 1);
            EXPECT_EQ(changes.size(), changesBefore);
        }
    }
    // The numeric keypad's Enter is refused as the main one is.
    const int beepsBefore = beeps;
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(beeps, beepsBefore + 1);
    EXPECT_EQ(field->text(), keys["after"].toString());
    // The last recorded change is the value after the last accepted press.
    EXPECT_EQ(changes.back(), keys["lastChange"].toInt());
}

TEST_F(SpinEditFixture, BackspaceDeleteAndUndoAreChanges)
{
    field->setFocus(Qt::MouseFocusReason);
    // With the caret at 3, the end of "400", Backspace gives "40". Delete at 0 then removes the 4,
    // leaving "0", and undo brings back "40". That is three changes: 40, 0 and 40.
    field->setCursorPosition(3);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "40");
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "0");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "40");
    EXPECT_EQ(changes, (std::vector<std::int32_t>{40, 0, 40}));
}

TEST_F(SpinEditFixture, StepsByKeys)
{
    // "$190" is hexadecimal for 400, as the paste test also shows, so one step up gives 420.
    QJsonArray rows = sharedCases()["steps"].toArray();
    // Only pasting puts a hexadecimal text into the field.
    rows.append(QJsonObject{{"text", "$190"}, {"key", "ArrowUp"}, {"after", "420"}});
    field->setFocus(Qt::MouseFocusReason);
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        SCOPED_TRACE(row["text"].toString().toStdString() + " " + row["key"].toString().toStdString());
        field->setText(row["text"].toString());
        changes.clear();
        pressKey(field, row["key"].toString());
        EXPECT_EQ(field->text(), row["after"].toString());
        // Exactly one change per step, and it saw the final value.
        EXPECT_EQ(changes, std::vector<std::int32_t>{field->value()});
    }
}

TEST_F(SpinEditFixture, HoldingAnArrowForSharedTimes)
{
    for (const QJsonValue &value : sharedCases()["holds"].toArray()) {
        const QJsonObject row = value.toObject();
        SCOPED_TRACE(row["arrow"].toString().toStdString() + " " + std::to_string(row["ms"].toInt()));
        // The clock is never rewound between rows, so each hold is measured from its own press
        // time.
        field->setValue(400);
        changes.clear();
        const QPoint at = row["arrow"].toString() == "up" ? upArrow() : downArrow();
        const auto pressedAt = clock.now();
        mouse(QEvent::MouseButtonPress, at);
        clock.advanceTo(pressedAt + static_cast<VirtualClock::Millis>(row["ms"].toInt()));
        mouse(QEvent::MouseButtonRelease, at);
        EXPECT_EQ(field->text(), row["after"].toString());
        EXPECT_EQ(changes.size(), static_cast<std::size_t>(row["changes"].toInt()));
    }
}

TEST_F(SpinEditFixture, AutoRepeatedKeyStepsEachTime)
{
    field->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the second and third presses as auto-repeats. Each still steps:
        // 420, 440, then 460.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(field->text(), "460");
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(SpinEditFixture, AStepThatWritesTheSameTextMakesNoChange)
{
    field->setMinValue(0);
    // With a maximum of 400, a step up is clamped back to 400. The text is then unchanged, so no
    // change event fires.
    field->setMaxValue(400);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), "400");
    EXPECT_TRUE(changes.empty());
}

TEST_F(SpinEditFixture, StepKeepsUndoWorking)
{
    field->setFocus(Qt::MouseFocusReason);
    // Undo after the step brings back the exact "0400", leading zero included. The step therefore
    // goes through the undo history rather than rewriting the text around it.
    field->setText("0400");
    changes.clear();
    QTest::keyClick(field, Qt::Key_Up);
    ASSERT_EQ(field->text(), "420");
    field->undo();
    EXPECT_EQ(field->text(), "0400");
}

TEST_F(SpinEditFixture, ClickOnAnArrowFocusesSelectsAndStepsOnRelease)
{
    ASSERT_FALSE(field->hasFocus());
    mouse(QEvent::MouseButtonPress, upArrow());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), "400");
    EXPECT_TRUE(changes.empty()); // nothing until the release
    mouse(QEvent::MouseButtonRelease, upArrow());
    EXPECT_EQ(field->text(), "420");
    EXPECT_EQ(changes, std::vector<std::int32_t>{420});
    click(downArrow());
    // Two steps down from 420 give 400 and then 380.
    click(downArrow());
    EXPECT_EQ(field->text(), "380");
}

TEST_F(SpinEditFixture, ReleaseAwayFromThePressedArrowMakesNoStep)
{
    mouse(QEvent::MouseButtonPress, upArrow());
    // The press was on the up arrow, but the release lands on the down arrow, so neither arrow
    // steps.
    mouse(QEvent::MouseMove, downArrow());
    mouse(QEvent::MouseButtonRelease, downArrow());
    EXPECT_EQ(field->text(), "400");
    EXPECT_TRUE(changes.empty());
}

TEST_F(SpinEditFixture, OtherButtonsAndTheWheelDoNothing)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        mouse(QEvent::MouseButtonPress, upArrow(), button);
        // Even after a second of holding, the right and middle buttons neither step nor repeat.
        clock.advanceBy(1000);
        mouse(QEvent::MouseButtonRelease, upArrow(), button);
    }
    const QPointF at(20, 10);
    // One wheel notch up, 120 units, sent straight to the field.
    QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &wheel);
    EXPECT_EQ(field->text(), "400");
    EXPECT_TRUE(changes.empty());
}

TEST_F(SpinEditFixture, DoubleClickIsTwoSteps)
{
    mouse(QEvent::MouseButtonPress, upArrow());
    mouse(QEvent::MouseButtonRelease, upArrow());
    // A double click arrives as press, release, double click, release. The double-click event acts
    // as a second press, so there are two steps: 420, then 440.
    mouse(QEvent::MouseButtonDblClick, upArrow());
    mouse(QEvent::MouseButtonRelease, upArrow());
    EXPECT_EQ(field->text(), "440");
}

TEST_F(SpinEditFixture, HoldingAnArrowRepeatsAfter400ThenEvery100)
{
    mouse(QEvent::MouseButtonPress, upArrow());
    // The virtual clock starts at 0 with the press. Repeats come at 400, 500, 600 and 700, giving
    // 420, 440, 460 and 480.
    clock.advanceTo(399);
    EXPECT_EQ(field->text(), "400");
    clock.advanceTo(400);
    EXPECT_EQ(field->text(), "420");
    clock.advanceTo(699);
    EXPECT_EQ(field->text(), "460");
    clock.advanceTo(700);
    EXPECT_EQ(field->text(), "480");
    // Off the arrow the rhythm goes on without steps; back on, steps resume.
    mouse(QEvent::MouseMove, QPoint(0, 0));
    // Off the arrow, the ticks at 800 and 900 pass without stepping. Back on the arrow, the next
    // tick at 1000 steps to 500.
    clock.advanceTo(950);
    EXPECT_EQ(field->text(), "480");
    mouse(QEvent::MouseMove, upArrow());
    clock.advanceTo(999);
    EXPECT_EQ(field->text(), "480");
    clock.advanceTo(1000);
    EXPECT_EQ(field->text(), "500");
    mouse(QEvent::MouseButtonRelease, upArrow()); // and the release's own step
    EXPECT_EQ(field->text(), "520");
    clock.advanceTo(5000);
    EXPECT_EQ(field->text(), "520");
    // Six changes: the five timed repeats plus the release's step.
    EXPECT_EQ(changes.size(), 6u);
    EXPECT_FALSE(field->buttons()->repeating());
}

TEST_F(SpinEditFixture, RefusedChangeEndsTheAutoRepeat)
{
    int calls = 0;
    // The first repeat at 400 gives 420 normally. The second, at 500, gives 440, and its change
    // handler throws.
    onChangeExtra = [&] {
        if (++calls == 2)
            throw TimerRefused();
    };
    mouse(QEvent::MouseButtonPress, upArrow());
    clock.advanceTo(500);
    EXPECT_EQ(field->text(), "440"); // the text already shows the new number
    EXPECT_EQ(reports, std::vector<std::string>{"Not enough timers available"});
    EXPECT_FALSE(field->buttons()->repeating());
    clock.advanceTo(2000);
    EXPECT_EQ(field->text(), "440");
}

TEST_F(SpinEditFixture, ErrorsFromTypingGoToTheReport)
{
    // Every change handler throws. Typing 0 at the end gives "4000", and Up then gives "4020";
    // each failure is reported once, and the text keeps both edits.
    onChangeExtra = [] { throw TimerRefused(); };
    field->setFocus(Qt::MouseFocusReason);
    field->setCursorPosition(3);
    QTest::keyClick(field, Qt::Key_0);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), "4020");
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(SpinEditFixture, LeavingTheFieldNeverRewritesIt)
{
    // Texts that do not read as a plain number stay exactly as written when the focus leaves, and
    // leaving fires no change.
    for (const QString &text : {QString(), QString("-"), QString("0400"), QString("1.5")}) {
        field->setFocus(Qt::TabFocusReason);
        field->setText(text);
        changes.clear();
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(field->text(), text);
        EXPECT_TRUE(changes.empty());
    }
}

TEST_F(SpinEditFixture, PasteIsNotFiltered)
{
    struct Row {
        QString clip;
        std::int32_t value;
    };
    // "$190" and "0x190" read as hexadecimal 400 and a leading space is free. "abc" and a minus
    // before hexadecimal both read as 0. All are kept verbatim and none beeps.
    const Row rows[] = {{"$190", 400}, {"0x190", 400}, {" 400", 400}, {"abc", 0}, {"-$190", 0}};
    field->setFocus(Qt::MouseFocusReason);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.clip.toStdString());
        QApplication::clipboard()->setText(row.clip);
        field->selectAll();
        changes.clear();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), row.clip);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back(), row.value);
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(SpinEditFixture, AMegabyteOfPastedDigitsIsTakenWhole)
{
    // 1 << 20 is 1,048,576 sevens, far beyond 32 bits, so the value is 0.
    const QString huge(1 << 20, QLatin1Char('7'));
    QApplication::clipboard()->setText(huge);
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Each digit is one byte, so the byte count equals the character count.
    EXPECT_EQ(field->fieldText().size(), std::size_t(huge.size()));
    EXPECT_EQ(changes, std::vector<std::int32_t>{0}); // beyond 32 bits: unreadable
    QTest::keyClick(field, Qt::Key_Up);
    // A step from the unreadable 0 gives 20 and replaces the whole megabyte.
    EXPECT_EQ(field->text(), "20");
}

// A long text reads exactly as the short rules read it: leading spaces and
// zeros are free, and anything too long for 32 bits or not a number is 0.
TEST_F(SpinEditFixture, ALongPastedTextReadsByTheSameRules)
{
    struct Row {
        std::string clip;
        std::int32_t value;
    };
    const Row rows[] = {
        {kZerosThen300, 300},
        {std::string(kHuge, ' ') + "400", 400},
        {std::string(kHuge, '7'), 0},
        {kZerosThen300 + "a", 0},
        {"-" + std::string(kHuge, '0') + "20", -20},
        {"$" + std::string(kHuge, '0') + "190", 400},
        {std::string(kHuge, '0') + "2147483648", 0},
    };
    field->setFocus(Qt::MouseFocusReason);
    for (const Row &row : rows) {
        // Every clip is longer than 12 characters, so the trace shows each clip's tail.
        SCOPED_TRACE(row.clip.substr(row.clip.size() - 12));
        field->selectAll();
        changes.clear();
        paste(row.clip);
        expectText(row.clip);
        EXPECT_EQ(field->value(), row.value);
        EXPECT_EQ(changes, std::vector<std::int32_t>{row.value});
        expectWindowed();
    }
}

// Keys at the window's edge reach the text beyond it, and only edits are
// changes: moves and slides of the window are none.
TEST_F(SpinEditFixture, EditsAtTheWindowsEdgesReachTheWholeText)
{
    constexpr int kBack = 3000; // a few windows' width
    constexpr int kErased = 1500;
    const std::string text(20000, '0');
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    paste(text);
    std::string expected = text;
    changes.clear();

    press(Qt::Key_Home);
    typeInto("5");
    expected.insert(0, "5");
    press(Qt::Key_End);
    typeInto("7");
    expected += "7";
    expectText(expected);

    press(Qt::Key_Left, kBack);
    typeInto("3");
    // Left 3000 times from the end puts the caret 3000 characters before the end. After the 3 is
    // inserted, the caret sits just after it and is still 3000 characters from the new end.
    expected.insert(expected.size() - kBack, "3");
    expectText(expected);
    std::size_t caret = expected.size() - kBack;
    // The 1500 backspaces remove the 3 and the 1499 zeros before it, one change each.
    press(Qt::Key_Backspace, kErased);
    expected.erase(caret - kErased, kErased);
    caret -= kErased;
    press(Qt::Key_Right, kBack - 1);
    press(Qt::Key_Delete);
    // After Right 2999 times, Delete removes the character at caret plus 2999.
    expected.erase(caret + kBack - 1, 1);
    expectText(expected);
    expectWindowed();
    // Changes come from the 5, the 7, the 3, the 1500 backspaces and the one Delete. The 3000 Left
    // moves and the 2999 Right moves cross the window's edge without adding any.
    EXPECT_EQ(changes.size(), std::size_t(3 + kErased + 1));
}

// Select All covers the whole text, however it is made: what replaces or
// removes the selection replaces the whole text, and the field is short again.
TEST_F(SpinEditFixture, TheWholeSelectedLongTextIsReplacedWhole)
{
    struct Row {
        const char *what;
        std::function<void()> selectAll;
        std::function<void()> edit;
        std::string after;
    };
    const Row rows[] = {
        {"Ctrl+A, 2", [&] { QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); }, [&] { typeInto("2"); }, "2"},
        {"Tab, 2", [&] { other->setFocus(Qt::TabFocusReason); field->setFocus(Qt::TabFocusReason); },
         [&] { typeInto("2"); }, "2"},
        {"Ctrl+A, Backspace", [&] { QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); },
         [&] { press(Qt::Key_Backspace); }, ""},
        {"Ctrl+A, Delete", [&] { QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); },
         [&] { press(Qt::Key_Delete); }, ""},
        {"Ctrl+A, Ctrl+X", [&] { QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); },
         [&] { QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier); }, ""},
        {"Ctrl+A, paste 60", [&] { QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); },
         [&] { paste("60"); }, "60"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        paste(kZerosThen300);
        // Moves the caret off the paste's end, so any later whole selection is made fresh by the
        // row.
        field->setCursorPosition(10); // somewhere inside the window
        row.selectAll();
        changes.clear();
        row.edit();
        expectText(row.after);
        EXPECT_EQ(field->text().toStdString(), row.after);
        // One change per replacement, however long the text that was replaced.
        EXPECT_EQ(changes.size(), 1u);
    }
    // The cut took the whole text with it.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "60");
}

TEST_F(SpinEditFixture, CopyAndCutOfTheWholeSelectedLongTextTakeItAll)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    paste(kZerosThen300);
    // Select All after the paste. The clipboard is cleared before each copy and cut, so stale
    // contents cannot satisfy the check.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().toStdString() == kZerosThen300);
    QApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().toStdString() == kZerosThen300);
    expectText("");
}

// The paste that made the text long is one undo step. The long text a whole
// replacement removed is not kept for undo: its memory goes back.
TEST_F(SpinEditFixture, UndoBringsBackTheShortTextBeforeALongPaste)
{
    // Tab focus selects "400", the paste replaces it (300), and typing 1 appends at the caret
    // (3001). The two undos give back the long text (300) and then "400", selected as it was.
    field->setFocus(Qt::TabFocusReason); // 400, all selected
    paste(kZerosThen300);
    typeInto("1");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    expectText(kZerosThen300);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    expectText("400");
    EXPECT_EQ(field->selectedText(), "400");
    EXPECT_EQ(changes, (std::vector<std::int32_t>{300, 3001, 300, 400}));

    paste(kZerosThen300);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    typeInto("2");
    // Undo leaves "2": replacing the whole long text left no step that brings the long text back.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    expectText("2");
}

TEST_F(SpinEditFixture, AStepReplacesALongText)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    paste(kZerosThen300);
    changes.clear();
    // Stepping from 300 to 320 writes a short text, so the box and the whole text agree again.
    QTest::keyClick(field, Qt::Key_Up);
    expectText("320");
    EXPECT_EQ(field->text(), "320");
    EXPECT_EQ(changes, std::vector<std::int32_t>{320});
}

// The menu's Paste and a drop from elsewhere take the same way as Ctrl+V.
TEST_F(SpinEditFixture, TheMenusPasteAndADropShowALongTextThroughAWindow)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QApplication::clipboard()->setText(QString::fromStdString(kZerosThen300));
    const QPoint at(5, 5);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &menuEvent);
    auto *menu = field->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    QAction *pasteAction = nullptr;
    // The standard menu's Paste carries a mnemonic. The loop keeps the last action whose text
    // starts with "&Paste".
    for (QAction *action : menu->actions())
        pasteAction = action->text().startsWith("&Paste") ? action : pasteAction;
    ASSERT_NE(pasteAction, nullptr);
    pasteAction->trigger();
    menu->close();
    expectText(kZerosThen300);
    expectWindowed();

    field->setText("1");
    QMimeData data;
    data.setText(QString::fromStdString(kZerosThen300));
    const QPoint to(1, 5);
    // The drag enters before it drops, as a real drag would arrive. The drop at (1, 5) falls
    // before the "1", so the long text lands in front of it.
    QDragEnterEvent enter(to, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(to, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    expectText(kZerosThen300 + "1");
    expectWindowed();
}

// In the window: a step whose re-timing is refused reaches the window's error
// report, Timer2 keeps the new interval and Timer3 the old one.
TEST_F(QtTimersFormTest, RefusedRetimingFromTheFieldIsReported)
{
    showActive();
    form->Button1Click();
    // Button1Click and one Timer1 tick leave Timer2 counting.
    form->session().run(&ExchangeCycle::Timer1Timer); // Timer2 now counts the green half
    // Every platform start now answers 0, and the test expects the next re-timing to be refused
    // and reported.
    qtCountdowns().setPlatformStart([](int) { return 0; });
    form->SpinEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->SpinEdit1, Qt::Key_Up);
    EXPECT_EQ(form->SpinEdit1->text(), "420");
    EXPECT_EQ(errors, std::vector<std::string>{"Not enough timers available"});
    // Timer2 takes the new interval of 420 but stops counting. Timer3 and Timer1 keep 400.
    EXPECT_EQ(form->Timer2->interval(), 420u);
    EXPECT_FALSE(form->Timer2->counting());
    EXPECT_EQ(form->Timer3->interval(), 400u);
    EXPECT_EQ(form->Timer1->interval(), 400u);
}

// Closing the window while an arrow is held: the arrow's auto-repeat timer
// is a child widget's, deleted after the window's own timers are gone.
TEST_F(FormTest, DestroyedWhileAnArrowIsHeld)
{
    struct Row {
        const char *what;
        bool upArrow;
        bool cycleRunning;
    };
    // One row holds the up arrow on an idle window. The other holds the down arrow while the
    // cycle's timers run, so both kinds of timer are live when the window goes.
    for (const Row row : {Row{"up arrow, idle", true, false}, Row{"down arrow, cycle running", false, true}}) {
        SCOPED_TRACE(row.what);
        build();
        showActive();
        if (row.cycleRunning) {
            form->Button1Click();
            form->session().run(&ExchangeCycle::Timer1Timer);
        }
        SpinButtons *arrows = form->SpinEdit1->buttons();
        const QPoint at(arrows->width() / 2, row.upArrow ? arrows->height() / 4 : arrows->height() * 3 / 4);
        QTest::mousePress(arrows, Qt::LeftButton, Qt::NoModifier, at);
        // The repeat timer must be running for the destruction to exercise the held arrow.
        ASSERT_TRUE(arrows->repeating());
        // Destroys the form while the mouse button is still down, with no release ever sent.
        form.reset();
    }
    build(); // TearDown-free fixture: leave a window to delete
}
