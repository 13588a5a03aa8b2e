#pragma once

namespace lab3 {

// Without a session bus the D-Bus library would autolaunch one (dbus-launch
// and a daemon that outlive the program and write under ~/.dbus). Where a
// session bus exists it is used as usual; otherwise this points the library
// at no bus at all. Call before the application object is made.
void avoidSessionBusAutolaunch();

} // namespace lab3
