#pragma once

#include "form/formsession.h"

#include <string>
#include <string_view>

namespace lab3 {

// The face a script drives: what a user's keys, pastes and pointer do to the
// window, without a window. The speed field's box is a plain text box here
// (its text, caret and selection, with no undo of its own), and a push
// button's own Space clicks it, as a real box and button would.
class ScriptBox final : private FormListener {
public:
    explicit ScriptBox(FormSession &session);
    ~ScriptBox() override;
    ScriptBox(const ScriptBox &) = delete;
    ScriptBox &operator=(const ScriptBox &) = delete;

    // A pointer click on Start or Stop: the button takes the focus and clicks.
    void click(Control control);
    void key(const KeyPress &key);
    // Each character typed as a key of its own.
    void type(std::string_view text);
    // Ctrl+V with `text` on the clipboard.
    void paste(std::string text);
    // The field's whole text replaced from outside (an assistive tool, a
    // script's `speed TEXT`).
    void replace(std::string text);

    const std::string &text() const { return box_; }

private:
    void fieldTextShown(std::string_view text, FieldWrite how) override;
    void fieldSelected(int anchor, int position) override;

    BoxSelection selection() const;
    void insert(std::string_view text);
    void moveCaret(int position);

    FormSession &session_;
    std::string box_;
    int anchor_ = 0;
    int position_ = 0;
};

} // namespace lab3
