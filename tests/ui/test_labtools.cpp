// What lab3 adds beside the window: the lab clock's shortcuts and context
// menu, which leave every key of the window where it was, and the live
// timing diagram, which follows the run, costs nothing idle or closed, and
// saves the run.
#include "formfixture.h"

#include "form/clockwords.h"
#include "ui/clockactions.h"
#include "ui/diagramview.h"
#include "ui/diagramwindow.h"
#include "trace/formats.h"
#include "trace/svg.h"
#include "ui/diagramrenderer.h"
#include "ui/label.h"
#include "ui/picturecontrol.h"
#include "ui/pushbutton.h"
#include "ui/labtools.h"
#include "ui/spinedit.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lab3 {
namespace {

class LabToolsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        tools = std::make_unique<LabTools>(*form);
        showActive();
    }
    void TearDown() override { tools.reset(); }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    const LabClock &clock() const { return form->session().clock(); }

    std::unique_ptr<LabTools> tools;
};

// Each shortcut works from any control of the window, the field included,
// and leaves the field's text alone; the title tells the state.
TEST_F(LabToolsTest, TheClocksShortcutsWorkFromEveryControlAndTheTitleTellsTheState)
{
    for (QWidget *control : {static_cast<QWidget *>(form->Button1), static_cast<QWidget *>(form->SpinEdit1)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        press(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(clock().paused());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Lab3Form — Paused"));
        press(Qt::Key_Minus, Qt::ControlModifier);
        press(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(clock().divisor(), 5u);
        press(Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_EQ(clock().divisor(), 2u);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Lab3Form — Paused, slow motion 1/2"));
        press(Qt::Key_Pause);
        EXPECT_FALSE(clock().paused());
        press(Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_TRUE(clock().realTime());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Lab3Form"));
        EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("400"));
    }
}

// F10 steps: paused after Start, each press is the next event of the run.
TEST_F(LabToolsTest, F10StepsThroughTheRun)
{
    form->session().click(Control::start);
    press(Qt::Key_F10);
    EXPECT_TRUE(clock().paused());
    EXPECT_EQ(form->cycle().indicators().state(Indicator::m), State::green);
    EXPECT_EQ(form->cycle().indicators().state(Indicator::arow_r), State::black);
    press(Qt::Key_F10);
    EXPECT_EQ(form->cycle().indicators().state(Indicator::arow_r), State::green);
    press(Qt::Key_F10);
    EXPECT_EQ(form->cycle().indicators().state(Indicator::arow_r), State::red);
    EXPECT_EQ(form->picture(Picture::arow_red_r)->isVisible(), true) << "a step repaints what it changed";
}

// The window's own keys do with the tools exactly what they do without:
// the same keys on a bare window and on one with the tools end in the same
// focus, field text and phase, and the clock never moves.
TEST_F(LabToolsTest, TheWindowsKeysAreUntouched)
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const std::vector<Key> keys = {
        {Qt::Key_Tab, {}},       {Qt::Key_Tab, {}},        {Qt::Key_1, {}},         {Qt::Key_2, {}},
        {Qt::Key_Backspace, {}}, {Qt::Key_Up, {}},         {Qt::Key_Down, {}},      {Qt::Key_Home, {}},
        {Qt::Key_Delete, {}},    {Qt::Key_End, {}},        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Escape, {}},
        {Qt::Key_Enter, {}},     {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Right, {}},
        {Qt::Key_Left, {}},      {Qt::Key_Space, {}},      {Qt::Key_Return, {}},
    };
    const auto play = [&](TLab3Form &window) {
        window.Button1->setFocus();
        for (const Key &k : keys)
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        QWidget *focus = QApplication::focusWidget();
        return std::vector<std::string>{focus ? focus->objectName().toStdString() : "",
                                        window.SpinEdit1->text().toStdString(),
                                        std::to_string(window.cycle().phase().timer1) +
                                            std::to_string(window.cycle().phase().timer2)};
    };
    const auto withTools = play(*form);
    EXPECT_TRUE(clock().realTime());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lab3Form"));

    tools.reset();
    build();
    showActive();
    EXPECT_EQ(play(*form), withTools);
}

// A right click on the schematic opens the tools' menu, and so does the
// Menu key; the speed field keeps its own.
TEST_F(LabToolsTest, TheSchematicsContextMenuHoldsTheClockAndTheDiagram)
{
    const auto menuOn = contextMenuTexts;
    const QStringList tools = {QStringLiteral("Pause"), QStringLiteral("Step"), QStringLiteral("Slow motion"),
                               QString(), QStringLiteral("Timing diagram")};
    EXPECT_EQ(menuOn(form->Label1), tools);
    EXPECT_EQ(menuOn(form->client()), tools);
    EXPECT_FALSE(menuOn(form->SpinEdit1).contains(QStringLiteral("Pause")));

    // The Menu key and Shift+F10 open the same menu, from any control.
    for (QWidget *control : {static_cast<QWidget *>(form->Button1), static_cast<QWidget *>(form->SpinEdit1)}) {
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            control->setFocus();
            press(key, modifiers);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << control->objectName().toStdString() << " key " << key;
            EXPECT_EQ(menu->actions().size(), tools.size());
            menu->close();
        }
    }
}

// Open, the diagram draws each change of the run once, nothing while the
// cycle is idle and nothing once closed; its toolbar drives the clock.
TEST_F(LabToolsTest, TheDiagramFollowsTheRunAndCostsNothingIdleOrClosed)
{
    press(Qt::Key_D, Qt::ControlModifier);
    DiagramWindow *window = tools->diagramWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(form->session().recording());
    QApplication::processEvents();
    const int first = window->view()->drawings();

    form->session().click(Control::start);
    QApplication::processEvents();
    EXPECT_EQ(window->view()->drawings(), first + 1);
    // Past the start delay, which a Stop does not end, then stopped: idle.
    form->session().stepClock();
    QApplication::processEvents();
    form->session().resumeClock();
    form->session().click(Control::stop);
    QApplication::processEvents();
    const int idle = window->view()->drawings();
    EXPECT_EQ(idle, first + 3);
    QTest::qWait(1000);
    EXPECT_EQ(window->view()->drawings(), idle) << "an idle run draws nothing";

    window->close();
    form->session().click(Control::start);
    form->session().stepClock();
    form->session().resumeClock();
    QApplication::processEvents();
    EXPECT_EQ(window->view()->drawings(), idle) << "a closed diagram draws nothing";

    // Shown again, it draws what happened meanwhile; its toolbar's Pause
    // pauses the clock and its label says so.
    tools->openDiagram();
    QApplication::processEvents();
    EXPECT_EQ(window->view()->drawings(), idle + 1);
    auto *pause = qobject_cast<QToolButton *>(window->toolBar()->widgetForAction(tools->clock().pauseAction()));
    ASSERT_NE(pause, nullptr);
    pause->click();
    EXPECT_TRUE(clock().paused());
    EXPECT_EQ(window->stateLabel()->text(), QStringLiteral("Paused"));
    EXPECT_EQ(pause->text(), QStringLiteral("Resume"));
}

// The diagram drawn on its own thread shows exactly what the run's SVG
// draws at the view's size, once it has settled after a change.
TEST_F(LabToolsTest, TheDiagramShowsTheRunsSvgAsItIsDrawn)
{
    tools->openDiagram();
    DiagramWindow *window = tools->diagramWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    form->session().pauseClock();
    form->session().click(Control::start);
    for (int step = 0; step < 3; ++step)
        form->session().stepClock();
    DiagramView *view = window->view();
    view->update();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->settled(); }, 10000));

    std::ostringstream svg;
    writeSvg(form->session().liveTrace(), svg);
    const QImage expected = DiagramRenderer::draw(svg.str(), view->size(), 1);
    const QImage shown = view->grab().toImage().convertToFormat(expected.format());
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown, expected);
    // The run is on it: the lamp's green lane has its green.
    bool green = false;
    for (int y = 0; y < shown.height() && !green; ++y)
        for (int x = 0; x < shown.width() && !green; ++x)
            green = shown.pixelColor(x, y) == QColor(0, 0x80, 0);
    EXPECT_TRUE(green);
}

