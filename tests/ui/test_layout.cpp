// The built window against its layout table, record by record, and what the
// window looks like where components meet.
#include "formfixture.h"

#include "support/schematicplaces.h"
#include "support/systempalette.h"

#include "schematic/layouttable.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picturecontrol.h"
#include "ui/pushbutton.h"
#include "ui/schematicfonts.h"
#include "ui/schematicqt.h"
#include "ui/spinedit.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace lab3 {

void PrintTo(const ComponentRecord &record, std::ostream *out) { *out << record.name; }

namespace {

using testsupport::kWindowSilver;
// How far a stand-in face may take a label's width from the stored one.
constexpr int kLabelWidthSlack = 7;

using testsupport::qText;

bool isBlackPicture(std::string_view name)
{
    return name == "m_black" || name == "m1_black" || name == "black_circle" || name == "arow_black_l"
        || name == "arow_black_r";
}

// The window's member of each component's name, as the layout list names
// them all.
std::map<std::string_view, const void *> membersOf(const TLab3Form &form)
{
    return {
#define LAB3_COMPONENT(name, ...) {#name, form.name},
#include "schematic/components.def"
    };
}

// The record of a component the window built, if it is one.
const ComponentRecord *recordNamed(const QString &name)
{
    const auto records = componentRecords();
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&name](const ComponentRecord &r) { return qText(r.name) == name; });
    return it == records.end() ? nullptr : &*it;
}

class EveryRecord : public ::testing::TestWithParam<ComponentRecord> {
protected:
    static void SetUpTestSuite() { form_ = new TLab3Form; }
    static void TearDownTestSuite()
    {
        delete form_;
        form_ = nullptr;
    }
    static TLab3Form *form_;
};
TLab3Form *EveryRecord::form_ = nullptr;

