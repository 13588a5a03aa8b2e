// The schematic's three fonts: the choice of face and the line heights.
#include "ui/schematicfonts.h"

#include "ui/label.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace lab3 {
namespace {

// The face is taken from the given list of installed families; the stored face wins when present,
// otherwise the condensed face is chosen, even for an empty list.
TEST(Fonts, StoredFaceIsTakenWhereInstalledElseTheStandIn)
{
    EXPECT_STREQ(chooseFace({"DejaVu Sans", "MS Sans Serif"}).family, "MS Sans Serif");
    EXPECT_EQ(chooseFace({"MS Sans Serif"}).legendPx, 13);
    EXPECT_STREQ(chooseFace({"DejaVu Sans"}).family, "DejaVu Sans Condensed");
    EXPECT_STREQ(chooseFace({}).family, "DejaVu Sans Condensed");
}

TEST(Fonts, LineHeightsAreTheStoredOnes)
{
    // The face itself must be installed, or the sizes were chosen for nothing.
    EXPECT_EQ(QFontInfo(schematicFont(FontRole::Window)).family(), QString::fromLatin1(
                  chooseFace(QFontDatabase::families()).family));
    // Pixel heights are 13, 16 and 24; only the window font is regular weight.
    EXPECT_EQ(QFontMetrics(schematicFont(FontRole::Window)).height(), 13);
    EXPECT_EQ(QFontMetrics(schematicFont(FontRole::Legend)).height(), 16);
    EXPECT_EQ(QFontMetrics(schematicFont(FontRole::BlockTitle)).height(), 24);
    EXPECT_FALSE(schematicFont(FontRole::Window).bold());
    EXPECT_TRUE(schematicFont(FontRole::Legend).bold());
    EXPECT_TRUE(schematicFont(FontRole::BlockTitle).bold());
}

TEST(Fonts, ALabelFitsItsCaptionInTheFontItIsMadeWithAndInEveryLaterOne)
{
    QWidget parent;
    parent.setFont(schematicFont(FontRole::Window));
    const QString caption = QStringLiteral("Процессор");
    const auto extent = [&caption](const QFont &font) {
        const QFontMetrics metrics(font);
        return QSize(metrics.horizontalAdvance(caption), metrics.height());
    };
    const QFont title = schematicFont(FontRole::BlockTitle);
    // Given a font, the label takes it and sizes itself to the caption's advance and line height;
    // a later setFont refits it.
    Label label(caption, &parent, &title);
    EXPECT_EQ(label.font(), title);
    EXPECT_EQ(label.size(), extent(title));
    const QFont legend = schematicFont(FontRole::Legend);
    label.setFont(legend);
    EXPECT_EQ(label.size(), extent(legend));

    // With no font given, the label uses the parent's window font.
    Label inherited(caption, &parent);
    EXPECT_EQ(inherited.size(), extent(schematicFont(FontRole::Window)));
}

} // namespace
} // namespace lab3
