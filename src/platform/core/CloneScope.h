#pragma once

#include <unordered_map>

#include "platform/core/ObjectHandle.h"

namespace platform {

// While a template is being copied, maps every object of the source tree to
// its copy. Handle copy constructors consult the innermost scope so that
// references pointing inside the copied tree point to the matching copies;
// references to anything else stay as they are. One scope per thread.
class CloneScope {
public:
    explicit CloneScope(const std::unordered_map<ObjectHandle, ObjectHandle>& mapping);
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    // The copy of h when h lies inside the tree being copied, else h.
    static ObjectHandle remap(ObjectHandle h);

private:
    const std::unordered_map<ObjectHandle, ObjectHandle>* mapping_;
    CloneScope* outer_;
};

}  // namespace platform
