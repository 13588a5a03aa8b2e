#pragma once

#include "trace/formats.h"
#include "trace/recorder.h"

#include <QSaveFile>
#include <QString>

#include <optional>

namespace lab3 {

class FormSession;
class TLab3Form;

// lab3 --trace FILE: records the window's run through its session's recorder
// and writes FILE when it ends, whole or not at all. The file is opened under
// a temporary name before the window opens, so an unwritable place is
// reported at once; it takes its real name only once it is complete.
class TraceSession {
public:
    TraceSession(const QString &fileName, const TraceFormat &format);

    // The one-line reason when FILE cannot be written, nothing when it can.
    std::optional<QString> open();
    void attach(TLab3Form &form);
    // Writes the run so far and renames the file into place.
    std::optional<QString> finish();
    // The run will not end normally: removes the temporary file, writes nothing.
    void discard();

private:
    QString fileName_;
    const TraceFormat &format_;
    QSaveFile file_;
    const FormSession *session_ = nullptr;
};

} // namespace lab3
