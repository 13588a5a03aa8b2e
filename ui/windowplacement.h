#pragma once

#include <QRect>

class QWidget;

namespace lab3 {

// Where a window whose outer frame would stand at `stored` goes on a screen
// whose free area is `available`: left where it is when the whole frame fits,
// otherwise moved just enough to fit, and shrunk where it is larger than the
// free area.
QRect fitFrameToScreen(const QRect &stored, const QRect &available);

// Applies that to the main window before it is first shown, on the screen
// that holds its stored position. The client shrinks with the frame and the
// window's scroll bars give access to the rest.
void placeOnScreen(QWidget &window);

} // namespace lab3
