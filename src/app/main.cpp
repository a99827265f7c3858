#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    CommandLine cl;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = cl.parse(args)) {
        std::fprintf(stderr, "vantage: %s\n", error->c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    return 0;
}