// The run saved as any of the three files; a place that cannot be written
// is told, not reported as saved.
TEST_F(LabToolsTest, TheDiagramSavesTheRunInEachFormat)
{
    tools->openDiagram();
    form->session().click(Control::start);
    form->session().click(Control::stop);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DiagramWindow *window = tools->diagramWindow();
    struct Case {
        QString name;
        const char *format; // the chosen filter's, when the name has none
        QString written;
        QByteArray begins;
    };
    const Case cases[] = {
        {QStringLiteral("run.vcd"), nullptr, QStringLiteral("run.vcd"), "$comment"},
        {QStringLiteral("run"), "csv", QStringLiteral("run.csv"), "time_ms,"},
        {QStringLiteral("run.SVG"), "vcd", QStringLiteral("run.SVG"), "<?xml"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        const TraceFormat *format = nullptr;
        for (const TraceFormat &row : traceFormats())
            if (c.format && row.name == c.format)
                format = &row;
        EXPECT_EQ(window->saveRun(folder.filePath(c.name), format), std::nullopt);
        QFile file(folder.filePath(c.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.begins));
    }
    EXPECT_NE(window->saveRun(folder.filePath(QStringLiteral("no/such/folder/run.vcd"))), std::nullopt);
}

} // namespace
} // namespace lab3
