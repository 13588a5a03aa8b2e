// Errors that escape a handler: the message box's text, caption, icon and
// button, and the program going on afterwards.
#include "formfixture.h"

#include "ui/errorbox.h"
#include "ui/pushbutton.h"
#include "ui/qtcountdowns.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <ostream>

namespace lab3 {
namespace {

struct TextCase {
    const char *error;
    const char *shown;
};

void PrintTo(const TextCase &c, std::ostream *out) { *out << '"' << c.error << '"'; }

class MessageText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageText, GetsAFullStopWhenItsLastCharacterSortsAfterOne)
{
    EXPECT_EQ(ErrorBox::messageText(QString::fromUtf8(GetParam().error)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    LastCharacters, MessageText,
    ::testing::Values(TextCase{"Not enough timers available", "Not enough timers available."},
                      TextCase{"Done.", "Done."}, TextCase{"Stop!", "Stop!"}, TextCase{"a-b-", "a-b-"},
                      TextCase{"Why?", "Why?."}, TextCase{"path/", "path/."}, TextCase{"400", "400."},
                      TextCase{"Ошибка", "Ошибка."}, TextCase{"", ""}));

// Refuses the next `refusals` platform timers, then starts real ones.
void refuseTimers(QtCountdowns &countdowns, int refusals)
{
    countdowns.setPlatformStart([&countdowns, left = refusals](int ms) mutable {
        if (left > 0) {
            --left;
            return 0;
        }
        return countdowns.startPlatformTimer(ms);
    });
}

TEST_F(QtTimersFormTest, RefusedStartDelayIsReportedAndTheProgramGoesOn)
{
    refuseTimers(qtCountdowns(), 1);
    form->Button1Click();
    ASSERT_EQ(errors, std::vector<std::string>{"Not enough timers available"});
    // The steps before the failing one took effect; the timer stays enabled
    // without a countdown.
    EXPECT_EQ(form->cycle().indicators().state(Indicator::circle), State::green);
    EXPECT_EQ(form->cycle().indicators().state(Indicator::arow_l), State::green);
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_EQ(form->countdowns().runningCountdowns(), 0u);

    // The window still works.
    form->Button2Click();
    EXPECT_EQ(form->cycle().indicators().state(Indicator::circle), State::black);
    EXPECT_EQ(errors.size(), 1u);
}

// The real box, opened offscreen and confirmed from inside its own loop.
class RealBox : public FormTest {
protected:
    void SetUp() override
    {
        // Keeps its default report; on Qt's timers, which a test can refuse.
        form = std::make_unique<TLab3Form>(nullptr, kSchematicColours, CountdownBackend::qtPrecise);
        showActive();
    }

    // Runs `whileOpen` once the box is up, then presses its OK button.
    void confirmWhenShown(std::function<void(QMessageBox &)> whileOpen)
    {
        QTimer::singleShot(0, form.get(), [this, whileOpen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no modal message box";
                return;
            }
            seen = true;
            whileOpen(*box);
            box->button(QMessageBox::Ok)->click();
        });
    }

    // Through the window system, where modal blocking applies.
    void clickAsPlatform(QWidget *target)
    {
        const QPoint centre = target->mapTo(form.get(), target->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    bool seen = false;
};

TEST_F(RealBox, ShowsTheTextWithAFullStopUnderTheApplicationTitle)
{
    refuseTimers(qtCountdowns(), 1);
    confirmWhenShown([](QMessageBox &box) {
        EXPECT_EQ(box.text(), QStringLiteral("Not enough timers available."));
        EXPECT_EQ(box.windowTitle(), QApplication::applicationName());
        EXPECT_FALSE(box.windowTitle().isEmpty());
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_TRUE(box.isModal());
    });
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(form->cycle().indicators().state(Indicator::circle), State::green);
}

TEST_F(RealBox, TicksGoOnWhileItIsOpenAndTheWindowTakesNoInput)
{
    form->Button1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Timer2->enabled() || form->Timer3->enabled(); }, 10'000));
    refuseTimers(qtCountdowns(), 1); // the next Start's delay is refused
    confirmWhenShown([this](QMessageBox &) {
        // A click on Stop, as the platform delivers it, does not get through.
        clickAsPlatform(form->Button2);
        EXPECT_TRUE(form->Timer2->enabled() || form->Timer3->enabled());
        // The half timers go on ticking inside the box's loop.
        const auto arrowBefore = form->cycle().indicators().state(Indicator::arow_r);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form->cycle().indicators().state(Indicator::arow_r) != arrowBefore; }, 10'000));
    });
    form->Button1->click();
    EXPECT_TRUE(seen);
    // After OK the window takes clicks again.
    clickAsPlatform(form->Button2);
    EXPECT_EQ(form->cycle().phase(), (Phase{true, false, false})) << "only the silent start delay is left";
    EXPECT_EQ(form->cycle().indicators().state(Indicator::circle), State::black);
}

} // namespace
} // namespace lab3
