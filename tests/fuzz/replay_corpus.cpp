// Replays every file of the fuzz corpus through the same checks as the
// fuzzer, so the normal test run keeps what fuzzing once found.
// Usage: speedtext_corpus_replay <corpus directory>

#include "speedtext_oracle.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
        return 1;
    }

    int failed = 0;
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string mismatch = lab3::oracle::findMismatch(text);
        if (!mismatch.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.filename().c_str(), mismatch.c_str());
            ++failed;
        }
    }
    const auto passed = static_cast<int>(files.size()) - failed;
    std::printf("corpus: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
