#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    CommandLine options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = options.parse(args)) {
        std::fprintf(stderr, "vantage: %s\n", error->c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    return GameApp::run(options);
}
