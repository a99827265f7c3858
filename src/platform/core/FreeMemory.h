#pragma once

namespace platform {

// The allocator keeps freed memory in holes of its heap for later use; after
// a burst that freed much (a scene load, a heavy view closed) the holes are
// better given back to the system.
class FreeMemory {
public:
    static void returnToSystem();
};

}  // namespace platform
