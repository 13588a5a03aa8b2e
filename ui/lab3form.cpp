#include "ui/lab3form.h"

#include "ui/accessibility.h"
#include "ui/errorbox.h"
#include "ui/label.h"
#include "ui/layouttable.h"
#include "ui/panel.h"
#include "ui/picturecontrol.h"
#include "ui/pictures.h"
#include "ui/pushbutton.h"
#include "ui/schematicfonts.h"
#include "ui/spinedit.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace lab3 {
namespace {

constexpr QRgb kWindowColour = qRgb(192, 192, 192); // clSilver, fixed
constexpr int kFrameBorder = 4;                     // each side of the stored outer size
constexpr int kTitleBar = 19;
constexpr int kScrollLineStep = 8;

// The members of TLab3Form by name, as the layout table's records name them.
using Field = std::variant<lab3::Panel *TLab3Form::*, Label *TLab3Form::*, PictureControl *TLab3Form::*,
                           PushButton *TLab3Form::*, SpinEdit *TLab3Form::*, Timer *TLab3Form::*>;

struct FieldEntry {
    std::string_view name;
    Field field;
};

// clang-format off
const FieldEntry kFields[] = {
    {"m_black", &TLab3Form::m_black},           {"m_green", &TLab3Form::m_green},
    {"panel1", &TLab3Form::panel1},             {"Panel2", &TLab3Form::Panel2},
    {"Panel3", &TLab3Form::Panel3},             {"arow_black_l", &TLab3Form::arow_black_l},
    {"arow_green_l", &TLab3Form::arow_green_l}, {"Panel4", &TLab3Form::Panel4},
    {"Panel5", &TLab3Form::Panel5},             {"Label1", &TLab3Form::Label1},
    {"Label2", &TLab3Form::Label2},             {"SpinEdit1", &TLab3Form::SpinEdit1},
    {"Label3", &TLab3Form::Label3},             {"black_circle", &TLab3Form::black_circle},
    {"green_circle", &TLab3Form::green_circle}, {"red_circle", &TLab3Form::red_circle},
    {"Button1", &TLab3Form::Button1},           {"Button2", &TLab3Form::Button2},
    {"Label4", &TLab3Form::Label4},             {"Label5", &TLab3Form::Label5},
    {"Label6", &TLab3Form::Label6},             {"Label7", &TLab3Form::Label7},
    {"Label8", &TLab3Form::Label8},             {"Label9", &TLab3Form::Label9},
    {"Label10", &TLab3Form::Label10},           {"Label11", &TLab3Form::Label11},
    {"Label12", &TLab3Form::Label12},           {"Label13", &TLab3Form::Label13},
    {"Label14", &TLab3Form::Label14},           {"Label15", &TLab3Form::Label15},
    {"Label16", &TLab3Form::Label16},           {"Label17", &TLab3Form::Label17},
    {"Label18", &TLab3Form::Label18},           {"Label19", &TLab3Form::Label19},
    {"Label20", &TLab3Form::Label20},           {"Label21", &TLab3Form::Label21},
    {"Label22", &TLab3Form::Label22},           {"Label23", &TLab3Form::Label23},
    {"Label24", &TLab3Form::Label24},           {"Label26", &TLab3Form::Label26},
    {"Timer1", &TLab3Form::Timer1},             {"Timer2", &TLab3Form::Timer2},
    {"Timer3", &TLab3Form::Timer3},             {"Label28", &TLab3Form::Label28},
    {"Label30", &TLab3Form::Label30},           {"m1_black", &TLab3Form::m1_black},
    {"m1_green_green", &TLab3Form::m1_green_green}, {"m1_green_red", &TLab3Form::m1_green_red},
    {"arow_red_r", &TLab3Form::arow_red_r},     {"arow_green_r", &TLab3Form::arow_green_r},
    {"arow_black_r", &TLab3Form::arow_black_r}, {"Label25", &TLab3Form::Label25},
    {"Label27", &TLab3Form::Label27},           {"Label29", &TLab3Form::Label29},
    {"Label31", &TLab3Form::Label31},           {"Label32", &TLab3Form::Label32},
    {"Label33", &TLab3Form::Label33},
};
// clang-format on

// The timers are the cycle's; the form's Timer members point at them.
const std::pair<std::string_view, Timer ExchangeCycle::*> kCycleTimers[] = {
    {"Timer1", &ExchangeCycle::Timer1},
    {"Timer2", &ExchangeCycle::Timer2},
    {"Timer3", &ExchangeCycle::Timer3},
};

using Handler = void (TLab3Form::*)();
const std::pair<Binding, Handler> kHandlers[] = {
    {Binding::FormCreate, &TLab3Form::FormCreate},
    {Binding::Button1Click, &TLab3Form::Button1Click},
    {Binding::Timer1Timer, &TLab3Form::Timer1Timer},
    {Binding::Timer2Timer, &TLab3Form::Timer2Timer},
    {Binding::Timer3Timer, &TLab3Form::Timer3Timer},
    {Binding::SpinEdit1Change, &TLab3Form::SpinEdit1Change},
    {Binding::Button2Click, &TLab3Form::Button2Click},
};

template <typename Entry, typename Key>
auto lookUp(const Entry &entries, const Key &key)
{
    const auto it = std::find_if(std::begin(entries), std::end(entries),
                                 [&key](const auto &entry) { return entry.first == key; });
    if (it == std::end(entries))
        throw std::logic_error("layout names no such component or handler");
    return it->second;
}

template <typename T>
void bindField(TLab3Form &form, std::string_view name, T *component)
{
    const auto it = std::find_if(std::begin(kFields), std::end(kFields),
                                 [name](const FieldEntry &entry) { return entry.name == name; });
    if (it == std::end(kFields))
        throw std::logic_error("layout names a component the window has no member for");
    form.*std::get<T *TLab3Form::*>(it->field) = component;
}

Picture pictureNamed(std::string_view pictureName)
{
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        const auto picture = static_cast<Picture>(i);
        if (name(picture) == pictureName)
            return picture;
    }
    throw std::logic_error("layout names no such picture");
}

