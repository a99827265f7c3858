#pragma once

namespace platform::render {

// A component's place in its RenderWorld list while it is enabled. Copies
// (template copies) start unregistered.
struct RegistrySlot {
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
    int index = -1;
};

}  // namespace platform::render
