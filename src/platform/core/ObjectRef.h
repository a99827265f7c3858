#pragma once

#include <cstddef>

#include "platform/core/ObjectHandle.h"

namespace platform {

class GameObject;

// Weak reference to a scene object: reads empty once the object is removed.
// Copying a reference while a template is being copied remaps it to the copy
// (see CloneScope); plain assignment never remaps.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);
    explicit ObjectRef(ObjectHandle handle) : handle_(handle) {}
    ObjectRef(const ObjectRef& other);
    ObjectRef& operator=(const ObjectRef& other) = default;

    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    ObjectHandle handle() const { return handle_; }
    bool operator==(const ObjectRef& other) const { return handle_ == other.handle_; }

private:
    ObjectHandle handle_;
};

}  // namespace platform
