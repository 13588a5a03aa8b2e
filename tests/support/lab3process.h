#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lab3::e2e {

// The real program, started on the xcb platform at device pixel ratio 1, or
// with the screen's own scale when `screenScale` is set. Whatever happens in
// a test, it does not outlive this object.
class Lab3Process
{
public:
    explicit Lab3Process(const std::string &binary, const std::vector<std::string> &arguments = {},
                         bool screenScale = false);
    ~Lab3Process();
    Lab3Process(const Lab3Process &) = delete;
    Lab3Process &operator=(const Lab3Process &) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Resident memory in kB (VmRSS), 0 when it cannot be read.
    long residentKb() const;

    // The exit code once the process has ended (128 + signal when a signal
    // ended it), or nothing if it still runs after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);

private:
    bool reap(int options);

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

} // namespace lab3::e2e
