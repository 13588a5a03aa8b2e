// The layout table on its own: its size, the tab sequence and scroll extent
// that follow from it, and the choice of face.
#include "ui/layouttable.h"
#include "ui/schematicfonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace lab3 {
namespace {

using ::testing::ElementsAre;

// The table's order is creation order. The set starts with the window's own name, so each record's
// parent must already be in it when the record is reached. An insert whose second is false reports
// a duplicate name. The per-kind counts add up to the 57 records: 13 + 5 + 33 + 2 + 1 + 3.
TEST(LayoutTable, Holds57UniquelyNamedComponentsEachAfterItsParent)
{
    ASSERT_EQ(componentRecords().size(), 57u);
    std::set<std::string_view> created{windowRecord().name};
    std::map<ComponentKind, int> perKind;
    for (const ComponentRecord &record : componentRecords()) {
        EXPECT_TRUE(created.count(record.parent)) << record.name << " before its parent";
        EXPECT_TRUE(created.insert(record.name).second) << record.name << " twice";
        ++perKind[record.kind];
    }
    EXPECT_EQ(perKind[ComponentKind::Picture], 13);
    EXPECT_EQ(perKind[ComponentKind::Panel], 5);
    EXPECT_EQ(perKind[ComponentKind::Label], 33);
    EXPECT_EQ(perKind[ComponentKind::PushButton], 2);
    EXPECT_EQ(perKind[ComponentKind::SpinEdit], 1);
    EXPECT_EQ(perKind[ComponentKind::Timer], 3);
}

// Only the two buttons and the spin field appear in the tab sequence, in this order.
TEST(LayoutTable, TabSequenceIsStartStopSpeedField)
{
    EXPECT_THAT(tabSequence(), ElementsAre("Button1", "Button2", "SpinEdit1"));
}

// The scroll extent is read straight from the table, with no window built.
TEST(LayoutTable, ContentNeeds697By561)
{
    EXPECT_EQ(scrollExtent().width, 697);
    EXPECT_EQ(scrollExtent().height, 561);
}

// Each "___" record must share its signal name's parent and left edge and sit exactly 16 px above
// it. The name of the bar comes first in the failure output.
TEST(LayoutTable, OverbarsStandSixteenPixelsAboveTheirSignalNames)
{
    const std::pair<const char *, const char *> overbars[] = {
        {"Label25", "Label9"},  {"Label27", "Label10"}, {"Label29", "Label13"},
        {"Label31", "Label19"}, {"Label32", "Label20"}, {"Label33", "Label23"},
    };
    for (const auto &[bar, signal] : overbars) {
        const ComponentRecord *over = findRecord(bar);
        const ComponentRecord *under = findRecord(signal);
        ASSERT_TRUE(over && under);
        EXPECT_EQ(over->caption, "___");
        EXPECT_EQ(over->parent, under->parent);
        EXPECT_EQ(over->left, under->left);
        EXPECT_EQ(under->top - over->top, 16) << bar;
    }
}

// "MS Sans Serif" is taken whenever it is listed, wherever it appears in the list. Its legend size
// is 13 px. In every other case, including plain "DejaVu Sans" and an empty list, the choice falls
// back to "DejaVu Sans Condensed".
TEST(Fonts, StoredFaceIsTakenWhereInstalledElseTheStandIn)
{
    EXPECT_STREQ(chooseFace({"DejaVu Sans", "MS Sans Serif"}).family, "MS Sans Serif");
    EXPECT_EQ(chooseFace({"MS Sans Serif"}).legendPx, 13);
    EXPECT_STREQ(chooseFace({"DejaVu Sans"}).family, "DejaVu Sans Condensed");
    EXPECT_STREQ(chooseFace({}).family, "DejaVu Sans Condensed");
}

// QFontInfo reports the face that was actually matched. That face must equal the one chooseFace
// picks from the installed families, or the heights checked below would come from some other face.
TEST(Fonts, LineHeightsAreTheStoredOnes)
{
    // The face itself must be installed, or the sizes were chosen for nothing.
    EXPECT_EQ(QFontInfo(schematicFont(FontRole::Window)).family(), QString::fromLatin1(
                  chooseFace(QFontDatabase::families()).family));
    // The stored line heights are 13 px for the window text, 16 px for legends and 24 px for block
    // titles. Only the window text is not bold.
    EXPECT_EQ(QFontMetrics(schematicFont(FontRole::Window)).height(), 13);
    EXPECT_EQ(QFontMetrics(schematicFont(FontRole::Legend)).height(), 16);
    EXPECT_EQ(QFontMetrics(schematicFont(FontRole::BlockTitle)).height(), 24);
    EXPECT_FALSE(schematicFont(FontRole::Window).bold());
    EXPECT_TRUE(schematicFont(FontRole::Legend).bold());
    EXPECT_TRUE(schematicFont(FontRole::BlockTitle).bold());
}

} // namespace
} // namespace lab3
