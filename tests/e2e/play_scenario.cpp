// Plays one run of the shared table (tests/shared/scenarios.json) on the real
// window with real X input, every action at its time from one origin, then
// closes the window so that it writes its recording.
//
//   play_scenario LAB3 SCENARIOS_JSON NAME TRACE_CSV
//
// Prints how late each action was sent: a late send is the player's (or the
// machine's) delay, not the window's.
#include "schematic.h"
#include "support/lab3process.h"
#include "support/xdisplay.h"

#include "sim/colours.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lab3::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using namespace std::chrono_literals;

constexpr const char *kTitle = "Lab3Form";
constexpr milliseconds kWindowTimeout{20s};
constexpr milliseconds kPoll{2};
// After the first painting the program is still settling (fonts, the
// accessibility bridge); input sent then would be late for a reason of its own.
constexpr milliseconds kSettle{300};
// Long enough to answer a 10 MB request and see no second one.
constexpr milliseconds kClipboardTimeout{10s};
// Writing a recording with two 10 MB field texts takes a moment.
constexpr milliseconds kExitTimeout{30s};
constexpr std::size_t kShownTextLength = 24;

struct Action {
    enum class Kind { click, key, type, paste, press, release };
    milliseconds at;
    Kind kind;
    std::string argument;
};

struct Scenario {
    std::string name;
    std::vector<Action> actions;
    milliseconds end;
};

const std::map<std::string, Action::Kind> kKinds{
    {"click", Action::Kind::click}, {"key", Action::Kind::key},     {"type", Action::Kind::type},
    {"paste", Action::Kind::paste}, {"press", Action::Kind::press}, {"release", Action::Kind::release},
};

// A script's key names as the keys a user presses.
struct Chord {
    unsigned long keysym;
    unsigned long modifier = 0;
};
const std::map<std::string, Chord> kKeys{
    {"tab", {XK_Tab}},         {"backtab", {XK_Tab, XK_Shift_L}}, {"enter", {XK_Return}},
    {"space", {XK_space}},     {"escape", {XK_Escape}},           {"up", {XK_Up}},
    {"down", {XK_Down}},       {"left", {XK_Left}},               {"right", {XK_Right}},
    {"home", {XK_Home}},       {"end", {XK_End}},                 {"backspace", {XK_BackSpace}},
};

// A paste's text is written out, or given as a repeated character and a tail.
std::string textOf(const QJsonValue &argument)
{
    if (!argument.isObject())
        return argument.toString().toStdString();
    const QJsonObject parts = argument.toObject();
    return std::string(std::size_t(parts["count"].toInteger()), parts["repeat"].toString().toStdString().at(0)) +
           parts["tail"].toString().toStdString();
}

bool playable(const Action &action)
{
    switch (action.kind) {
    case Action::Kind::click:
        return action.argument == "start" || action.argument == "stop";
    case Action::Kind::key:
        return kKeys.contains(action.argument);
    case Action::Kind::press:
        return action.argument == "up" || action.argument == "down";
    case Action::Kind::type:
        // Printable ASCII: its keysyms are the characters' own codes.
        return std::all_of(action.argument.begin(), action.argument.end(),
                           [](char c) { return c >= ' ' && c < 0x7f; });
    default:
        return true;
    }
}

Scenario loadScenario(const std::string &path, const std::string &name)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    const QJsonArray all = QJsonDocument::fromJson(file.readAll()).object()["scenarios"].toArray();
    for (const QJsonValue &each : all) {
        const QJsonObject scenario = each.toObject();
        if (scenario["name"].toString().toStdString() != name)
            continue;
        Scenario found{name, {}, milliseconds(scenario["end"].toInteger())};
        for (const QJsonValue &row : scenario["actions"].toArray()) {
            const QJsonArray action = row.toArray();
            const auto kind = kKinds.find(action[1].toString().toStdString());
            if (kind == kKinds.end())
                throw std::runtime_error("unknown action " + action[1].toString().toStdString());
            found.actions.push_back({milliseconds(action[0].toInteger()), kind->second, textOf(action[2])});
            if (!playable(found.actions.back()))
                throw std::runtime_error("cannot play " + action[1].toString().toStdString() + " " +
                                         found.actions.back().argument);
        }
        return found;
    }
    throw std::runtime_error("no scenario " + name + " in " + path);
}

double ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

std::string shown(const std::string &text)
{
    if (text.size() <= kShownTextLength)
        return text;
    return text.substr(0, kShownTextLength / 2) + "..." + text.substr(text.size() - kShownTextLength / 2) + " (" +
           std::to_string(text.size()) + " bytes)";
}

// Owns the CLIPBOARD from construction, on a connection of its own, and
// answers the program's requests on a thread: the player goes on with its
// schedule while a paste is served.
class ClipboardServer
{
public:
    explicit ClipboardServer(const std::string &text)
        : text_(text)
    {
        // Owned before the Ctrl+V is sent; requests wait for the thread.
        display_.clearClipboard();
        thread_ = std::thread([this] {
            answered_ = display_.serveClipboard(text_, kClipboardTimeout, [this] { storedAt_ = Clock::now(); });
        });
    }
    ~ClipboardServer() { finish(); }
    ClipboardServer(const ClipboardServer &) = delete;
    ClipboardServer &operator=(const ClipboardServer &) = delete;

