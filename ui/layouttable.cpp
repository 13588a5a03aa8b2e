/*
 * Keeps the form's layout as constant records: one for the window and a fixed table for everything
 * on it. Each row gives kind, parent name, position and size, caption, font role, tab order,
 * kind-specific settings and event binding. Parents are linked by name only, so the tree is
 * recovered by scanning the table for rows whose parent matches, and every query rescans because
 * nothing is indexed or cached. Those scans yield the focus sequence, a depth-first walk through
 * windowed rows in tab order, and the scroll extent, the box covered by rows placed directly on
 * the window.
 */
#include "ui/layouttable.h"

#include <algorithm>
#include <array>

namespace lab3 {
namespace {

using K = ComponentKind;
using F = FontRole;
using B = Binding;

// Labels, pictures, timers and the window carry this marker. Every windowed row in the table has a
// real tab position instead.
constexpr int none = kNoTabOrder;
// Settings for every kind that needs none of its own; only the spin edit and the three timers
// carry filled-in settings.
constexpr KindSettings plain{};
// The speed field steps by 20 from a starting value of 400, the same interval the stored timers
// hold.
constexpr SpinSettings kSpeedField{.increment = 20, .minValue = 0, .maxValue = 0, .value = 400};
// All three timers share these stored settings and so are stored disabled.
constexpr TimerSettings kStoredTimer{.enabled = false, .interval = 400};

// The window is kept apart from kComponents, so componentRecords() never yields it and
// findRecord() has to test its name separately. It is the only row with the FormCreate binding,
// and rows below name it as parent by the same string. Several picture rows share exactly the same
// box, for instance m_black and m_green at 144,64 sized 153 by 497. Adding or removing a row means
// changing the array's size of 57 with it.
constexpr ComponentRecord kWindow{
    "Lab3Form", K::Window, "", 209, 106, 735, 599, "Lab3Form", F::Window, none, plain, B::FormCreate};

// clang-format off
constexpr std::array<ComponentRecord, 57> kComponents{{
    // name              kind           parent      left  top  width height caption                                      font           tab   settings      binding
    {"m_black",          K::Picture,    "Lab3Form",  144,  64,  153,  497, "",                                           F::None,       none, plain,        B::None},
    {"m_green",          K::Picture,    "Lab3Form",  144,  64,  153,  497, "",                                           F::None,       none, plain,        B::None},
    {"arow_black_l",     K::Picture,    "Lab3Form",  424, 184,  129,    9, "",                                           F::None,       none, plain,        B::None},
    {"arow_green_l",     K::Picture,    "Lab3Form",  424, 184,  129,    9, "",                                           F::None,       none, plain,        B::None},
    {"Label26",          K::Label,      "Lab3Form",  440, 168,   98,   16, "\"Готовность\"",                             F::Legend,     none, plain,        B::None},
    {"Label30",          K::Label,      "Lab3Form",  432, 120,  104,   16, "\"Управление\"",                             F::Legend,     none, plain,        B::None},
    {"m1_black",         K::Picture,    "Lab3Form",  424, 248,   49,  185, "",                                           F::None,       none, plain,        B::None},
    {"m1_green_green",   K::Picture,    "Lab3Form",  424, 248,   49,  185, "",                                           F::None,       none, plain,        B::None},
    {"m1_green_red",     K::Picture,    "Lab3Form",  424, 248,   49,  185, "",                                           F::None,       none, plain,        B::None},
    {"arow_red_r",       K::Picture,    "Lab3Form",  424, 136,  129,    9, "",                                           F::None,       none, plain,        B::None},
    {"arow_green_r",     K::Picture,    "Lab3Form",  424, 136,  129,    9, "",                                           F::None,       none, plain,        B::None},
    {"arow_black_r",     K::Picture,    "Lab3Form",  424, 136,  129,    9, "",                                           F::None,       none, plain,        B::None},

    // CPU block
    {"panel1",           K::Panel,      "Lab3Form",   32,  64,  113,  233, "",                                           F::Window,     0,    plain,        B::None},
    {"Label1",           K::Label,      "panel1",     32,  88,   42,   24, "CPU",                                        F::BlockTitle, none, plain,        B::None},

    // PPI block (8255)
    {"Panel2",           K::Panel,      "Lab3Form",  296,  56,  129,  241, "",                                           F::Window,     1,    plain,        B::None},
    {"Label4",           K::Label,      "Panel2",     48,   8,   32,   24, "PPI",                                        F::BlockTitle, none, plain,        B::None},
    {"Label5",           K::Label,      "Panel2",     40,  32,   50,   24, "I8255",                                      F::BlockTitle, none, plain,        B::None},
    {"Label8",           K::Label,      "Panel2",      8,  24,    8,   13, "D",                                          F::Window,     none, plain,        B::None},
    {"Label9",           K::Label,      "Panel2",      8,  64,   19,   13, "WR",                                         F::Window,     none, plain,        B::None},
    {"Label10",          K::Label,      "Panel2",      8,  96,   16,   13, "RD",                                         F::Window,     none, plain,        B::None},
    {"Label11",          K::Label,      "Panel2",      8, 136,   13,   13, "A1",                                         F::Window,     none, plain,        B::None},
    {"Label12",          K::Label,      "Panel2",      8, 160,   13,   13, "A0",                                         F::Window,     none, plain,        B::None},
    {"Label13",          K::Label,      "Panel2",      8, 216,   20,   13, "CS1",                                        F::Window,     none, plain,        B::None},
    {"Label14",          K::Label,      "Panel2",     96,  72,   26,   13, "PC(4)",                                      F::Window,     none, plain,        B::None},
    {"Label15",          K::Label,      "Panel2",     96, 128,   26,   13, "PC(0)",                                      F::Window,     none, plain,        B::None},
    {"Label16",          K::Label,      "Panel2",     96, 192,   26,   13, "PC(1)",                                      F::Window,     none, plain,        B::None},
    {"Label17",          K::Label,      "Panel2",     96, 216,   26,   13, "PC(5)",                                      F::Window,     none, plain,        B::None},
    {"Label25",          K::Label,      "Panel2",      8,  48,   18,   13, "___",                                        F::Window,     none, plain,        B::None},
    {"Label27",          K::Label,      "Panel2",      8,  80,   18,   13, "___",                                        F::Window,     none, plain,        B::None},
    {"Label29",          K::Label,      "Panel2",      8, 200,   18,   13, "___",                                        F::Window,     none, plain,        B::None},

    // PT block (8253)
    {"Panel3",           K::Panel,      "Lab3Form",  296, 320,  129,  241, "",                                           F::Window,     2,    plain,        B::None},
    {"Label6",           K::Label,      "Panel3",     48,   8,   27,   24, "PT",                                         F::BlockTitle, none, plain,        B::None},
    {"Label7",           K::Label,      "Panel3",     40,  32,   50,   24, "I8253",                                      F::BlockTitle, none, plain,        B::None},
    {"Label18",          K::Label,      "Panel3",      8,  24,    8,   13, "D",                                          F::Window,     none, plain,        B::None},
    {"Label19",          K::Label,      "Panel3",      8,  64,   19,   13, "WR",                                         F::Window,     none, plain,        B::None},
    {"Label20",          K::Label,      "Panel3",      8,  96,   16,   13, "RD",                                         F::Window,     none, plain,        B::None},
    {"Label21",          K::Label,      "Panel3",      8, 136,   13,   13, "A1",                                         F::Window,     none, plain,        B::None},
    {"Label22",          K::Label,      "Panel3",      8, 160,   13,   13, "A0",                                         F::Window,     none, plain,        B::None},
    {"Label23",          K::Label,      "Panel3",      8, 192,   20,   13, "CS2",                                        F::Window,     none, plain,        B::None},
    {"Label24",          K::Label,      "Panel3",     72,  72,   44,   13, "Gate Сч0",                                   F::Window,     none, plain,        B::None},
    {"Label28",          K::Label,      "Panel3",     80, 104,   38,   13, "Out Сч0",                                    F::Window,     none, plain,        B::None},
    {"Label31",          K::Label,      "Panel3",      8,  48,   18,   13, "___",                                        F::Window,     none, plain,        B::None},
    {"Label32",          K::Label,      "Panel3",      8,  80,   18,   13, "___",                                        F::Window,     none, plain,        B::None},
    {"Label33",          K::Label,      "Panel3",      8, 176,   18,   13, "___",                                        F::Window,     none, plain,        B::None},

    // OBJ block
    {"Panel4",           K::Panel,      "Lab3Form",  552,  56,  145,  241, "",                                           F::Window,     3,    plain,        B::None},
    {"Label3",           K::Label,      "Panel4",     48,  24,   40,   24, "OBJ",                                        F::BlockTitle, none, plain,        B::None},
    {"black_circle",     K::Picture,    "Panel4",     40,  64,   65,   57, "",                                           F::None,       none, plain,        B::None},
    {"green_circle",     K::Picture,    "Panel4",     40,  64,   65,   57, "",                                           F::None,       none, plain,        B::None},
    {"red_circle",       K::Picture,    "Panel4",     40,  64,   65,   57, "",                                           F::None,       none, plain,        B::None},
    {"Button1",          K::PushButton, "Panel4",     24, 168,   41,   41, "Start",                                      F::Window,     0,    plain,        B::Button1Click},
    {"Button2",          K::PushButton, "Panel4",     80, 168,   41,   41, "Stop",                                       F::Window,     1,    plain,        B::Button2Click},

    // title strip
    {"Panel5",           K::Panel,      "Lab3Form",   32,   8,  665,   33, "",                                           F::Window,     4,    plain,        B::None},
    {"Label2",           K::Label,      "Panel5",    232,   8,  274,   16, "Скорость обмена данных с объектом",          F::Legend,     none, plain,        B::None},
    {"SpinEdit1",        K::SpinEdit,   "Panel5",    520,   8,   65,   22, "",                                           F::Window,     0,    kSpeedField,  B::SpinEdit1Change},

    // timers: the stored positions place nothing
    {"Timer1",           K::Timer,      "Lab3Form",   40,   8,    0,    0, "",                                           F::None,       none, kStoredTimer, B::Timer1Timer},
    {"Timer2",           K::Timer,      "Lab3Form",   80,   8,    0,    0, "",                                           F::None,       none, kStoredTimer, B::Timer2Timer},
    {"Timer3",           K::Timer,      "Lab3Form",  120,   8,    0,    0, "",                                           F::None,       none, kStoredTimer, B::Timer3Timer},
}};
// clang-format on

std::vector<const ComponentRecord *> windowedChildrenInTabOrder(std::string_view parent)
{
    // Only direct children that are panels, buttons or spin edits are collected. They are pointers
    // into the static table, so they stay valid for the program's life.
    std::vector<const ComponentRecord *> children;
    for (const ComponentRecord &record : kComponents)
        if (record.parent == parent && isWindowed(record.kind))
            children.push_back(&record);
    // stable_sort keeps table order among equal tab numbers. Numbers are only compared within one
    // parent, so panel1 and Button1 both holding 0 do not clash.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto *a, const auto *b) { return a->tabOrder < b->tabOrder; });
    return children;
}

// Appends focusable names depth first. A windowed row that cannot take the focus, such as a panel,
// adds nothing itself, but its children are visited in its place before the next sibling.
void walkTabOrder(std::string_view parent, std::vector<std::string_view> &sequence)
{
    for (const ComponentRecord *child : windowedChildrenInTabOrder(parent)) {
        if (takesFocus(child->kind))
            sequence.push_back(child->name);
        // Recursing into buttons and spin edits finds nothing, since no row names them as parent.
        walkTabOrder(child->name, sequence);
    }
}

} // namespace

const ComponentRecord &windowRecord() { return kWindow; }

// A view over the child rows only, in table order; the window's own row is not among them.
std::span<const ComponentRecord> componentRecords() { return kComponents; }

// Matches the name exactly, testing the window first and then scanning the table in order, so the
// first row with that name wins. An unknown name gives nullptr, which callers must check.
const ComponentRecord *findRecord(std::string_view name)
{
    if (name == kWindow.name)
        return &kWindow;
    const auto it = std::find_if(kComponents.begin(), kComponents.end(),
                                 [name](const ComponentRecord &r) { return r.name == name; });
    return it == kComponents.end() ? nullptr : &*it;
}

bool isWindowed(ComponentKind kind)
{
    // These are the only kinds the tab walk sorts and descends into.
    return kind == K::Panel || kind == K::PushButton || kind == K::SpinEdit;
}

// This is a subset of the windowed kinds: panels are windowed but never take the focus, so the
// walk skips them while still visiting their children.
bool takesFocus(ComponentKind kind) { return kind == K::PushButton || kind == K::SpinEdit; }

// On the current table, the window's windowed children sort as panel1, Panel2, Panel3, Panel4,
// Panel5 by tab numbers 0 to 4. The first three hold only labels and add nothing. Panel4 gives
// Button1 (0) then Button2 (1), and Panel5 gives SpinEdit1, so the result is Button1, Button2,
// SpinEdit1.
std::vector<std::string_view> tabSequence()
{
    std::vector<std::string_view> sequence;
    walkTabOrder(kWindow.name, sequence);
    return sequence;
}

// Takes the largest right edge (left + width) and bottom edge (top + height) over the window's
// direct children. Rows inside panels are skipped, and timers too, since their stored positions
// place nothing. With no qualifying row the result stays 0 by 0.
Extent scrollExtent()
{
    Extent extent{0, 0};
    for (const ComponentRecord &record : kComponents) {
        if (record.parent != kWindow.name || record.kind == K::Timer)
            continue;
        extent.width = std::max(extent.width, record.left + record.width);
        extent.height = std::max(extent.height, record.top + record.height);
    }
    // On the current table the width is 697, from Panel4 (552 + 145) and Panel5 (32 + 665), and
    // the height is 561, from Panel3 (320 + 241) and the bus pictures (64 + 497). The window's own
    // stored 735 by 599 plays no part.
    return extent;
}

} // namespace lab3
