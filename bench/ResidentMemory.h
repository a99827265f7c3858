#pragma once

#include <fstream>
#include <string>

// The process's resident memory now, in MB (VmRSS of /proc/self/status).
inline double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}
