// The page's door into the C++ side: one window per page, driven by the
// page's input events, talking back through the object handed to init().
#include "form/clockwords.h"
#include "i18n/catalogue.h"
#include "i18n/language.h"
#include "i18n/words.h"
#include "schematic/layouttable.h"
#include "schematic/pictures.h"
#include "sim/indicators.h"
#include "trace/formats.h"
#include "trace/svg.h"
#include "web/diagrampacer.h"
#include "web/domnames.h"
#include "web/emscriptentimeouts.h"
#include "web/jsontext.h"
#include "web/pagelayout.h"
#include "web/pageoptions.h"
#include "web/pagesession.h"
#include "web/spokenstates.h"
#include "web/textinbox.h"

#include <emscripten/bind.h>
#include <emscripten/heap.h>
#include <emscripten/val.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace lab3;
using emscripten::val;

namespace {

// Tells the page's JavaScript object, by its method names, what the form
// wants shown.
class JsListener final : public FormListener {
public:
    explicit JsListener(val page) : page_(std::move(page)) {}

    // The form whose field this listener reads, once both are made.
    void read(const FormSession &form) { form_ = &form; }
    // The live diagram's pacer, told when the recording changes.
    void pace(DiagramPacer &pacer, const Timeouts &timeouts)
    {
        pacer_ = &pacer;
        timeouts_ = &timeouts;
    }

    // Only the pictures one handler changed, then each indicator it changed,
    // once, with its new state in words.
    void picturesChanged(std::span<const PictureChange> changed) override
    {
        val changes = val::array();
        for (const PictureChange &change : changed) {
            val item = val::object();
            item.set("picture", std::string(name(change.picture)));
            item.set("visible", change.visible);
            changes.call<void>("push", item);
        }
        page_.call<void>("repaint", changes);
        for (const SpokenState &state : spoken_.take())
            page_.call<void>("indicatorChanged", std::string(name(state.indicator)), std::string(state.state));
    }
    void indicatorChanged(Indicator indicator, std::optional<State>, State after) override
    {
        spoken_.changed(indicator, after);
    }
    // The field's number and range, for its spin button.
    void fieldChanged() override
    {
        if (form_)
            page_.call<void>("fieldChanged", fieldValue(*form_));
    }
    // The box's whole text or a window of a long one: never more than a few
    // kilobytes.
    void fieldTextShown(std::string_view text, FieldWrite how) override
    {
        page_.call<void>("fieldTextShown", std::string(text), how == FieldWrite::edit);
    }
    void fieldSelected(int anchor, int position) override { page_.call<void>("fieldSelected", anchor, position); }
    // A long text goes as a view of its bytes, which the page decodes at once.
    void clipboardWritten(std::string_view text) override
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
        page_.call<void>("clipboardWritten", val(emscripten::typed_memory_view(text.size(), bytes)));
    }
    void focusChanged(Control control, FocusReason) override
    {
        page_.call<void>("focusChanged", std::string(controlName(control)));
    }
    void arrowsChanged() override { page_.call<void>("arrowsChanged"); }
    void beep() override { page_.call<void>("beep"); }
    void errorReported(const std::string &message) override { page_.call<void>("reportError", message); }
    // After the repaint of a handler that recorded something.
    void traceChanged() override
    {
        if (pacer_)
            pacer_->changed(timeouts_->nowMicros());
        page_.call<void>("traceChanged");
    }
    void clockChanged() override { page_.call<void>("clockChanged"); }

    static val fieldValue(const FormSession &form)
    {
        const ValueRange range = valueRange(form.field().settings());
        val value = val::object();
        value.set("now", form.field().value());
        value.set("min", range.lowest);
        value.set("max", range.highest);
        return value;
    }

private:
    val page_;
    const FormSession *form_ = nullptr;
    DiagramPacer *pacer_ = nullptr;
    const Timeouts *timeouts_ = nullptr;
    SpokenStates spoken_;
};

