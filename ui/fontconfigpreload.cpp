#include "ui/fontconfigpreload.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace lab3 {
namespace {

// Joined at the latest as the program ends, on every way out of main.
struct Preload {
    std::thread thread;
    ~Preload() { awaitFontConfiguration(); }
};

Preload &preload()
{
    static Preload instance;
    return instance;
}

} // namespace

void preloadFontConfiguration()
{
    static const bool started = [] {
        // fontconfig keeps the configuration that the first caller loads;
        // the toolkit's own call then returns it.
        preload().thread = std::thread([] { FcInit(); });
        return true;
    }();
    (void)started;
}

void awaitFontConfiguration()
{
    if (preload().thread.joinable())
        preload().thread.join();
}

} // namespace lab3
