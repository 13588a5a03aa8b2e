// The page's door into the C++ side: one window per page, driven by the
// page's input events, talking back through the object handed to init().
#include "sim/indicators.h"
#include "web/emscriptentimeouts.h"
#include "web/webapp.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>

using namespace lab3;
using emscripten::val;

namespace {

// Forwards to the page's JavaScript object of the same method names.
class JsPage final : public Page {
public:
    explicit JsPage(val page) : page_(std::move(page)) {}

    void repaint(const std::vector<PictureChange> &changed) override
    {
        val changes = val::array();
        for (const PictureChange &change : changed) {
            val item = val::object();
            item.set("picture", std::string(name(change.picture)));
            item.set("visible", change.visible);
            changes.call<void>("push", item);
        }
        page_.call<void>("repaint", changes);
    }
    void writeFieldText(const std::string &text) override { page_.call<void>("writeFieldText", text); }
    void beep() override { page_.call<void>("beep"); }
    void enterFieldByArrow() override { page_.call<void>("enterFieldByArrow"); }
    void arrowsChanged() override { page_.call<void>("arrowsChanged"); }
    void reportError(const std::string &message) override { page_.call<void>("reportError", message); }

private:
    val page_;
};

struct Window {
    Window(val page, char32_t decimalSeparator)
        : page(std::move(page)), app(timeouts, this->page, decimalSeparator)
    {
    }
    EmscriptenTimeouts timeouts;
    JsPage page;
    WebApp app;
};

std::unique_ptr<Window> window;

SpinArrows::Arrow arrowNamed(const std::string &arrow)
{
    if (arrow == "up")
        return SpinArrows::Arrow::up;
    if (arrow == "down")
        return SpinArrows::Arrow::down;
    return SpinArrows::Arrow::none;
}

// DOM key names; every other key is passed with the text it types.
SpeedField::Key keyNamed(const std::string &key)
{
    if (key == "ArrowUp")
        return SpeedField::Key::up;
    if (key == "ArrowDown")
        return SpeedField::Key::down;
    if (key == "Enter")
        return SpeedField::Key::enter;
    return SpeedField::Key::other;
}

// `decimalSeparator` is the code point of the regional settings' separator.
void init(val page, int decimalSeparator)
{
    window = std::make_unique<Window>(std::move(page), static_cast<char32_t>(decimalSeparator));
}
void start() { window->app.start(); }
void stop() { window->app.stop(); }
void fieldEdited(const std::string &text) { window->app.fieldEdited(text); }

// "stepped", "refused" or "passOn": whether the page lets the key through.
// `typed` is the code point the key types, or -1 for a key that types none.
std::string fieldKey(const std::string &key, int typed, bool shortcut)
{
    const std::u32string text = typed < 0 ? std::u32string() : std::u32string(1, static_cast<char32_t>(typed));
    switch (window->app.fieldKey(keyNamed(key), text, shortcut)) {
    case SpeedField::KeyOutcome::stepped:
        return "stepped";
    case SpeedField::KeyOutcome::refused:
        return "refused";
    case SpeedField::KeyOutcome::passOn:
        break;
    }
    return "passOn";
}

void arrowPress(const std::string &at) { window->app.arrowPress(arrowNamed(at)); }
void arrowMove(const std::string &at) { window->app.arrowMove(arrowNamed(at)); }
void arrowRelease(const std::string &at) { window->app.arrowRelease(arrowNamed(at)); }
bool arrowSunken(const std::string &arrow) { return window->app.arrows().sunken(arrowNamed(arrow)); }

std::string fieldText() { return window->app.field().text(); }

} // namespace

EMSCRIPTEN_BINDINGS(lab3)
{
    emscripten::function("init", &init);
    emscripten::function("start", &start);
    emscripten::function("stop", &stop);
    emscripten::function("fieldEdited", &fieldEdited);
    emscripten::function("fieldKey", &fieldKey);
    emscripten::function("arrowPress", &arrowPress);
    emscripten::function("arrowMove", &arrowMove);
    emscripten::function("arrowRelease", &arrowRelease);
    emscripten::function("arrowSunken", &arrowSunken);
    emscripten::function("fieldText", &fieldText);
}