QString qText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

} // namespace

TLab3Form::TLab3Form(QWidget *parent, const InkColours &inks)
    : QScrollArea(parent),
      countdowns_([this](const std::string &message) { reportError(message); }),
      cycle_(countdowns_),
      errorReport_([this](const std::string &message) { ErrorBox::report(this, message); }),
      client_(new QWidget),
      inks_(inks)
{
    installAccessibleInterfaces();
    buildFromLayout();
    addAccessibleIndicators(*this);
    cycle_.indicators.setObserver(this);
    // The creation event: after the whole layout is built, before showing.
    (this->*lookUp(kHandlers, windowRecord().binding))();
}

TLab3Form::~TLab3Form() { cycle_.indicators.setObserver(nullptr); }

void TLab3Form::applyWindowSettings(const ComponentRecord &record)
{
    setObjectName(qText(record.name));
    setWindowTitle(qText(record.caption));
    setFont(schematicFont(record.font));

    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(kWindowColour));
    setPalette(colours);

    setFrameShape(QFrame::NoFrame);
    // Only the buttons and the speed field take the focus, never the window.
    setFocusPolicy(Qt::NoFocus);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(kScrollLineStep);
        bar->setTracking(false); // a dragged thumb scrolls on release
    }

    // The client grows with the window but never below the schematic's
    // extent; below that the scroll bars take over.
    const Extent extent = scrollExtent();
    client_->setMinimumSize(extent.width, extent.height);
    setWidgetResizable(true);
    setWidget(client_);

    move(record.left, record.top);
    resize(record.width - 2 * kFrameBorder, record.height - kTitleBar - 2 * kFrameBorder);
}