TEST_P(EveryRecord, IsBuiltAsStored)
{
    const ComponentRecord &record = GetParam();
    TLab3Form &form = *form_;
    const void *member = membersOf(form).at(record.name);

    if (record.kind == ComponentKind::Timer) {
        const std::map<std::string_view, const Timer *> cycleTimers{
            {"Timer1", &form.cycle().timer1()},
            {"Timer2", &form.cycle().timer2()},
            {"Timer3", &form.cycle().timer3()},
        };
        const Timer *timer = cycleTimers.at(record.name);
        EXPECT_EQ(member, timer) << "the member of that name is the cycle's timer";
        const auto &stored = std::get<TimerSettings>(record.settings);
        EXPECT_EQ(timer->enabled(), stored.enabled);
        EXPECT_EQ(timer->interval(), stored.interval);
        EXPECT_FALSE(timer->counting());
        EXPECT_EQ(form.findChild<QWidget *>(qText(record.name)), nullptr) << "a timer takes no room";
        return;
    }

    auto *widget = form.findChild<QWidget *>(qText(record.name));
    ASSERT_NE(widget, nullptr);

    QWidget *expectedParent = record.parent == windowRecord().name
        ? form.client()
        : form.findChild<QWidget *>(qText(record.parent));
    EXPECT_EQ(widget->parentWidget(), expectedParent);

    const QFont ownFont = schematicFont(record.font == FontRole::None ? FontRole::Window : record.font);
    switch (record.kind) {
    case ComponentKind::Label: {
        auto *label = qobject_cast<Label *>(widget);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(member, label) << "the member of that name";
        EXPECT_EQ(label->text(), qText(record.caption));
        EXPECT_EQ(label->font(), ownFont);
        EXPECT_EQ(label->pos(), QPoint(record.left, record.top));
        const QFontMetrics metrics(label->font());
        EXPECT_EQ(label->width(), metrics.horizontalAdvance(label->text()));
        // The stand-in face keeps the stored line heights: no label grows
        // downwards into the slot below it.
        EXPECT_EQ(label->height(), record.height);
        EXPECT_LE(std::abs(label->width() - record.width), kLabelWidthSlack);
        break;
    }
    case ComponentKind::Picture: {
        auto *picture = qobject_cast<PictureControl *>(widget);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(member, picture) << "the member of that name";
        EXPECT_EQ(picture->geometry(), QRect(record.left, record.top, record.width, record.height));
        EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
        // After the creation event only the black picture of each indicator shows.
        EXPECT_EQ(picture->isShown(), isBlackPicture(record.name));
        break;
    }
    case ComponentKind::PushButton: {
        auto *button = qobject_cast<PushButton *>(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(member, button) << "the member of that name";
        EXPECT_EQ(button->text(), qText(record.caption));
        EXPECT_EQ(button->geometry(), QRect(record.left, record.top, record.width, record.height));
        EXPECT_EQ(button->font(), ownFont);
        EXPECT_FALSE(button->isDefault()) << "no button is default before the window is active";
        break;
    }
    case ComponentKind::SpinEdit: {
        auto *field = qobject_cast<SpinEdit *>(widget);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(member, field) << "the member of that name";
        EXPECT_EQ(field->geometry(), QRect(record.left, record.top, record.width, record.height));
        EXPECT_EQ(field->font(), ownFont);
        const auto &stored = std::get<SpinSettings>(record.settings);
        EXPECT_EQ(field->value(), stored.value);
        EXPECT_EQ(field->text(), QString::number(stored.value));
        break;
    }
    case ComponentKind::Panel: {
        auto *panel = qobject_cast<lab3::Panel *>(widget);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(member, panel) << "the member of that name";
        EXPECT_EQ(widget->geometry(), QRect(record.left, record.top, record.width, record.height));
        EXPECT_EQ(widget->font(), ownFont);
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
        break;
    }
    case ComponentKind::Window:
    case ComponentKind::Timer:
        FAIL() << "not a component kind";
    }
    EXPECT_FALSE(widget->isHidden()); // pictures stay mapped: hiding one only stops its painting
}

INSTANTIATE_TEST_SUITE_P(AllComponents, EveryRecord, ::testing::ValuesIn(componentRecords()),
                         [](const ::testing::TestParamInfo<ComponentRecord> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(FormTest, WindowItselfIsAsStored)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("Lab3Form"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lab3Form"));
    // Client area: the stored outer 735 x 599 less a 4 px frame and a 19 px
    // title bar.
    EXPECT_EQ(form->size(), QSize(727, 572));
    showActive();
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(209, 106));
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    EXPECT_EQ(form->horizontalScrollBar()->isVisible(), false);
    EXPECT_EQ(form->verticalScrollBar()->isVisible(), false);
}

TEST_F(FormTest, ChildWindowsStackAboveGraphicSiblingsAndLaterAboveEarlier)
{
    // children() runs from the bottom of the stack to its top.
    for (QWidget *parent : form->findChildren<QWidget *>()) {
        bool windowedSeen = false;
        int lastCreation = -1;
        for (QObject *child : parent->children()) {
            const ComponentRecord *record = recordNamed(child->objectName());
            if (!record)
                continue;
            SCOPED_TRACE(std::string(record->name));
            if (isWindowed(record->kind))
                windowedSeen = true;
            else
                EXPECT_FALSE(windowedSeen) << "a label or picture above a child window";
            if (!isWindowed(record->kind)) {
                const int creation = int(record - componentRecords().data());
                EXPECT_GT(creation, lastCreation) << "graphic siblings out of creation order";
                lastCreation = creation;
            }
        }
    }
}

// The colour a panel shows at one of its own pixels: a raised one-pixel
// bevel, the shadow taking the whole right column and bottom row.
QRgb bevelPixel(const QPalette &palette, QSize size, QPoint at)
{
    if (at.x() == size.width() - 1 || at.y() == size.height() - 1)
        return palette.color(QPalette::Dark).rgb();
    if (at.x() == 0 || at.y() == 0)
        return palette.color(QPalette::Light).rgb();
    return palette.color(QPalette::Button).rgb();
}

// A system palette whose button colours differ from each other and from the
// window's silver, so that every colour is told apart.
class SystemColours : public FormTest {
protected:
    void SetUp() override
    {
        palette_.set({{QPalette::Button, QColor(200, 220, 240)},
                      {QPalette::Light, QColor(250, 251, 252)},
                      {QPalette::Dark, QColor(90, 100, 110)},
                      {QPalette::Window, QColor(20, 30, 40)},
                      {QPalette::WindowText, QColor(0, 0, 0)}});
        FormTest::SetUp();
    }
    void TearDown() override { palette_.restore(); }

    testsupport::SystemPalette palette_;
};

TEST_F(SystemColours, PanelCornersFollowTheBevelRule)
{
    const QImage client = paintedClient();
    const QPalette palette = QApplication::palette();
    for (const ComponentRecord &record : componentRecords()) {
        if (record.kind != ComponentKind::Panel)
            continue;
        SCOPED_TRACE(std::string(record.name));
        const QPoint topLeft(record.left, record.top);
        const int right = record.width - 1;
        const int bottom = record.height - 1;
        EXPECT_EQ(client.pixel(topLeft), palette.color(QPalette::Light).rgb());
        EXPECT_EQ(client.pixel(topLeft + QPoint(right, 0)), palette.color(QPalette::Dark).rgb());
        EXPECT_EQ(client.pixel(topLeft + QPoint(0, bottom)), palette.color(QPalette::Dark).rgb());
        EXPECT_EQ(client.pixel(topLeft + QPoint(right - 1, 0)), palette.color(QPalette::Light).rgb());
        EXPECT_EQ(client.pixel(topLeft + QPoint(1, 1)), palette.color(QPalette::Button).rgb());
    }
    // The CPU block's corners in window pixels.
    EXPECT_EQ(client.pixel(32, 64), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(client.pixel(144, 64), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(client.pixel(32, 296), palette.color(QPalette::Dark).rgb());
}

TEST_F(SystemColours, WindowStaysSilverWhilePanelsAndTheirLabelsTakeButtonFace)
{
    const QImage client = paintedClient();
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    // Empty window area, top-left and right of the blocks.
    EXPECT_EQ(client.pixel(0, 0), kWindowSilver);
    EXPECT_EQ(client.pixel(710, 300), kWindowSilver);
    // A label's first column is background where its first glyph has no ink:
    // the box of "___" is blank above its underscores.
    for (Label *label : {form->Label25, form->Label31, form->Label2, form->Label26, form->Label30}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QPoint corner = label->mapTo(form->client(), QPoint(0, 0));
        const bool onPanel = qobject_cast<lab3::Panel *>(label->parentWidget()) != nullptr;
        EXPECT_EQ(client.pixel(corner), onPanel ? face : kWindowSilver);
    }
}

// What the window shows at one of its pixels, worked out from the table: the
// last-created panel that contains it, else the visible picture whose slot
// contains it (its image, or what lies beneath where the image ends), else
// silver.
QRgb expectedWindowPixel(const TLab3Form &form, QPoint at)
{
    std::optional<QRgb> colour;
    for (const ComponentRecord &record : componentRecords()) {
        if (record.parent != windowRecord().name)
            continue;
        const QRect bounds(record.left, record.top, record.width, record.height);
        if (!bounds.contains(at))
            continue;
        if (record.kind == ComponentKind::Panel)
            colour = bevelPixel(QApplication::palette(), bounds.size(), at - bounds.topLeft());
        if (record.kind == ComponentKind::Picture && !colour) {
            const auto *picture = form.findChild<PictureControl *>(qText(record.name));
            const QPoint inside = at - bounds.topLeft();
            if (picture->isShown() && picture->image().rect().contains(inside))
                colour = picture->image().pixel(inside);
        }
    }
    return colour.value_or(kWindowSilver);
}

// The first and last column of every picture slot on the window: where a
// block's edge lies over the slot, the block shows.
TEST_F(SystemColours, PanelEdgesCoverTheSlotColumnsTheyOverlap)
{
    const QImage client = paintedClient();
    for (Indicator indicator : kIndicators) {
        const ComponentRecord &slot = slotRecord(indicator);
        if (slot.parent != windowRecord().name)
            continue; // the lamp's slot lies inside its block
        const QRect rect = toQRect(windowRect(slot));
        for (int x : {rect.left(), rect.right()}) {
            SCOPED_TRACE(std::string(name(indicator)) + " slot, column " + std::to_string(x));
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                ASSERT_EQ(client.pixel(x, y), expectedWindowPixel(*form, {x, y})) << "y " << y;
        }
    }
    // The gap between the PPI and PT blocks shows the pictures' own columns.
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
    const QRgb shadow = QApplication::palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(client.pixel(144, 200), shadow) << "covered by the CPU block's right edge";
    EXPECT_NE(client.pixel(144, 400), shadow);
    EXPECT_NE(client.pixel(296, 310), face);
}

TEST_F(FormTest, EnlargedWindowShowsSilverRightAndBelowWithComponentsInPlace)
{
    showActive();
    const QRect before = form->Panel4->geometry();
    form->resize(1000, 800);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->viewport()->size() == QSize(1000, 800); }));
    EXPECT_EQ(form->Panel4->geometry(), before);
    EXPECT_EQ(form->client()->pos(), QPoint(0, 0));
    const QImage client = paintedClient();
    EXPECT_EQ(client.pixel(990, 790), kWindowSilver);
    EXPECT_EQ(client.pixel(720, 300), kWindowSilver);
}

} // namespace
} // namespace lab3