struct Window {
    // The field starts with the fallback separator; the page names the
    // regional one once it has looked it up.
    explicit Window(val page) : page(std::move(page)), session(timeouts, this->page)
    {
        this->page.read(app);
        this->page.pace(pacer, timeouts);
    }
    EmscriptenTimeouts timeouts;
    DiagramPacer pacer;
    JsListener page;
    PageSession session;
    FormSession &app = session.form();
    // The box's texts, and pastes, which may come in over several turns
    // while the box is edited meanwhile.
    TextInbox edits;
    TextInbox pastes;
};

std::unique_ptr<Window> window;
// What the page's address asked for, read before the window is built.
PageOptions options;

// One parameter of the page's address, as decoded: the palette of the
// pictures drawn from now on and the field's first text are kept here. Empty,
// or the warning that names a value not taken.
std::string pageOption(const std::string &name, const std::string &value)
{
    return options.take(name, value).value_or(std::string());
}
int pageZoom() { return options.zoom; }
bool pageEmbedded() { return options.embed; }

// The page's language, "ru" or "en", from the address and the browser's
// preferred languages (navigator.languages joined by commas), as the core
// chooses it.
std::string pageLanguage(const std::string &preferred)
{
    return std::string(languageCode(options.languageFor(listItems(preferred, ','))));
}

// The languages a switch offers: [{code, name, catalogue}], each named in
// itself, with the compiled catalogue the page fetches for it (none for
// English, the words' own).
val languageChoices()
{
    val choices = val::array();
    for (const Language language : kLanguagesSpoken) {
        const std::string code(languageCode(language));
        val item = val::object();
        item.set("code", code);
        item.set("name", std::string(languageOwnName(language)));
        item.set("catalogue", language == Language::english ? std::string() : code + ".mo");
        choices.call<void>("push", item);
    }
    return choices;
}

// The words from now on: those of a compiled catalogue the page fetched
// (false, and no change, when the bytes are no catalogue), or English.
bool useCatalogueBytes(val bytes)
{
    const std::vector<std::uint8_t> mo = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
    std::optional<Catalogue> catalogue =
        Catalogue::fromMo(std::string_view(reinterpret_cast<const char *>(mo.data()), mo.size()));
    if (!catalogue)
        return false;
    useCatalogue(std::move(*catalogue));
    return true;
}
void useEnglish() { useNoCatalogue(); }

// One of the page's own words in the current language, its %1 replaced by
// argument.
std::string word(const std::string &msgid, const std::string &argument)
{
    return substituted(localized(msgid), {argument});
}

// The address's speed text goes into the field as a text set from outside,
// which the field reads as it reads any text.
void init(val page)
{
    window = std::make_unique<Window>(std::move(page));
    if (options.speedText)
        window->app.fieldEdited(*options.speedText, utf16Length(*options.speedText), false);
}

// The code point of the regional settings' separator, which the page looks
// up after its first paint.
void decimalSeparator(int separator) { window->app.setDecimalSeparator(static_cast<char32_t>(separator)); }

val fieldValue() { return JsListener::fieldValue(window->app); }

void click(const std::string &control) { window->app.click(controlNamed(control)); }

// A keydown while the window has the focus: {key, shift, ctrl, alt, meta,
// boxCanUndo}. True: the form took it and the page drops it.
bool key(val event)
{
    DomKey dom;
    dom.key = event["key"].as<std::string>();
    dom.shift = event["shift"].as<bool>();
    dom.ctrl = event["ctrl"].as<bool>();
    dom.alt = event["alt"].as<bool>();
    dom.meta = event["meta"].as<bool>();
    dom.boxCanUndo = event["boxCanUndo"].as<bool>();
    return window->app.key(keyPressOf(dom)) == KeyOutcome::handled;
}

void focusTaken(const std::string &control) { window->app.focusTaken(controlNamed(control)); }
std::string focus() { return std::string(controlName(window->app.focus())); }

// What the box shows at first: a short text, or a window of a long one.
std::string boxText() { return std::string(window->app.fieldBox().boxText()); }

