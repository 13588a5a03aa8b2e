// The layout table on its own: its records, the tab sequence and scroll
// extent that follow from it, and where components stand in the window.
#include "schematic/layouttable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace lab3 {
namespace {

using ::testing::ElementsAre;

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

TEST(LayoutTable, TabSequenceIsStartStopSpeedField)
{
    EXPECT_THAT(tabSequence(), ElementsAre("Button1", "Button2", "SpinEdit1"));
}

TEST(LayoutTable, ContentNeeds697By561)
{
    EXPECT_EQ(scrollExtent().width, 697);
    EXPECT_EQ(scrollExtent().height, 561);
}

TEST(LayoutTable, OverbarsStandSixteenPixelsAboveTheirSignalNames)
{
    using C = Component;
    const std::pair<C, C> overbars[] = {
        {C::Label25, C::Label9},  {C::Label27, C::Label10}, {C::Label29, C::Label13},
        {C::Label31, C::Label19}, {C::Label32, C::Label20}, {C::Label33, C::Label23},
    };
    for (const auto &[bar, signal] : overbars) {
        const ComponentRecord &over = record(bar);
        const ComponentRecord &under = record(signal);
        EXPECT_EQ(over.caption, "___");
        EXPECT_EQ(over.parent, under.parent);
        EXPECT_EQ(over.left, under.left);
        EXPECT_EQ(under.top - over.top, 16) << over.name;
    }
}

// A component's place in the list is its enum value.
TEST(LayoutTable, ComponentNamesItsRecord)
{
    EXPECT_EQ(record(Component::m_black).name, "m_black");
    EXPECT_EQ(record(Component::Panel4).name, "Panel4");
    EXPECT_EQ(record(Component::Timer3).name, "Timer3");
    EXPECT_EQ(&record(Component::Timer3), &componentRecords().back());
}

// A component on a block stands at the block's corner plus its own offset;
// one on the window where it is stored.
TEST(LayoutTable, WindowRectsAddTheParentsOffsets)
{
    EXPECT_EQ(windowRect(record(Component::Label13)), (Rect{304, 272, 20, 13}));
    EXPECT_EQ(windowRect(record(Component::Label28)), (Rect{376, 424, 38, 13}));
    EXPECT_EQ(windowRect(record(Component::Panel3)), (Rect{296, 320, 129, 241}));
    EXPECT_EQ(windowRect(record(Component::m1_green_red)), (Rect{424, 248, 49, 185}));
}

// Each indicator's slot: the one rectangle all its pictures share, on the
// control they share.
TEST(LayoutTable, EveryPictureOfAnIndicatorSharesItsSlot)
{
    for (Indicator indicator : kIndicators) {
        const ComponentRecord &slot = slotRecord(indicator);
        for (Picture picture : pictures(indicator)) {
            SCOPED_TRACE(std::string(name(picture)));
            const auto it = std::find_if(componentRecords().begin(), componentRecords().end(),
                                         [picture](const ComponentRecord &r) { return r.name == name(picture); });
            ASSERT_NE(it, componentRecords().end());
            EXPECT_EQ(it->kind, ComponentKind::Picture);
            EXPECT_EQ(windowRect(*it), windowRect(slot));
            EXPECT_EQ(it->parent, slot.parent);
        }
    }
    EXPECT_EQ(slotRecord(Indicator::circle).parent, "Panel4");
}

// The blocks are known by their titles and the title strip by the field's
// caption; a control holds no label.
TEST(LayoutTable, AContainerIsKnownByItsFirstLabel)
{
    struct CaptionCase {
        std::string_view parent;
        std::string_view caption;
    };
    for (const CaptionCase &c : {CaptionCase{"panel1", "CPU"}, CaptionCase{"Panel2", "PPI"},
                                 CaptionCase{"Panel3", "PT"}, CaptionCase{"Panel4", "OBJ"},
                                 CaptionCase{"Panel5", "Скорость обмена данных с объектом"},
                                 CaptionCase{"Button1", ""}, CaptionCase{"SpinEdit1", ""}})
        EXPECT_EQ(firstCaption(c.parent), c.caption) << c.parent;
}

} // namespace
} // namespace lab3
