/*
 * Gives one indicator a single accessibility object whose name and description are the spoken
 * words for the indicator and its current state in the session's model. The first of `pictures`,
 * which must not be empty, supplies its owning parent widget and its screen rectangle. It listens
 * to the session from construction to destruction and announces later state changes as
 * DescriptionChanged events.
 */
#include "ui/indicatornode.h"

#include "form/formsession.h"
#include "ui/picturecontrol.h"

#include <QAccessible>

#include <string_view>

namespace lab3 {
namespace {

// The model's words come from the catalogue: UTF-8.
QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

IndicatorNode::IndicatorNode(Indicator indicator, FormSession &session, std::span<PictureControl *const> pictures)
    : QObject(pictures.front()->parentWidget()), indicator_(indicator), session_(session),
      model_(session.cycle().indicators()), slot_(pictures.front())
{
    session_.listeners().add(this);
}

IndicatorNode::~IndicatorNode() { session_.listeners().remove(this); }

QString IndicatorNode::name() const { return utf8(spokenName(indicator_)); }

QString IndicatorNode::stateText() const
{
    const auto state = model_.state(indicator_);
    // No state yet gives an empty description.
    return state ? utf8(spokenState(*state)) : QString();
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
