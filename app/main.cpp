// Lab3: the exchange of a CPU with an object through an 8255 and an 8253.
#include "app/displayoptions.h"
#include "app/sessionbus.h"
#include "app/startupmessages.h"
#include "app/terminationsignals.h"
#include "ui/lab3form.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

namespace {
char kProgramName[] = "lab3";
// A bad option value ends the program before any window, as usage errors do.
constexpr int kUsageError = 2;
} // namespace

int main(int argc, char *argv[])
{
    // The program's own options; every other argument is ignored.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const auto parsed = lab3::parseDisplayOptions(arguments);
    if (const auto *error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "lab3: %s\n", error->c_str());
        return kUsageError;
    }
    const auto &options = std::get<lab3::DisplayOptions>(parsed);

    // Whole device pixels per window pixel: at 125 % or 150 % a one-pixel
    // wire would otherwise come out one or two pixels wide by its position.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // The zoom enlarges the whole window, text and pictures alike; a whole
    // factor keeps the pictures' pixels crisp.
    if (options.zoom != lab3::DisplayOptions::kMinZoom)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(options.zoom));

    // The toolkit never sees the program's arguments: Qt would take -platform,
    // -geometry, -style and the like from them.
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : kProgramName, nullptr};

    lab3::avoidSessionBusAutolaunch();
    lab3::StartupMessages startup;
    QApplication application(toolkitArgc, toolkitArgv);
    startup.started();
    // Ties the window to its installed menu entry and icon; the title stays
    // the default one, taken from the executable's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.lab3"));
    // Task bars and Alt+Tab show the lamp rather than a generic icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lab3.svg")));

    // Built from the layout table; its creation event has run and it is
    // still hidden.
    const bool safe = options.palette == lab3::DisplayOptions::Palette::safe;
    lab3::TLab3Form Lab3Form(nullptr, safe ? lab3::kColourSafeInks : lab3::kStandardInks);
    lab3::TerminationSignals terminationSignals([&Lab3Form] { Lab3Form.close(); });
    lab3::placeOnScreen(Lab3Form);
    Lab3Form.show();

    application.exec();
    return 0;
}