// The page encodes a text into one of these rooms, then names its length
// below. A view into the module's memory is good until the next call.
val roomIn(TextInbox &inbox, std::size_t bytes)
{
    char *room = inbox.room(bytes);
    return val(emscripten::typed_memory_view(bytes, reinterpret_cast<unsigned char *>(room)));
}
val textRoom(std::size_t bytes) { return roomIn(window->edits, bytes); }
val pasteRoom(std::size_t bytes) { return roomIn(window->pastes, bytes); }

void fieldEdited(std::size_t bytes, int cursor, bool userEdit)
{
    const std::string text = window->edits.take(bytes);
    window->app.fieldEdited(text, cursor, userEdit);
}

// False: a short text, which the box pastes itself.
bool fieldPaste(std::size_t bytes, int cursor, int start, int length)
{
    return window->app.fieldPaste(window->pastes.take(bytes), BoxSelection{cursor, start, length});
}

void fieldSelectionChanged(bool wholeBoxSelected) { window->app.fieldSelectionChanged(wholeBoxSelected); }
void fieldCursorMoved(int cursor, bool hasSelection) { window->app.fieldCursorMoved(cursor, hasSelection); }

void arrowPress(const std::string &at) { window->app.arrowPress(arrowNamed(at)); }
void arrowMove(const std::string &at) { window->app.arrowMove(arrowNamed(at)); }
void arrowRelease(const std::string &at) { window->app.arrowRelease(arrowNamed(at)); }
bool arrowSunken(const std::string &arrow) { return window->app.arrows().sunken(arrowNamed(arrow)); }
// An arrow clicked by an assistive tool, which presses no pointer: one step.
void stepField(const std::string &arrow)
{
    const SpinArrows::Arrow at = arrowNamed(arrow);
    if (at != SpinArrows::Arrow::none)
        window->app.stepField(at == SpinArrows::Arrow::up ? StepDirection::Up : StepDirection::Down);
}

// The lab clock: how it runs, in the words the page shows and reads out.
val clockState()
{
    const LabClock &clock = window->app.clock();
    val state = val::object();
    state.set("paused", clock.paused());
    state.set("divisor", clock.divisor());
    state.set("realTime", clock.realTime());
    state.set("text", clockStateText(clock));
    state.set("pauseText", localizedString(clock.paused() ? kResumeText : kPauseText));
    return state;
}

// The clock controls' words and the slow-motion choices, for the page's bar.
val clockControls()
{
    val controls = val::object();
    controls.set("clock", localizedString(kClockText));
    controls.set("step", localizedString(kStepText));
    controls.set("slowMotion", localizedString(kSlowMotionText));
    val divisors = val::array();
    for (const unsigned divisor : LabClock::kDivisors) {
        val choice = val::object();
        choice.set("divisor", divisor);
        choice.set("text", slowMotionText(divisor));
        divisors.call<void>("push", choice);
    }
    controls.set("divisors", divisors);
    return controls;
}

// Each indicator's present state in words, for a change of language.
val spokenStates()
{
    val states = val::object();
    const IndicatorModel &model = window->app.cycle().indicators();
    for (const Indicator indicator : kIndicators)
        if (const std::optional<State> state = model.state(indicator))
            states.set(std::string(name(indicator)), std::string(spokenState(*state)));
    return states;
}

void clockPause()
{
    FormSession &form = window->app;
    if (form.clock().paused())
        form.resumeClock();
    else
        form.pauseClock();
}
void clockStep() { window->app.stepClock(); }
void clockSlow(unsigned divisor) { window->app.setSlowMotion(divisor); }

// For the tests and the bench: the field as the core reads it, never its text.
val fieldProbe()
{
    const FormSession &form = window->app;
    val probe = val::object();
    probe.set("value", form.field().value());
    probe.set("bytes", static_cast<double>(form.field().text().size()));
    probe.set("windowed", form.fieldBox().windowed());
    probe.set("halfPeriodMs", form.cycle().timer2().interval());
    // The text the recording keeps of the last speed change.
    const Trace run = form.trace();
    const auto speed = std::find_if(run.events.rbegin(), run.events.rend(),
                                    [](const TraceEvent &event) { return event.kind == TraceEventKind::speed; });
    probe.set("recordedText", speed == run.events.rend() ? val::null() : val(speed->text));
    return probe;
}

