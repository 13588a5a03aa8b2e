// Captions stay readable whatever the system's text colour: on the fixed
// silver window a text colour that does not read there gives way to black.
#include "formfixture.h"

#include "support/systempalette.h"

#include "ui/label.h"

#include <ostream>

namespace lab3 {
namespace {

constexpr QRgb kBlackText = qRgb(0, 0, 0);

struct Theme {
    const char *name;
    QRgb windowText;
    QRgb buttonFace;
    QRgb onSilver; // the caption colour expected on the window's silver
};

void PrintTo(const Theme &theme, std::ostream *out) { *out << theme.name; }

// Text and face colours of a few desktops; contrast on silver in brackets.
const Theme kThemes[] = {
    {"light, black text (11.5:1)", qRgb(0, 0, 0), qRgb(239, 239, 239), qRgb(0, 0, 0)},
    {"light, navy text (8.8:1)", qRgb(0, 0, 128), qRgb(239, 239, 239), qRgb(0, 0, 128)},
    {"Adwaita-Dark (1.57:1)", qRgb(238, 238, 236), qRgb(53, 53, 53), kBlackText},
    {"high-contrast inverse (1.82:1)", qRgb(255, 255, 255), qRgb(0, 0, 0), kBlackText},
    {"brownish grey text (3.7:1)", qRgb(100, 90, 80), qRgb(60, 60, 60), kBlackText},
};

class CaptionColours : public FormTest, public ::testing::WithParamInterface<Theme> {
protected:
    void SetUp() override
    {
        palette_.set({{QPalette::WindowText, QColor(GetParam().windowText)},
                      {QPalette::Button, QColor(GetParam().buttonFace)}});
        FormTest::SetUp();
    }
    void TearDown() override { palette_.restore(); }

    // Pixels of exactly `colour` in a label's box.
    static int pixelsOf(Label *label, QRgb colour)
    {
        const QImage box = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                count += box.pixel(x, y) == (colour | 0xff000000u);
        return count;
    }

    testsupport::SystemPalette palette_;
};

// Enough fully inked pixels that a bold caption was drawn in that colour.
constexpr int kInked = 10;

TEST_P(CaptionColours, LegendsOnTheSilverWindowRead)
{
    const Theme &theme = GetParam();
    for (Label *legend : {form->Label26, form->Label30}) {
        SCOPED_TRACE(legend->text().toStdString());
        EXPECT_GT(pixelsOf(legend, theme.onSilver), kInked);
        if (theme.onSilver != theme.windowText) {
            EXPECT_EQ(pixelsOf(legend, theme.windowText), 0);
        }
    }
}

TEST_P(CaptionColours, CaptionsOnBlocksKeepTheSystemTextColour)
{
    // The blocks take the system's face colour, on which its text colour reads.
    EXPECT_GT(pixelsOf(form->Label4, GetParam().windowText), kInked);
}

INSTANTIATE_TEST_SUITE_P(Themes, CaptionColours, ::testing::ValuesIn(kThemes));

} // namespace
} // namespace lab3
