// The layout as the page builds it: paint order, child windows and controls
// come from the core, so the page decides none of them.
#include "form/focusorder.h"
#include "web/pagelayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

using namespace lab3;

TEST(PageLayout, EveryShownComponentInCreationOrder)
{
    const std::vector<PageComponent> components = pageComponents();
    std::vector<const ComponentRecord *> shown;
    for (const ComponentRecord &record : componentRecords())
        if (record.kind != ComponentKind::Timer)
            shown.push_back(&record);
    ASSERT_EQ(components.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(components[i].record, shown[i]);
        const Rect expected = windowRect(*shown[i]);
        EXPECT_EQ(components[i].rect.left, expected.left);
        EXPECT_EQ(components[i].rect.top, expected.top);
        EXPECT_EQ(components[i].rect.width, expected.width);
        EXPECT_EQ(components[i].rect.height, expected.height);
        EXPECT_EQ(components[i].windowed, isWindowed(shown[i]->kind));
    }
}

// Within a parent, the graphic components in creation order, then the
// windowed ones; every component has its own place.
TEST(PageLayout, GraphicComponentsArePaintedBelowTheWindowedOnes)
{
    const std::vector<PageComponent> components = pageComponents();
    std::set<int> places;
    for (const PageComponent &component : components)
        places.insert(component.stacking);
    EXPECT_EQ(places.size(), components.size());
    EXPECT_EQ(*places.begin(), 0);
    EXPECT_EQ(*places.rbegin(), static_cast<int>(components.size()) - 1);
    for (std::size_t i = 0; i < components.size(); ++i)
        for (std::size_t j = i + 1; j < components.size(); ++j) {
            const PageComponent &a = components[i];
            const PageComponent &b = components[j];
            if (a.record->parent != b.record->parent)
                continue;
            SCOPED_TRACE(std::string(a.record->name) + " before " + std::string(b.record->name));
            if (a.windowed == b.windowed)
                EXPECT_LT(a.stacking, b.stacking);
            else
                EXPECT_EQ(a.stacking < b.stacking, !a.windowed);
        }
}

TEST(PageLayout, TheControlsAreStartStopAndTheSpeedField)
{
    std::map<Control, std::string_view> controls;
    for (const PageComponent &component : pageComponents()) {
        EXPECT_EQ(component.control, controlOf(*component.record));
        if (component.control != Control::none)
            controls[component.control] = component.record->name;
    }
    const std::map<Control, std::string_view> expected{
        {Control::start, "Button1"}, {Control::stop, "Button2"}, {Control::speed, "SpinEdit1"}};
    EXPECT_EQ(controls, expected);
}

// Screen readers hear the blocks by their titles and the field by its caption.
TEST(PageLayout, BlocksAndTheFieldAreSpokenByTheirCaptions)
{
    std::map<std::string_view, std::string_view> spoken;
    for (const PageComponent &component : pageComponents())
        if (!component.spokenName.empty())
            spoken[component.record->name] = component.spokenName;
    const std::map<std::string_view, std::string_view> expected{
        {"panel1", "CPU"},
        {"Panel2", "PPI"},
        {"Panel3", "PT"},
        {"Panel4", "OBJ"},
        {"Panel5", "Скорость обмена данных с объектом"},
        {"SpinEdit1", "Скорость обмена данных с объектом"},
    };
    EXPECT_EQ(spoken, expected);
}

// ?captions=en: the English captions on the labels and in the spoken names,
// each component's words in their language; nothing else changes.
TEST(PageLayout, CaptionsAndTheirLanguageFollowTheSetAsked)
{
    const std::vector<PageComponent> designed = pageComponents();
    const std::vector<PageComponent> english = pageComponents(CaptionSet::english);
    ASSERT_EQ(designed.size(), english.size());
    std::map<std::string_view, std::string_view> changed;
    std::set<std::string_view> russian;
    for (std::size_t i = 0; i < designed.size(); ++i) {
        SCOPED_TRACE(designed[i].record->name);
        EXPECT_EQ(designed[i].record, english[i].record);
        EXPECT_EQ(designed[i].stacking, english[i].stacking);
        EXPECT_EQ(designed[i].caption, designed[i].record->caption);
        EXPECT_EQ(english[i].language, Language::english);
        if (designed[i].caption != english[i].caption)
            changed[designed[i].record->name] = english[i].caption;
        if (designed[i].spokenName != english[i].spokenName) {
            EXPECT_EQ(english[i].spokenName, "Data exchange rate with the object");
        }
        if (designed[i].language == Language::russian)
            russian.insert(designed[i].record->name);
    }
    const std::map<std::string_view, std::string_view> expected{
        {"Label26", "\"Ready\""}, {"Label30", "\"Control\""},
        {"Label24", "Gate C0"},    {"Label28", "Out C0"},
        {"Label2", "Data exchange rate with the object"},
    };
    EXPECT_EQ(changed, expected);
    // The Russian words: the five captions, and the title strip and the
    // field, which are spoken by its caption.
    const std::set<std::string_view> expectedRussian{"Label26", "Label30", "Label24", "Label28",
                                                     "Label2",  "Panel5",  "SpinEdit1"};
    EXPECT_EQ(russian, expectedRussian);
}

// Each indicator's object follows the last painted of its pictures, which
// share its slot.
TEST(PageLayout, EachIndicatorFollowsItsLastPaintedPicture)
{
    const std::vector<PageComponent> components = pageComponents();
    const auto stackingOf = [&](std::string_view name) {
        return std::find_if(components.begin(), components.end(),
                            [name](const PageComponent &c) { return c.record->name == name; })
            ->stacking;
    };
    const std::vector<PageIndicator> indicators = pageIndicators();
    ASSERT_EQ(indicators.size(), kIndicators.size());
    for (std::size_t i = 0; i < indicators.size(); ++i) {
        const PageIndicator &shown = indicators[i];
        SCOPED_TRACE(std::string(name(shown.indicator)));
        EXPECT_EQ(shown.indicator, kIndicators[i]);
        std::vector<std::string_view> own;
        for (const Picture picture : pictures(shown.indicator))
            own.push_back(name(picture));
        ASSERT_NE(std::find(own.begin(), own.end(), shown.after), own.end());
        for (const std::string_view picture : own)
            EXPECT_LE(stackingOf(picture), stackingOf(shown.after)) << picture;
    }
    // The control arrow's pictures are made red first and black last.
    EXPECT_EQ(indicators[std::size_t(Indicator::arow_r)].after, "arow_black_r");
}