// For the tests and the bench: the module's memory, which never shrinks, and
// the allocator's bytes in use, which do.
val memoryProbe()
{
    val probe = val::object();
    probe.set("heapBytes", static_cast<double>(emscripten_get_heap_size()));
    probe.set("inUseBytes", static_cast<double>(mallinfo().uordblks));
    return probe;
}

// A text the page decodes at once (TextDecoder): embind's string return
// reads it into JavaScript a byte at a time. Good until the next call.
val textView(std::string text)
{
    static std::string kept;
    kept = std::move(text);
    return val(emscripten::typed_memory_view(kept.size(), reinterpret_cast<const unsigned char *>(kept.data())));
}

// When the page may redraw the live diagram: 0 now, otherwise the ms to wait
// before asking again (see DiagramPacer).
unsigned diagramWait()
{
    return window->pacer.waitMs(window->timeouts.nowMicros(), window->session.countdowns().nextDueMicros());
}

// The page redrew the diagram in `ms`, its layout included.
void diagramDrawn(double ms) { window->pacer.drawn(static_cast<std::uint64_t>(ms * 1000.0)); }

// The live timing diagram: the recent part of the run as SVG.
val liveDiagram()
{
    std::ostringstream svg;
    writeSvg(window->app.liveTrace(), svg);
    return textView(svg.str());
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
        item.set("description", localizedString(format.description));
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

// The layout table for the page, as a JSON text: every shown component in
// creation order, placed in the window's client area, with its paint order
// and the control it stands for. Timers place nothing and are left out.
val layout()
{
    JsonText json;
    json.beginObject();
    json.key("caption").string(windowRecord().caption);
    json.key("width").number(clientSize().width);
    json.key("height").number(clientSize().height);
    json.key("components").beginArray();
    for (const PageComponent &component : pageComponents(options.captions)) {
        const ComponentRecord &record = *component.record;
        const Rect &at = component.rect;
        json.beginObject();
        json.key("name").string(record.name);
        json.key("kind").string(kindName(record.kind));
        json.key("parent").string(record.parent);
        json.key("left").number(at.left);
        json.key("top").number(at.top);
        json.key("width").number(at.width);
        json.key("height").number(at.height);
        json.key("caption").string(component.caption);
        json.key("font").string(fontName(record.font));
        json.key("tabOrder").number(record.tabOrder);
        json.key("windowed").boolean(component.windowed);
        json.key("stacking").number(component.stacking);
        json.key("control").string(controlName(component.control));
        json.key("spokenName").string(component.spokenName);
        json.key("lang").string(languageCode(component.language));
        json.endObject();
    }
    json.endArray();
    // One object per indicator for screen readers, beside its pictures.
    json.key("indicators").beginArray();
    for (const PageIndicator &indicator : pageIndicators()) {
        json.beginObject();
        json.key("indicator").string(name(indicator.indicator));
        json.key("spokenName").string(spokenName(indicator.indicator));
        json.key("after").string(indicator.after);
        json.endObject();
    }
    json.endArray();
    json.key("arrows").beginObject();
    for (const SpinArrows::Arrow arrow : {SpinArrows::Arrow::up, SpinArrows::Arrow::down})
        json.key(arrow == SpinArrows::Arrow::up ? "up" : "down").string(spokenName(arrow));
    json.endObject();
    json.endObject();
    return textView(json.text());
}

// A picture's pixels as a canvas wants them: red, green, blue, alpha.
struct RgbaPicture {
    int width;
    int height;
    std::size_t size;
    // Left unset until written: the page's first paint waits for these, and
    // the browser's first-tier code zeroes a vector byte by byte.
    std::unique_ptr<std::uint8_t[]> bytes;
};

using RgbaPictures = std::array<std::unique_ptr<RgbaPicture>, kPictureCount>;

// Drawn by the core in the palette asked for when first asked for (the first
// paint shows only the black ones) and kept for the page's lifetime.
const RgbaPicture &rgbaOf(Picture picture)
{
    static std::vector<std::pair<const NamedPalette *, RgbaPictures>> drawn;
    const NamedPalette *palette = options.palette;
    auto it = std::find_if(drawn.begin(), drawn.end(), [palette](const auto &entry) { return entry.first == palette; });
    if (it == drawn.end()) {
        drawn.emplace_back(palette, RgbaPictures{});
        it = std::prev(drawn.end());
    }
    std::unique_ptr<RgbaPicture> &rgba = it->second[static_cast<std::size_t>(picture)];
    if (!rgba) {
        const PixelBuffer buffer = drawPicture(picture, palette->colours);
        rgba = std::make_unique<RgbaPicture>();
        rgba->width = buffer.width();
        rgba->height = buffer.height();
        const std::size_t pixels = std::size_t(buffer.width()) * std::size_t(buffer.height());
        rgba->size = pixels * 4;
        rgba->bytes.reset(new std::uint8_t[rgba->size]);
        std::uint8_t *out = rgba->bytes.get();
        const Rgb *in = buffer.data();
        for (std::size_t i = 0; i < pixels; ++i) {
            const Rgb colour = in[i];
            *out++ = std::uint8_t(redOf(colour));
            *out++ = std::uint8_t(greenOf(colour));
            *out++ = std::uint8_t(blueOf(colour));
            *out++ = std::uint8_t(colour >> 24);
        }
    }
    return *rgba;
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
        item.set("rgba", val(emscripten::typed_memory_view(rgba.size, rgba.bytes.get())));
        return item;
    }
    return val::null();
}

} // namespace

