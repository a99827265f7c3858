/*
 * Asks glibc to give free heap pages back and reads the resident size from procfs; without glibc,
 * or under the address sanitizer, returnToSystem() does nothing.
 */
#include "platform/core/FreeMemory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#include <fstream>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void FreeMemory::returnToSystem() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

double FreeMemory::residentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        // Skips the rest of the line, so the next word read is a key.
        status.ignore(4096, '\n');
    }
    return 0.0;
}

}  // namespace platform
