/*
 * Starts the program as a child with fork and execv, setting Qt's platform and scaling variables
 * in the child only, and collects its exit status with waitpid. The exit code is stored on the
 * first successful reap, and running() then stops waiting on the pid. waitForExit polls running()
 * every 10 ms until its deadline. The destructor kills a still-running child with SIGKILL and then
 * blocks until it is reaped.
 */
#include "support/lab3process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace lab3::e2e {

namespace {

constexpr int kSignalExitBase = 128;  // the shell's way of telling a signal
constexpr int kExecFailed = 127;
constexpr std::chrono::milliseconds kExitPoll{10};

} // namespace

Lab3Process::Lab3Process(const std::string &binary, const std::vector<std::string> &arguments, bool screenScale)
{
    // execv takes a null-terminated array of char pointers, hence the const_casts and the closing
    // nullptr.
    std::vector<char *> argv{const_cast<char *>(binary.c_str())};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (screenScale) {
            unsetenv("QT_SCALE_FACTOR");
            unsetenv("QT_ENABLE_HIGHDPI_SCALING");
        } else {
            // Pixels are checked one to one against the pictures.
            setenv("QT_SCALE_FACTOR", "1", 1);
            setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        }
        execv(binary.c_str(), argv.data());
        // execv returns only on failure; _exit skips the atexit handlers and stdio flushing the
        // child inherited from the parent.
        std::perror(binary.c_str());
        _exit(kExecFailed);
    }
}

Lab3Process::~Lab3Process()
{
    if (running()) {
        kill(pid_, SIGKILL);
        reap(0);
    }
}

bool Lab3Process::reap(int options)
{
    int status = 0;
    if (waitpid(pid_, &status, options) != pid_)
        return false;
    // A signal gives 128 plus its number, so SIGKILL (9) gives 137.
    exitCode_ = WIFSIGNALED(status) ? kSignalExitBase + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

bool Lab3Process::running()
{
    // Once exitCode_ is set, the short-circuit keeps waitpid off a pid already reaped.
    return !exitCode_ && !reap(WNOHANG);
}

long Lab3Process::residentKb() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb)
            return kb;
        // Skips the rest of a line whose key is not VmRSS.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

std::optional<int> Lab3Process::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kExitPoll);
    return exitCode_;
}

} // namespace lab3::e2e
