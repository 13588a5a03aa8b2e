#include "sim/speedfield.h"

namespace lab3 {

SpeedField::SpeedField(ErrorReport report, char32_t decimalSeparator)
    : report_(std::move(report)), decimalSeparator_(decimalSeparator),
      text_(formatSpeed(SpeedFieldSettings::kInitialValue))
{
}

void SpeedField::fireChange()
{
    if (onChange_)
        onChange_();
}

std::int32_t SpeedField::value() const
{
    if (!reading_ || reading_->minValue != settings_.minValue || reading_->maxValue != settings_.maxValue)
        reading_ = Reading{readValue(text_, settings_), settings_.minValue, settings_.maxValue};
    return reading_->value;
}

void SpeedField::setText(std::string text)
{
    // Swapped in: assigning would keep the old buffer, and a long text
    // replaced by a short one must give its memory back.
    text_.swap(text);
    reading_.reset();
}

void SpeedField::textEdited(std::string_view text)
{
    // A box may report an edit that left the text as it was (a digit typed
    // over the same digit); that is no change.
    if (text == text_)
        return;
    setText(std::string(text));
    textChanged();
}

bool SpeedField::takeText(std::string text)
{
    if (text == text_)
        return false;
    setText(std::move(text));
    return true;
}

bool SpeedField::editText(std::size_t from, std::size_t length, std::string_view replacement)
{
    if (std::string_view(text_).substr(from, length) == replacement)
        return false;
    text_.replace(from, length, replacement);
    reading_.reset();
    return true;
}

void SpeedField::textChanged()
{
    runGuarded([this] { fireChange(); }, report_);
}

SpeedField::KeyOutcome SpeedField::keyPress(Key key, std::u32string_view typed, bool shortcut)
{
    if (key == Key::up || key == Key::down) {
        const auto direction = key == Key::up ? StepDirection::Up : StepDirection::Down;
        runGuarded([&] { step(direction); }, report_);
        return KeyOutcome::stepped;
    }
    bool refused = key == Key::enter;
    if (!refused && !shortcut) {
        for (const char32_t ch : typed)
            refused = refused || !acceptsTypedChar(ch, decimalSeparator_);
    }
    if (!refused)
        return KeyOutcome::passOn;
    if (onBeep_)
        onBeep_();
    return KeyOutcome::refused;
}

void SpeedField::setValue(std::int32_t value)
{
    std::string next = formatSpeed(boundCheck(value, settings_));
    if (next == text_)
        return;
    setText(std::move(next));
    if (writeText_)
        writeText_(text_);
    fireChange();
}

} // namespace lab3