EMSCRIPTEN_BINDINGS(lab3)
{
    emscripten::function("pageOption", &pageOption);
    emscripten::function("pageZoom", &pageZoom);
    emscripten::function("pageEmbedded", &pageEmbedded);
    emscripten::function("pageLanguage", &pageLanguage);
    emscripten::function("languageChoices", &languageChoices);
    emscripten::function("useCatalogue", &useCatalogueBytes);
    emscripten::function("useEnglish", &useEnglish);
    emscripten::function("word", &word);
    emscripten::function("spokenStates", &spokenStates);
    emscripten::function("init", &init);
    emscripten::function("decimalSeparator", &decimalSeparator);
    emscripten::function("fieldValue", &fieldValue);
    emscripten::function("click", &click);
    emscripten::function("key", &key);
    emscripten::function("focusTaken", &focusTaken);
    emscripten::function("focus", &focus);
    emscripten::function("boxText", &boxText);
    emscripten::function("textRoom", &textRoom);
    emscripten::function("pasteRoom", &pasteRoom);
    emscripten::function("fieldEdited", &fieldEdited);
    emscripten::function("fieldPaste", &fieldPaste);
    emscripten::function("fieldSelectionChanged", &fieldSelectionChanged);
    emscripten::function("fieldCursorMoved", &fieldCursorMoved);
    emscripten::function("arrowPress", &arrowPress);
    emscripten::function("arrowMove", &arrowMove);
    emscripten::function("arrowRelease", &arrowRelease);
    emscripten::function("arrowSunken", &arrowSunken);
    emscripten::function("stepField", &stepField);
    emscripten::function("liveDiagram", &liveDiagram);
    emscripten::function("diagramWait", &diagramWait);
    emscripten::function("diagramDrawn", &diagramDrawn);
    emscripten::function("traceFile", &traceFile);
    emscripten::function("traceFormats", &formatTable);
    emscripten::constant("liveHalves", static_cast<int>(FormSession::kLiveHalves));
    emscripten::function("clockState", &clockState);
    emscripten::function("clockControls", &clockControls);
    emscripten::function("clockPause", &clockPause);
    emscripten::function("clockStep", &clockStep);
    emscripten::function("clockSlow", &clockSlow);
    emscripten::function("layout", &layout);
    emscripten::function("picture", &picture);
}

// What the tests and the bench read of the core; the page never calls them.
EMSCRIPTEN_BINDINGS(lab3_probes)
{
    emscripten::function("fieldProbe", &fieldProbe);
    emscripten::function("memoryProbe", &memoryProbe);
}
