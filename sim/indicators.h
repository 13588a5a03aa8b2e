#pragma once

#include "sim/listeners.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace lab3 {

// The five indicators of the schematic.
enum class Indicator { m, m1, circle, arow_l, arow_r };
inline constexpr std::array kIndicators{Indicator::m, Indicator::m1, Indicator::circle,
                                        Indicator::arow_l, Indicator::arow_r};

// Every state any indicator can show, for reading back. Which ones a given
// indicator has is fixed by the typed state enums below, the only way in.
enum class State { black, green, red, green_green, green_red };

// The thirteen pictures, grouped by indicator, each group in its visiting order.
enum class Picture {
    m_black, m_green,
    m1_black, m1_green_green, m1_green_red,
    black_circle, green_circle, red_circle,
    arow_black_l, arow_green_l,
    arow_black_r, arow_green_r, arow_red_r,
};
inline constexpr std::size_t kPictureCount = 13;

// Typed states: a state an indicator does not have cannot be written down.
enum class MState { black, green };
enum class M1State { black, green_green, green_red };
enum class CircleState { black, green, red };
enum class ArowLState { black, green };
enum class ArowRState { black, green, red };

std::string_view name(Indicator);
std::string_view name(State);
std::string_view name(Picture);  // spelled as the window's picture controls

// The indicators and their states in a user's words, the same for every
// face's screen reader and description: "object lamp", "gate wire green,
// output wire red".
std::string_view spokenName(Indicator);
std::string_view spokenState(State);

// The pictures of one indicator, in the order they are visited on a change.
std::span<const Picture> pictures(Indicator);
Indicator indicatorOf(Picture);

// The picture that shows the indicator in that state; empty when the
// indicator has no such state.
std::optional<Picture> pictureOf(Indicator, State);

// Told of every picture that is actually shown or hidden; the window marks the
// picture's slot for repaint there. A no-op change is never reported.
class IndicatorObserver {
public:
    virtual ~IndicatorObserver() = default;
    virtual void pictureVisibilityChanged(Picture picture, bool visible) = 0;
};

// Told of every change of an indicator's state, after it is made; setting the
// state an indicator already has is no change. `before` is empty for the
// first state an indicator gets.
class IndicatorStateObserver {
public:
    virtual ~IndicatorStateObserver() = default;
    virtual void stateChanged(Indicator indicator, std::optional<State> before, State after) = 0;
};

// One state per indicator and the visibility of each picture. Pictures start
// visible, as the window creates them; the states are undefined until the
// first reset to black.
class IndicatorModel {
public:
    IndicatorModel();

    // Any number of listeners for pictures (the faces' repaints) and for
    // states (the recorder, a screen reader's bridge).
    ListenerList<IndicatorObserver> &pictureListeners() { return pictureListeners_; }
    ListenerList<IndicatorStateObserver> &stateListeners() { return stateListeners_; }

    void set(MState s);
    void set(M1State s);
    void set(CircleState s);
    void set(ArowLState s);
    void set(ArowRState s);

    // m, m1, circle, arow_l, arow_r to black, in that order.
    void resetToBlack();

    std::optional<State> state(Indicator indicator) const;
    bool isVisible(Picture picture) const;

private:
    void apply(Indicator indicator, State s);
    void setVisible(Picture picture, bool visible);

    std::array<std::optional<State>, kIndicators.size()> states_{};
    std::array<bool, kPictureCount> visible_{};
    ListenerList<IndicatorObserver> pictureListeners_;
    ListenerList<IndicatorStateObserver> stateListeners_;
};

} // namespace lab3
