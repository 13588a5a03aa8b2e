#pragma once

#include "schematic/geometry.h"
#include "sim/indicators.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace lab3 {

enum class ComponentKind { Window, Panel, Label, Picture, PushButton, SpinEdit, Timer };

// The three fonts of the schematic; None for components that show no text.
// A component stored with the window font has no font of its own and takes
// the window's.
enum class FontRole { None, Window, Legend, BlockTitle };

// The window's handlers, one per bound event.
enum class Binding {
    None,
    FormCreate,
    Button1Click,
    Timer1Timer,
    Timer2Timer,
    Timer3Timer,
    SpinEdit1Change,
    Button2Click,
};

struct SpinSettings {
    std::int32_t increment;
    std::int32_t minValue;
    std::int32_t maxValue;
    std::int32_t value;
};

struct TimerSettings {
    bool enabled;
    std::uint32_t interval;
};

using KindSettings = std::variant<std::monostate, SpinSettings, TimerSettings>;

inline constexpr int kNoTabOrder = -1;

// One stored component. Left and top are in the parent's client area; for the
// window itself they are the outer top-left corner on the screen and width and
// height are the outer size, frame and title bar included.
struct ComponentRecord {
    std::string_view name;
    ComponentKind kind;
    std::string_view parent; // empty for the window
    int left;
    int top;
    int width;
    int height;
    std::string_view caption; // UTF-8
    FontRole font;
    int tabOrder;
    KindSettings settings;
    Binding binding;
};

// Every component by its name, in creation order.
enum class Component {
#define LAB3_COMPONENT(name, ...) name,
#include "schematic/components.def"
};

// The window's own record.
const ComponentRecord &windowRecord();

// The 57 components in creation order: each panel is followed at once by its
// own components. A component's place here is its Component value.
std::span<const ComponentRecord> componentRecords();
const ComponentRecord &record(Component component);

// Where a component stands in the window's client area: its stored
// rectangle moved by its parents' offsets.
Rect windowRect(const ComponentRecord &record);

// One of the pictures that share the indicator's slot: its rectangle is the
// slot, its parent the control the slot lies on.
const ComponentRecord &slotRecord(Indicator indicator);

// The caption a container is known by, as screen readers name a block and the
// field in it: the first label among its children, in creation order; empty
// when it holds none.
std::string_view firstCaption(std::string_view parent);

// Panels, push buttons and the speed field are child windows; labels and
// pictures are painted on their parent; timers are not shown at all.
bool isWindowed(ComponentKind kind);
bool takesFocus(ComponentKind kind);

// The focusable components in tab sequence: a depth-first walk of the
// windowed components, each parent's children in tab order.
std::vector<std::string_view> tabSequence();

// The window's client area: the stored outer size less the frame and the
// title bar it was laid out with.
Size clientSize();

// Largest right and bottom edge among the window's visible components: the
// room the content needs before scroll bars appear.
Size scrollExtent();

} // namespace lab3