    // Whether the program asked for the text.
    bool finish()
    {
        if (thread_.joinable())
            thread_.join();
        return answered_;
    }
    // When the text was in the X server for the program to read.
    std::optional<Clock::time_point> storedAt() const { return storedAt_; }

private:
    XDisplay display_;
    std::string text_;
    std::thread thread_;
    bool answered_ = false;
    std::optional<Clock::time_point> storedAt_;
};

class Player
{
public:
    Player(XDisplay &x, WindowId window)
        : x_(x)
        , window_(window)
    {
    }

    // Each action at origin + its time; true when every paste was taken.
    bool play(const Scenario &scenario)
    {
        // Without a window manager the keyboard goes to the window under the pointer.
        x_.movePointer(window_, kNeutralSpot);
        const auto origin = Clock::now() + kSettle;
        Clock::duration latest{};
        for (const Action &action : scenario.actions) {
            if (action.kind == Action::Kind::paste)
                pastes_.push_back({std::make_unique<ClipboardServer>(action.argument), {}});
            const auto due = origin + action.at;
            std::this_thread::sleep_until(due);
            const auto woke = Clock::now();
            perform(action);
            const auto sent = Clock::now();
            if (action.kind == Action::Kind::paste)
                pastes_.back().sent = sent;
            latest = std::max(latest, sent - due);
            std::printf("%6lld ms  %-7s %-28s woke %5.1f ms late, sent in %5.1f ms\n", (long long)action.at.count(),
                        kindName(action.kind), shown(action.argument).c_str(), ms(woke - due), ms(sent - woke));
        }
        std::this_thread::sleep_until(origin + scenario.end);
        bool taken = true;
        for (auto &paste : pastes_) {
            taken = paste.server->finish() && taken;
            if (const auto stored = paste.server->storedAt())
                std::printf("pasted text in the X server %.1f ms after the Ctrl+V\n", ms(*stored - paste.sent));
        }
        std::printf("actions sent at most %.1f ms late\n", ms(latest));
        return taken;
    }

private:
    static const char *kindName(Action::Kind kind)
    {
        for (const auto &[name, each] : kKinds)
            if (each == kind)
                return name.c_str();
        return "?";
    }

    void perform(const Action &action)
    {
        switch (action.kind) {
        case Action::Kind::click:
            x_.click(window_, action.argument == "start" ? startButton() : stopButton());
            break;
        case Action::Kind::key: {
            const Chord chord = kKeys.at(action.argument);
            x_.tap(chord.keysym, chord.modifier);
            break;
        }
        case Action::Kind::type: {
            // Printable ASCII keysyms are the characters' own codes.
            std::vector<unsigned long> keysyms;
            for (const char character : action.argument)
                keysyms.push_back((unsigned char)character);
            x_.type(keysyms);
            break;
        }
        case Action::Kind::paste:
            x_.tap(XK_v, XK_Control_L);
            break;
        case Action::Kind::press:
            x_.press(window_, action.argument == "up" ? upArrow() : downArrow());
            break;
        case Action::Kind::release:
            x_.release();
            break;
        }
    }

    struct Paste {
        std::unique_ptr<ClipboardServer> server;
        Clock::time_point sent;
    };

    XDisplay &x_;
    WindowId window_;
    std::vector<Paste> pastes_;
};

WindowId waitForPaintedWindow(XDisplay &x, Lab3Process &process)
{
    const auto deadline = Clock::now() + kWindowTimeout;
    WindowId window = 0;
    while (Clock::now() < deadline && process.running()) {
        if (window == 0)
            window = x.findWindow(process.pid(), kTitle);
        // Until the first painting the server shows the window black.
        const auto colour = window ? x.pixel(window, kNeutralSpot) : std::nullopt;
        if (colour && (*colour | 0xff000000u) == kSilver)
            return window;
        std::this_thread::sleep_for(kPoll);
    }
    return 0;
}

int run(const std::string &lab3, const std::string &table, const std::string &name, const std::string &trace)
{
    const Scenario scenario = loadScenario(table, name);
    std::filesystem::remove(trace);
    XDisplay x;
    Lab3Process process(lab3, {"--trace", trace});
    const WindowId window = waitForPaintedWindow(x, process);
    if (window == 0) {
        std::fprintf(stderr, "no painted window titled %s\n", kTitle);
        return 1;
    }
    Player player(x, window);
    const bool pasted = player.play(scenario);
    x.close(window);
    const auto exitCode = process.waitForExit(kExitTimeout);
    if (!pasted)
        std::fprintf(stderr, "the program did not ask for a pasted text\n");
    if (!exitCode) {
        std::fprintf(stderr, "still running %lld ms after the close request\n", (long long)kExitTimeout.count());
        return 1;
    }
    if (*exitCode != 0) {
        std::fprintf(stderr, "exit code %d\n", *exitCode);
        return 1;
    }
    return pasted ? 0 : 1;
}

} // namespace
} // namespace lab3::e2e

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LAB3 SCENARIOS_JSON NAME TRACE_CSV\n", argv[0]);
        return 2;
    }
    // The clipboard is served on a second connection, from a second thread.
    XInitThreads();
    try {
        return lab3::e2e::run(argv[1], argv[2], argv[3], argv[4]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
