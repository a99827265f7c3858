#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/CloneScope.h"
#include "platform/core/ObjectHandle.h"

namespace platform {

class Component;
class GameObject;

namespace detail {
Component* resolveComponent(ObjectHandle object, std::uint32_t index);
ObjectHandle ownerHandle(const Component& component);
std::uint32_t componentIndex(const Component& component);
GameObject* resolveObject(ObjectHandle object);
}  // namespace detail

// Weak reference to a component, stored as (object handle, component slot).
// Reads empty once the component or its object is removed. Copying while a
// template is being copied remaps it to the matching component of the copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* component) {
        if (component != nullptr) {
            object_ = detail::ownerHandle(*component);
            index_ = detail::componentIndex(*component);
        }
    }
    Ref(const Ref& other) : object_(CloneScope::remap(other.object_)), index_(other.index_) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : object_(CloneScope::remap(other.objectHandle())), index_(other.slot()) {}
    Ref& operator=(const Ref& other) = default;

    T* get() const {
        if (index_ == ObjectHandle::kInvalid) return nullptr;
        return static_cast<T*>(detail::resolveComponent(object_, index_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    // The referenced component as U when it is one (checked), else nullptr.
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }
    GameObject* gameObject() const { return get() ? detail::resolveObject(object_) : nullptr; }

    ObjectHandle objectHandle() const { return object_; }
    std::uint32_t slot() const { return index_; }
    bool operator==(const Ref& other) const { return object_ == other.object_ && index_ == other.index_; }

private:
    ObjectHandle object_;
    std::uint32_t index_ = ObjectHandle::kInvalid;
};

}  // namespace platform
