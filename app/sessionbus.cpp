#include "app/sessionbus.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

namespace lab3 {

namespace {
// An address of no known transport: connecting fails at once, quietly.
constexpr const char kNoBus[] = "disabled:";
} // namespace

void avoidSessionBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The library finds a systemd user session's bus here by itself.
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtimeDir + "/bus")).exists())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}

} // namespace lab3
