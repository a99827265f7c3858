#pragma once

namespace platform {

// The allocator keeps freed memory in holes of its heap for later use; after
// a burst that freed much (a scene load, a heavy view closed) the holes are
// better given back to the system.
class FreeMemory {
public:
    static void returnToSystem();
    // The process's resident memory now, in MB (VmRSS of /proc/self/status;
    // 0 where the system does not tell).
    static double residentMb();
};

}  // namespace platform
