// libFuzzer target: arbitrary bytes as the speed field's text, held against
// the independent reading in speedtext_oracle.h. Any disagreement aborts.

#include "speedtext_oracle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string mismatch = lab3::oracle::findMismatch(text);
    if (!mismatch.empty()) {
        std::fprintf(stderr, "speed text mismatch: %s\n", mismatch.c_str());
        std::abort();
    }
    return 0;
}
