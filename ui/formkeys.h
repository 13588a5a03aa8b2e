#pragma once

#include "form/formevents.h"

#include <QKeyEvent>

namespace lab3 {

// A key event as the form's rules tell keys apart. boxCanUndo is left for
// the speed field's box to fill in.
KeyPress keyPressOf(const QKeyEvent &event);

// The toolkit's reason for a focus move the form made.
Qt::FocusReason qtFocusReason(FocusReason reason);

} // namespace lab3
