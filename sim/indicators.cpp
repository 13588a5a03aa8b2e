/*
 * Maps each indicator to its states and pictures through constant tables, and names them for code
 * and for speech. It also keeps the model: one state per indicator and one visible flag per
 * picture. Each typed set() maps to the shared State and goes through apply(). apply() shows the
 * state's picture, hides the rest of the indicator's group in the group's order, and then records
 * the state. Picture listeners hear only real visibility flips, and state listeners only real
 * state changes.
 */
#include "sim/indicators.h"

#include "i18n/words.h"

#include <stdexcept>
#include <string>

namespace lab3 {
namespace {

// Each indicator's states and the picture of each, in visiting order.
struct StatePicture {
    State state;
    Picture picture;
};

// Each table lists its indicator's black state first and follows the Picture enum's grouping.
constexpr StatePicture kM[] = {{State::black, Picture::m_black}, {State::green, Picture::m_green}};
constexpr StatePicture kM1[] = {{State::black, Picture::m1_black},
                                {State::green_green, Picture::m1_green_green},
                                {State::green_red, Picture::m1_green_red}};
constexpr StatePicture kCircle[] = {{State::black, Picture::black_circle},
                                    {State::green, Picture::green_circle},
                                    {State::red, Picture::red_circle}};
constexpr StatePicture kArowL[] = {{State::black, Picture::arow_black_l},
                                   {State::green, Picture::arow_green_l}};
constexpr StatePicture kArowR[] = {{State::black, Picture::arow_black_r},
                                   {State::green, Picture::arow_green_r},
                                   {State::red, Picture::arow_red_r}};

std::span<const StatePicture> table(Indicator indicator)
{
    switch (indicator) {
    case Indicator::m: return kM;
    case Indicator::m1: return kM1;
    case Indicator::circle: return kCircle;
    case Indicator::arow_l: return kArowL;
    case Indicator::arow_r: return kArowR;
    }
    // Every Indicator has a case, so this throw is reached only by a value that no enumerator
    // names.
    throw std::invalid_argument("unknown indicator");
}

// Pictures in visiting order, grouped by indicator: the Picture enum's order.
constexpr Picture kAllPictures[] = {
    Picture::m_black, Picture::m_green,
    Picture::m1_black, Picture::m1_green_green, Picture::m1_green_red,
    Picture::black_circle, Picture::green_circle, Picture::red_circle,
    Picture::arow_black_l, Picture::arow_green_l,
    Picture::arow_black_r, Picture::arow_green_r, Picture::arow_red_r,
};
static_assert(std::size(kAllPictures) == kPictureCount);

// These are offsets into kAllPictures: entry i is indicator i's first picture and entry i+1 is one
// past its last, so circle (2) owns pictures 5 to 7.
constexpr std::size_t kFirstPicture[] = {0, 2, 5, 8, 10, kPictureCount};

std::size_t index(Indicator indicator) { return static_cast<std::size_t>(indicator); }
std::size_t index(Picture picture) { return static_cast<std::size_t>(picture); }

} // namespace

std::string_view spokenName(Indicator indicator)
{
    // The array is indexed by the enumerator's value, so it must follow the Indicator enum's
    // order; the same holds for the other name and state arrays below.
    constexpr std::string_view names[] = {N_("bus indicator"), N_("counter link"), N_("object lamp"),
                                          N_("readiness arrow"), N_("control arrow")};
    return localized(names[index(indicator)]);
}

std::string_view spokenState(State state)
{
    constexpr std::string_view words[] = {N_("black"), N_("green"), N_("red"), N_("both wires green"),
                                          N_("gate wire green, output wire red")};
    return localized(words[static_cast<std::size_t>(state)]);
}

std::string_view name(Indicator indicator)
{
    constexpr std::string_view names[] = {"m", "m1", "circle", "arow_l", "arow_r"};
    return names[index(indicator)];
}

std::string_view name(State state)
{
    constexpr std::string_view names[] = {"black", "green", "red", "green_green", "green_red"};
    return names[static_cast<std::size_t>(state)];
}

std::string_view name(Picture picture)
{
    constexpr std::string_view names[] = {
        "m_black", "m_green",
        "m1_black", "m1_green_green", "m1_green_red",
        "black_circle", "green_circle", "red_circle",
        "arow_black_l", "arow_green_l",
        "arow_black_r", "arow_green_r", "arow_red_r",
    };
    return names[index(picture)];
}

std::span<const Picture> pictures(Indicator indicator)
{
    const std::size_t first = kFirstPicture[index(indicator)];
    // For m1, first is 2 and the next group starts at 5, which gives the three pictures m1_black
    // to m1_green_red.
    return std::span<const Picture>(kAllPictures).subspan(first, kFirstPicture[index(indicator) + 1] - first);
}

Indicator indicatorOf(Picture picture)
{
    // Finds the first group whose end lies past the picture. green_circle (6) passes m (end 2) and
    // m1 (end 5) and lands on circle (end 8).
    for (Indicator indicator : kIndicators) {
        if (index(picture) < kFirstPicture[index(indicator) + 1])
            return indicator;
    }
    throw std::invalid_argument("unknown picture");
}

std::optional<Picture> pictureOf(Indicator indicator, State state)
{
    for (const StatePicture &entry : table(indicator)) {
        if (entry.state == state)
            return entry.picture;
    }
    // An indicator that lacks the state, such as m with red, gives empty.
    return std::nullopt;
}

IndicatorModel::IndicatorModel() { visible_.fill(true); }

void IndicatorModel::set(MState s)
{
    apply(Indicator::m, s == MState::black ? State::black : State::green);
}

void IndicatorModel::set(M1State s)
{
    constexpr State states[] = {State::black, State::green_green, State::green_red};
    apply(Indicator::m1, states[static_cast<std::size_t>(s)]);
}

void IndicatorModel::set(CircleState s)
{
    constexpr State states[] = {State::black, State::green, State::red};
    apply(Indicator::circle, states[static_cast<std::size_t>(s)]);
}

void IndicatorModel::set(ArowLState s)
{
    apply(Indicator::arow_l, s == ArowLState::black ? State::black : State::green);
}

void IndicatorModel::set(ArowRState s)
{
    constexpr State states[] = {State::black, State::green, State::red};
    apply(Indicator::arow_r, states[static_cast<std::size_t>(s)]);
}

void IndicatorModel::resetToBlack()
{
    set(MState::black);
    set(M1State::black);
    set(CircleState::black);
    set(ArowLState::black);
    set(ArowRState::black);
}

std::optional<State> IndicatorModel::state(Indicator indicator) const { return states_[index(indicator)]; }

bool IndicatorModel::isVisible(Picture picture) const { return visible_[index(picture)]; }

void IndicatorModel::apply(Indicator indicator, State s)
{
    // Every state that the typed set() overloads map to has an entry in its indicator's table, so
    // this dereference always finds a picture.
    const Picture shown = *pictureOf(indicator, s);
    // Hides and shows in group order. Taking circle from green to red leaves black_circle hidden
    // without a notice, hides green_circle, then shows red_circle. Every picture starts visible,
    // so the first reset only hides the non-black ones.
    for (Picture picture : pictures(indicator))
        setVisible(picture, picture == shown);
    const std::optional<State> before = states_[index(indicator)];
    states_[index(indicator)] = s;
    // The old state is read before the overwrite, and state listeners hear of a change only after
    // every picture has been updated.
    if (before != s)
        stateListeners_.notify([&](IndicatorStateObserver &l) { l.stateChanged(indicator, before, s); });
}

void IndicatorModel::setVisible(Picture picture, bool visible)
{
    if (visible_[index(picture)] == visible)
        return; // nothing to show or hide, nothing to repaint
    visible_[index(picture)] = visible;
    pictureListeners_.notify([&](IndicatorObserver &l) { l.pictureVisibilityChanged(picture, visible); });
}

} // namespace lab3
