// The words lab3 adds around the schematic follow the language, while the
// schematic stays as designed in every language; English captions on
// request each fit the rectangle their Russian was laid out in.
#include "formfixture.h"

#include "form/clockwords.h"
#include "i18n/builtin.h"
#include "i18n/words.h"
#include "schematic/captions.h"
#include "ui/captionswitch.h"
#include "ui/diagramwindow.h"
#include "ui/label.h"
#include "ui/labtools.h"
#include "ui/pushbutton.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QToolBar>

#include <iostream>
#include <map>
#include <memory>

namespace lab3 {
namespace {

QString word(const char *msgid) { return QString::fromUtf8(std::string(localized(msgid)).c_str()); }

class Languages : public FormTest {
protected:
    void TearDown() override
    {
        useLanguage(Language::english);
        QLocale::setDefault(QLocale::c());
    }

    static QStringList contextMenu(QWidget *widget) { return contextMenuTexts(widget); }
};

// The context menu, the diagram window and the clock's state speak the
// language chosen before the window is built.
TEST_F(Languages, TheToolsSpeakTheChosenLanguage)
{
    for (const Language language : {Language::english, Language::russian}) {
        SCOPED_TRACE(std::string(languageCode(language)));
        useLanguage(language);
        build();
        LabTools tools(*form);
        showActive();
        const QStringList menu = {word(kPauseText), word(kStepText), word(kSlowMotionText), QString(),
                                  word("Timing diagram")};
        EXPECT_EQ(contextMenu(form->client()), menu);
        EXPECT_EQ(menu[0] == QLatin1String("Pause"), language == Language::english);

        tools.openDiagram();
        DiagramWindow *window = tools.diagramWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), word("Timing diagram"));
        QStringList bar;
        for (QAction *action : window->findChild<QToolBar *>()->actions())
            bar << action->text();
        EXPECT_TRUE(bar.contains(word(kPauseText)) && bar.contains(word("Save the run…"))) << bar.join(u'|').toStdString();

        // A pause is told in the window's title, in the same language.
        QTest::keyClick(form->Button1, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(form->windowTitle().endsWith(word("Paused"))) << form->windowTitle().toStdString();
        QTest::keyClick(form->Button1, Qt::Key_P, Qt::ControlModifier);
        window->close();
    }
}

// The schematic as painted: the same in every language and locale.
TEST_F(Languages, TheSchematicIsTheSameInEveryLanguage)
{
    showActive();
    const QImage english = paintedClient();
    for (const char *locale : {"ru_RU", "en_US", "de_DE"}) {
        const QLocale chosen(QString::fromLatin1(locale));
        useLanguage(chosen.language() == QLocale::Russian ? Language::russian : Language::english);
        QLocale::setDefault(chosen);
        build();
        showActive();
        EXPECT_EQ(paintedClient(), english) << locale;
    }
}

// Inked pixels: any that differ from the window's background.
QRect inkOf(const QImage &image, QRect within, QRgb background)
{
    QRect ink;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// --captions en: each English caption's advance and ink lie within its
// stored rectangle, and nothing outside the captions' rectangles changes.
TEST_F(Languages, EnglishCaptionsFitTheirRectanglesAndChangeNothingElse)
{
    showActive();
    const QImage designed = paintedClient();
    // A designed caption may reach past its stored rectangle; where it did,
    // the English leaves the background.
    std::map<std::string_view, QRect> designedBoxes;
    for (const CaptionText &caption : captionsOf(CaptionSet::english)) {
        const std::string_view name = record(caption.component).name;
        const auto *label = form->findChild<Label *>(QString::fromUtf8(std::string(name).c_str()));
        ASSERT_NE(label, nullptr);
        designedBoxes[name] = QRect(label->mapTo(form->client(), QPoint(0, 0)), label->size());
    }
    showCaptions(*form, CaptionSet::english);
    QApplication::processEvents();
    const QImage english = paintedClient();
    ASSERT_EQ(english.size(), designed.size());

    QRegion captions;
    for (const CaptionText &caption : captionsOf(CaptionSet::english)) {
        const ComponentRecord &stored = record(caption.component);
        const Rect place = windowRect(stored);
        const QRect box(place.left, place.top, stored.width, stored.height);
        const QRect designedBox = designedBoxes.at(stored.name);
        captions |= box;
        captions |= designedBox;
        auto *label = form->findChild<Label *>(QString::fromUtf8(std::string(stored.name).c_str()));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(std::string(caption.text).c_str()));
        EXPECT_LE(label->width(), stored.width) << stored.name;
        EXPECT_LE(label->height(), stored.height) << stored.name;

        // The ink around the box, as far as the caption could reach, read
        // back from the painted window.
        const QRect around = box.adjusted(-stored.width, -stored.height, stored.width, stored.height)
                                 .intersected(english.rect());
        const QRgb background = designed.pixel(box.right(), box.bottom());
        const QRect inkEnglish = inkOf(english, box, background);
        EXPECT_FALSE(inkEnglish.isEmpty()) << stored.name;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (!box.contains(x, y) && english.pixel(x, y) != designed.pixel(x, y)
                    && !(designedBox.contains(x, y) && english.pixel(x, y) == background))
                    ADD_FAILURE() << stored.name << " inks outside its rectangle at " << x << ',' << y;
        std::cout << "[ caption  ] " << stored.name << " \"" << caption.text << "\": advance "
                  << label->width() << " px, ink " << inkEnglish.width() << " px, rectangle " << stored.width
                  << " x " << stored.height << " (designed \"" << stored.caption << "\": advance "
                  << designedBox.width() << " px)\n";
    }
    int changedOutside = 0;
    for (int y = 0; y < english.height(); ++y)
        for (int x = 0; x < english.width(); ++x)
            changedOutside += !captions.contains(QPoint(x, y)) && english.pixel(x, y) != designed.pixel(x, y);
    EXPECT_EQ(changedOutside, 0);
}

} // namespace
} // namespace lab3