QWidget *TLab3Form::createComponent(const ComponentRecord &record, QWidget *parent)
{
    switch (record.kind) {
    case ComponentKind::Panel: {
        auto *panel = new lab3::Panel(parent);
        bindField(*this, record.name, panel);
        return panel;
    }
    case ComponentKind::Label: {
        auto *label = new Label(qText(record.caption), parent);
        bindField(*this, record.name, label);
        return label;
    }
    case ComponentKind::Picture: {
        const Picture picture = pictureNamed(record.name);
        auto *control = new PictureControl(makePicture(picture, inks_), parent);
        pictures_[static_cast<std::size_t>(picture)] = control;
        bindField(*this, record.name, control);
        return control;
    }
    case ComponentKind::PushButton: {
        auto *button = new PushButton(qText(record.caption), parent);
        connect(button, &QPushButton::clicked, this, lookUp(kHandlers, record.binding));
        bindField(*this, record.name, button);
        return button;
    }
    case ComponentKind::SpinEdit: {
        auto *field = new SpinEdit(countdowns_, [this](const std::string &message) { reportError(message); },
                                   parent);
        const auto &settings = std::get<SpinSettings>(record.settings);
        field->setIncrement(settings.increment);
        field->setMinValue(settings.minValue);
        field->setMaxValue(settings.maxValue);
        // The value goes in before the change handler is bound: no change
        // event at start-up.
        field->setValue(settings.value);
        field->setOnChange([this, handler = lookUp(kHandlers, record.binding)] { (this->*handler)(); });
        bindField(*this, record.name, field);
        return field;
    }
    case ComponentKind::Timer: {
        Timer &timer = cycle_.*lookUp(kCycleTimers, record.name);
        const auto &settings = std::get<TimerSettings>(record.settings);
        timer.setEnabled(settings.enabled);
        timer.setInterval(settings.interval);
        timer.setOnTimer([this, handler = lookUp(kHandlers, record.binding)] { (this->*handler)(); });
        bindField(*this, record.name, &timer);
        return nullptr;
    }
    case ComponentKind::Window:
        break;
    }
    throw std::logic_error("a second window in the layout");
}

void TLab3Form::buildFromLayout()
{
    applyWindowSettings(windowRecord());

    std::map<std::string_view, QWidget *> built{{windowRecord().name, client_}};
    for (const ComponentRecord &record : componentRecords()) {
        QWidget *component = createComponent(record, built.at(record.parent));
        if (!component)
            continue; // a timer: not shown, no place in the window
        component->setObjectName(qText(record.name));
        if (record.font == FontRole::Legend || record.font == FontRole::BlockTitle)
            component->setFont(schematicFont(record.font));
        if (record.kind == ComponentKind::Label)
            component->move(record.left, record.top); // the size follows the caption
        else if (record.kind == ComponentKind::SpinEdit)
            component->setGeometry(record.left, record.top, record.width,
                                   SpinEdit::heightForFont(component->font()));
        else
            component->setGeometry(record.left, record.top, record.width, record.height);
        built.emplace(record.name, component);
    }

    // Child windows stay above the labels and pictures of their parent.
    for (const ComponentRecord &record : componentRecords())
        if (isWindowed(record.kind))
            built.at(record.name)->raise();

    const std::vector<std::string_view> sequence = tabSequence();
    for (std::size_t i = 1; i < sequence.size(); ++i)
        QWidget::setTabOrder(built.at(sequence[i - 1]), built.at(sequence[i]));
    // Taken when the window first becomes active.
    if (!sequence.empty())
        built.at(sequence.front())->setFocus(Qt::ActiveWindowFocusReason);
}

void TLab3Form::pictureVisibilityChanged(Picture picture, bool visible)
{
    // Marks only the picture's slot for repaint; painting waits for the loop.
    pictures_[static_cast<std::size_t>(picture)]->setShown(visible);
}

void TLab3Form::keyPressEvent(QKeyEvent *event) { QWidget::keyPressEvent(event); }

void TLab3Form::reportError(const std::string &message)
{
    if (errorReport_)
        errorReport_(message);
}

void TLab3Form::guarded(const std::function<void()> &step)
{
    runGuarded(step, [this](const std::string &message) { reportError(message); });
}

void TLab3Form::FormCreate() { guarded([this] { cycle_.FormCreate(); }); }
void TLab3Form::Button1Click() { guarded([this] { cycle_.Button1Click(); }); }
void TLab3Form::Timer1Timer() { guarded([this] { cycle_.Timer1Timer(); }); }
void TLab3Form::Timer2Timer() { guarded([this] { cycle_.Timer2Timer(); }); }
void TLab3Form::Timer3Timer() { guarded([this] { cycle_.Timer3Timer(); }); }
// Unguarded on purpose: the field calls it from its own guarded key, mouse and
// repeat handlers, so that a refused re-timing can also end an arrow's repeat.
void TLab3Form::SpinEdit1Change() { cycle_.SpinEdit1Change(SpinEdit1->value()); }
void TLab3Form::Button2Click() { guarded([this] { cycle_.Button2Click(); }); }

} // namespace lab3
