#include "ui/indicatornode.h"

#include "form/formsession.h"
#include "ui/picturecontrol.h"

#include <QAccessible>

#include <string_view>

namespace lab3 {
namespace {

struct IndicatorWords {
    Indicator indicator;
    std::string_view name;
};
constexpr IndicatorWords kIndicatorNames[] = {
    {Indicator::m, "bus indicator"},         {Indicator::m1, "counter link"},
    {Indicator::circle, "object lamp"},      {Indicator::arow_l, "readiness arrow"},
    {Indicator::arow_r, "control arrow"},
};

struct StateWords {
    State state;
    std::string_view words;
};
constexpr StateWords kStateWords[] = {
    {State::black, "black"},
    {State::green, "green"},
    {State::red, "red"},
    {State::green_green, "both wires green"},
    {State::green_red, "gate wire green, output wire red"},
};

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

IndicatorNode::IndicatorNode(Indicator indicator, FormSession &session, std::span<PictureControl *const> pictures)
    : QObject(pictures.front()->parentWidget()), indicator_(indicator), session_(session),
      model_(session.cycle().indicators()), slot_(pictures.front())
{
    session_.listeners().add(this);
}

IndicatorNode::~IndicatorNode() { session_.listeners().remove(this); }

QString IndicatorNode::name() const
{
    for (const IndicatorWords &entry : kIndicatorNames)
        if (entry.indicator == indicator_)
            return latin1(entry.name);
    return {};
}

QString IndicatorNode::stateText() const
{
    const auto state = model_.state(indicator_);
    if (!state)
        return {};
    for (const StateWords &entry : kStateWords)
        if (entry.state == *state)
            return latin1(entry.words);
    return {};
}

QWidget *IndicatorNode::slotParent() const { return slot_->parentWidget(); }

QRect IndicatorNode::screenRect() const { return {slot_->mapToGlobal(QPoint(0, 0)), slot_->size()}; }

void IndicatorNode::indicatorChanged(Indicator indicator, std::optional<State> before, State)
{
    // The first state, set as the window is made, is no change to announce.
    if (indicator != indicator_ || !before)
        return;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace lab3
