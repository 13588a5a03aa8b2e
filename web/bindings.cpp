// The page's door into the C++ side: one window per page, driven by the
// page's input events, talking back through the object handed to init().
#include "schematic/layouttable.h"
#include "schematic/pictures.h"
#include "sim/indicators.h"
#include "trace/formats.h"
#include "trace/svg.h"
#include "web/emscriptentimeouts.h"
#include "web/webapp.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
    void traceChanged() override { page_.call<void>("traceChanged"); }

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

// The live timing diagram: the recent part of the run as SVG.
std::string liveDiagram()
{
    std::ostringstream svg;
    writeSvg(window->app.liveTrace(), svg);
    return svg.str();
}

// The whole run in the format the file name's extension names; empty for
// a name that names none.
std::string traceFile(const std::string &fileName)
{
    const TraceFormat *format = traceFormatFor(fileName);
    if (!format)
        return {};
    std::ostringstream text;
    writeTrace(window->app.trace(), *format, text);
    return text.str();
}

// The formats' table, for the page's download buttons: one per row.
val formatTable()
{
    val formats = val::array();
    for (const TraceFormat &format : traceFormats()) {
        val item = val::object();
        item.set("name", std::string(format.name));
        item.set("extension", std::string(format.extension));
        item.set("description", std::string(format.description));
        item.set("type", std::string(format.mimeType));
        formats.call<void>("push", item);
    }
    return formats;
}

std::string kindName(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Window:
        return "window";
    case ComponentKind::Panel:
        return "panel";
    case ComponentKind::Label:
        return "label";
    case ComponentKind::Picture:
        return "picture";
    case ComponentKind::PushButton:
        return "pushButton";
    case ComponentKind::SpinEdit:
        return "spinEdit";
    case ComponentKind::Timer:
        break;
    }
    return "timer";
}

std::string fontName(FontRole font)
{
    switch (font) {
    case FontRole::Legend:
        return "legend";
    case FontRole::BlockTitle:
        return "blockTitle";
    case FontRole::None:
    case FontRole::Window:
        break;
    }
    return "window";
}

// The layout table for the page: every shown component in creation order,
// placed in the window's client area. Timers place nothing and are left out.
val layout()
{
    val components = val::array();
    for (const ComponentRecord &record : componentRecords()) {
        if (record.kind == ComponentKind::Timer)
            continue;
        const Rect at = windowRect(record);
        val item = val::object();
        item.set("name", std::string(record.name));
        item.set("kind", kindName(record.kind));
        item.set("parent", std::string(record.parent));
        item.set("left", at.left);
        item.set("top", at.top);
        item.set("width", at.width);
        item.set("height", at.height);
        item.set("caption", std::string(record.caption));
        item.set("font", fontName(record.font));
        item.set("tabOrder", record.tabOrder);
        components.call<void>("push", item);
    }
    val result = val::object();
    result.set("caption", std::string(windowRecord().caption));
    result.set("width", clientSize().width);
    result.set("height", clientSize().height);
    result.set("components", components);
    return result;
}

// The focusable components' names in tab sequence.
val tabOrder()
{
    val names = val::array();
    for (std::string_view component : tabSequence())
        names.call<void>("push", std::string(component));
    return names;
}

// A picture's pixels as a canvas wants them: red, green, blue, alpha.
struct RgbaPicture {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;
};

// Drawn once by the core and kept for the page's lifetime.
const RgbaPicture &rgbaOf(Picture picture)
{
    static const auto pictures = [] {
        std::array<RgbaPicture, kPictureCount> out;
        for (std::size_t i = 0; i < kPictureCount; ++i) {
            const PixelBuffer buffer = drawPicture(static_cast<Picture>(i));
            RgbaPicture &rgba = out[i];
            rgba.width = buffer.width();
            rgba.height = buffer.height();
            rgba.bytes.reserve(std::size_t(buffer.width()) * std::size_t(buffer.height()) * 4);
            for (int y = 0; y < buffer.height(); ++y)
                for (int x = 0; x < buffer.width(); ++x) {
                    const Rgb colour = buffer.pixel(x, y);
                    rgba.bytes.insert(rgba.bytes.end(),
                                      {std::uint8_t(redOf(colour)), std::uint8_t(greenOf(colour)),
                                       std::uint8_t(blueOf(colour)), std::uint8_t(colour >> 24)});
                }
        }
        return out;
    }();
    return pictures[static_cast<std::size_t>(picture)];
}

// One picture by its control's name: its natural size and a view of its
// pixels, which the page copies into an ImageData.
val picture(const std::string &pictureName)
{
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const auto candidate = static_cast<Picture>(i);
        if (name(candidate) != pictureName)
            continue;
        const RgbaPicture &rgba = rgbaOf(candidate);
        val item = val::object();
        item.set("width", rgba.width);
        item.set("height", rgba.height);
        item.set("rgba", val(emscripten::typed_memory_view(rgba.bytes.size(), rgba.bytes.data())));
        return item;
    }
    return val::null();
}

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
    emscripten::function("liveDiagram", &liveDiagram);
    emscripten::function("traceFile", &traceFile);
    emscripten::function("traceFormats", &formatTable);
    emscripten::constant("liveHalves", static_cast<int>(WebApp::kLiveHalves));
    emscripten::function("layout", &layout);
    emscripten::function("picture", &picture);
    emscripten::function("tabSequence", &tabOrder);
}
