#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds: libdbus, which SDL's video start-up opens, keeps blocks to
// the end of the process (even when the display cannot be reached).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace {

// What was printed must have reached standard output: a full disk or a
// closed file behind it is a failed run, said on standard error.
// writeError: the reason of a write to standard output that already failed
// (a long text is partly written before the flush).
int checkedExit(int code, int writeError = 0) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout)) return code;
    const int error = errno ? errno : writeError;
    std::fprintf(stderr, "vantage: cannot write standard output%s%s\n", error ? ": " : "",
                 error ? std::strerror(error) : "");
    return code == 0 ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = options.parse(args)) {
        std::fprintf(stderr, "vantage: %s\n", error->c_str());
        return 2;
    }
    if (options.help) {
        errno = 0;
        std::fputs(CommandLine::usage().c_str(), stdout);
        return checkedExit(0, errno);
    }
    return checkedExit(GameApp::run(options));
}
