#pragma once

#include "form/formsession.h"
#include "sim/virtualclock.h"

#include <optional>
#include <string>
#include <vector>

namespace lab3::testing {

// A face that hears everything and keeps the speed field's box as a text box
// would: the text it shows and its selection. A step's text comes back as
// the box's own change, as a real box reports it.
struct RecordingFace : FormListener {
    FormSession *session = nullptr;
    std::vector<std::vector<PictureChange>> repaints;
    std::vector<std::string> calls; // "repaint", "trace", "error: ..." in order
    std::vector<std::string> errors;
    std::vector<std::pair<Control, FocusReason>> focus;
    std::vector<std::string> clipboard;
    std::string box;   // the box's text
    int anchor = 0;
    int position = 0;
    int beeps = 0;
    int fieldChanges = 0;
    int arrowLooks = 0;

    void picturesChanged(std::span<const PictureChange> changed) override
    {
        repaints.emplace_back(changed.begin(), changed.end());
        calls.push_back("repaint");
    }
    void traceChanged() override { calls.push_back("trace"); }
    void errorReported(const std::string &message) override
    {
        errors.push_back(message);
        calls.push_back("error: " + message);
    }
    void focusChanged(Control control, FocusReason reason) override { focus.emplace_back(control, reason); }
    void fieldTextShown(std::string_view text, FieldWrite how) override
    {
        box = std::string(text);
        if (how == FieldWrite::edit && session)
            session->fieldEdited(box, 0, false);
    }
    void fieldSelected(int a, int p) override
    {
        anchor = a;
        position = p;
    }
    void clipboardWritten(std::string_view text) override { clipboard.emplace_back(text); }
    void beep() override { ++beeps; }
    void fieldChanged() override { ++fieldChanges; }
    void arrowsChanged() override { ++arrowLooks; }
};

// The session on a virtual clock, created and shown, with a recording face.
struct SessionFixture {
    VirtualClock clock;
    FormSession session{clock};
    RecordingFace face;

    SessionFixture()
    {
        face.session = &session;
        session.listeners().add(&face);
        session.startRecording();
        session.create();
        face.box = session.field().text();
    }
    ~SessionFixture() { session.listeners().remove(&face); }

    KeyOutcome press(Key key, std::u32string typed = {}, bool shift = false, bool shortcut = false)
    {
        return session.key(KeyPress{key, std::move(typed), shift, shortcut, false});
    }
    // Typing into the box: the face's box edits itself and reports the text.
    void type(const std::string &text)
    {
        for (const char ch : text) {
            const std::u32string typed(1, char32_t(static_cast<unsigned char>(ch)));
            if (session.key(KeyPress{Key::other, typed, false, false, false}) == KeyOutcome::passOn) {
                face.box += ch;
                session.fieldEdited(face.box, int(face.box.size()), true);
            }
        }
    }
    void replaceText(const std::string &text)
    {
        face.box = text;
        session.fieldEdited(face.box, int(face.box.size()), true);
    }
    void at(VirtualClock::Millis t) { clock.advanceTo(t); }
};

} // namespace lab3::testing
