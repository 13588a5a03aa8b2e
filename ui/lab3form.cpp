#include "ui/lab3form.h"

#include "ui/accessibility.h"
#include "schematic/colours.h"
#include "schematic/pictures.h"
#include "ui/errorbox.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picturecontrol.h"
#include "ui/pushbutton.h"
#include "ui/schematicfonts.h"
#include "ui/spinedit.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace lab3 {
namespace {

constexpr QRgb kWindowColour = kSchematicColours.background; // clSilver, fixed
constexpr int kScrollLineStep = 8;

// The members of TLab3Form, in the layout's order.
using Member = std::variant<lab3::Panel *TLab3Form::*, Label *TLab3Form::*, PictureControl *TLab3Form::*,
                            PushButton *TLab3Form::*, SpinEdit *TLab3Form::*, const Timer *TLab3Form::*>;

const Member kMembers[] = {
#define LAB3_COMPONENT(name, ...) &TLab3Form::name,
#include "schematic/components.def"
};

// The timers are the cycle's, settings and handlers included; the form's Timer
// members point at them.
using CycleTimer = const Timer &(ExchangeCycle::*)() const;
const std::pair<std::string_view, CycleTimer> kCycleTimers[] = {
    {"Timer1", &ExchangeCycle::timer1},
    {"Timer2", &ExchangeCycle::timer2},
    {"Timer3", &ExchangeCycle::timer3},
};

CycleTimer cycleTimerNamed(std::string_view timerName)
{
    const auto it = std::find_if(std::begin(kCycleTimers), std::end(kCycleTimers),
                                 [&timerName](const auto &entry) { return entry.first == timerName; });
    if (it == std::end(kCycleTimers))
        throw std::logic_error("layout names no such timer");
    return it->second;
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

template <typename T>
void TLab3Form::bindMember(std::size_t index, T *component)
{
    this->*std::get<T *TLab3Form::*>(kMembers[index]) = component;
}

TLab3Form::TLab3Form(QWidget *parent, const SchematicColours &colours, CountdownBackend countdowns)
    : QScrollArea(parent),
      countdowns_(makeDesktopCountdowns(countdowns, [this](const std::string &message) { reportError(message); })),
      session_(*countdowns_, SpinEdit::systemDecimalSeparator()),
      errorReport_([this](const std::string &message) { ErrorBox::report(this, message); }),
      client_(new QWidget),
      colours_(colours)
{
    installAccessibleInterfaces();
    buildFromLayout();
    addAccessibleIndicators(*this);
    session_.listeners().add(this);
    // The creation event: after the whole layout is built, before showing.
    session_.create();
}

TLab3Form::~TLab3Form()
{
    session_.listeners().remove(this);
    // The components listen to the session: they go before it does.
    delete widget();
}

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
    const Size extent = scrollExtent();
    client_->setMinimumSize(extent.width, extent.height);
    setWidgetResizable(true);
    setWidget(client_);

    move(record.left, record.top);
    resize(clientSize().width, clientSize().height);
}

QWidget *TLab3Form::createComponent(std::size_t index, const ComponentRecord &record, QWidget *parent,
                                    const QFont *font)
{
    switch (record.kind) {
    case ComponentKind::Panel: {
        auto *panel = new lab3::Panel(parent);
        bindMember(index, panel);
        return panel;
    }
    case ComponentKind::Label: {
        auto *label = new Label(qText(record.caption), parent, font);
        bindMember(index, label);
        return label;
    }
    case ComponentKind::Picture: {
        const Picture picture = pictureNamed(record.name);
        // The cycle's indicators hold whether it shows; the control asks them.
        auto *control = new PictureControl(
            drawPicture(picture, colours_),
            [this, picture] { return session_.cycle().indicators().isVisible(picture); }, parent);
        pictures_[static_cast<std::size_t>(picture)] = control;
        bindMember(index, control);
        return control;
    }
    case ComponentKind::PushButton: {
        const Control control = controlOf(record);
        auto *button = new PushButton(qText(record.caption), session_, control, parent);
        connect(button, &QPushButton::clicked, this, [this, control] { session_.click(control); });
        bindMember(index, button);
        return button;
    }
    case ComponentKind::SpinEdit: {
        auto *field = new SpinEdit(session_, parent);
        const auto &settings = std::get<SpinSettings>(record.settings);
        field->setIncrement(settings.increment);
        field->setMinValue(settings.minValue);
        field->setMaxValue(settings.maxValue);
        // The stored value is the field's first one: no change event at
        // start-up.
        field->setValue(settings.value);
        bindMember(index, field);
        return field;
    }
    case ComponentKind::Timer: {
        const Timer &timer = (session_.cycle().*cycleTimerNamed(record.name))();
        bindMember(index, &timer);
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
    const std::span<const ComponentRecord> records = componentRecords();
    for (std::size_t index = 0; index < records.size(); ++index) {
        const ComponentRecord &record = records[index];
        // The window's font, set above, is every other component's.
        std::optional<QFont> font;
        if (record.font == FontRole::Legend || record.font == FontRole::BlockTitle)
            font = schematicFont(record.font);
        QWidget *component = createComponent(index, record, built.at(record.parent), font ? &*font : nullptr);
        if (!component)
            continue; // a timer: not shown, no place in the window
        component->setObjectName(qText(record.name));
        // A label takes its font as it is made, and lays its caption out once.
        if (font && record.kind != ComponentKind::Label)
            component->setFont(*font);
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

    // The session's first focus, taken when the window first becomes active.
    if (session_.focus() != Control::none)
        built.at(componentOf(session_.focus()).name)->setFocus(Qt::ActiveWindowFocusReason);
}

void TLab3Form::picturesChanged(std::span<const PictureChange> changed)
{
    // Marks only the pictures' slots for repaint; painting waits for the loop.
    for (const PictureChange &change : changed)
        pictures_[static_cast<std::size_t>(change.picture)]->visibilityChanged(change.visible);
}

void TLab3Form::errorReported(const std::string &message) { reportError(message); }

void TLab3Form::keyPressEvent(QKeyEvent *event) { QWidget::keyPressEvent(event); }

bool TLab3Form::focusNextPrevChild(bool next)
{
    // Qt asks only for Tab and Shift+Tab held without Ctrl or Alt.
    KeyPress press;
    press.key = Key::tab;
    press.shift = !next;
    session_.key(press);
    // As the scroll area does: the control moved to comes into view.
    if (QWidget *focus = focusWidget())
        ensureWidgetVisible(focus);
    return true;
}

void TLab3Form::reportError(const std::string &message)
{
    if (errorReport_)
        errorReport_(message);
}

void TLab3Form::Button1Click() { session_.click(Control::start); }
void TLab3Form::Button2Click() { session_.click(Control::stop); }

} // namespace lab3
