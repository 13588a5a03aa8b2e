// The module's memmove. The C library emscripten links moves overlapping
// blocks four bytes a step in WebAssembly, and a key typed at the start of a
// text of megabytes moves all of it: up to a hundred milliseconds while the
// browser still runs that code unoptimised. Large blocks go to the browser's
// own copy instead (TypedArray.copyWithin, which allows overlap), as the
// library already does for large copies that do not overlap.
#include <emscripten/emscripten.h>

#include <cstddef>

namespace {

// Below this a call into JavaScript costs more than the loop.
constexpr std::size_t kLargeBlock = 4096;

} // namespace

EM_JS(void, lab3CopyWithinMemory, (void *dest, const void *src, std::size_t n),
      { HEAPU8.copyWithin(dest, src, src + n); });

// No builtins: the compiler would otherwise turn the loops back into calls
// of memmove.
extern "C" __attribute__((no_builtin)) void *memmove(void *dest, const void *src, std::size_t n)
{
    if (n >= kLargeBlock) {
        lab3CopyWithinMemory(dest, src, n);
        return dest;
    }
    auto *to = static_cast<unsigned char *>(dest);
    const auto *from = static_cast<const unsigned char *>(src);
    if (to < from) {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        for (std::size_t i = n; i > 0; --i)
            to[i - 1] = from[i - 1];
    }
    return dest;
}
