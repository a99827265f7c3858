#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Engine;
class GameObject;
class Transform;
struct Contact;

// Base of every behaviour attached to a scene object. The engine calls the
// hooks below (see Engine.h for when and in which order). A hook that a class
// does not override costs one call the first time and is then skipped.
//
// Copy construction is how templates are copied: a derived class's implicit
// copy constructor copies its fields, and ObjectRef / Ref members remap to the
// copied tree. Derive through ComponentOf<Derived> to get clone() for free.
class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual std::unique_ptr<Component> clone() const = 0;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() { missing_ |= kPhysicsStepBit; }
    virtual void onFrame() { missing_ |= kFrameBit; }
    virtual void onLateFrame() { missing_ |= kLateFrameBit; }
    virtual void onGui() { missing_ |= kGuiBit; }
    virtual void onDestroy() {}
    virtual void onQuit() {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onCollisionExit(const Contact&) {}
    // Messages sent by name (GameObject::sendMessage); ignore what you do not know.
    virtual void onMessage(std::string_view /*name*/, const std::any& /*arg*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    ObjectRef objectRef() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the running scene (enable hook has run).
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    // Delayed call: runs fn after delaySeconds of game time unless cancelled or
    // this component is removed first. Runs even while the object is inactive.
    void invoke(std::string name, float delaySeconds, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Starts a routine now: it runs until its first co_await before this returns.
    RoutineId startRoutine(Routine routine, std::string name = {});
    void stopRoutine(RoutineId id);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

    std::uint32_t slotIndex() const { return index_; }

private:
    friend class Engine;
    friend class GameObject;

    static constexpr std::uint8_t kPhysicsStepBit = 1;
    static constexpr std::uint8_t kFrameBit = 2;
    static constexpr std::uint8_t kLateFrameBit = 4;
    static constexpr std::uint8_t kGuiBit = 8;

    GameObject* owner_ = nullptr;
    std::uint32_t index_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;
    bool removed_ = false;  // removal requested and taken effect (slot about to clear)
    bool removalPending_ = false;
    std::uint8_t missing_ = 0;
};

// CRTP helper: class Gun : public platform::ComponentOf<Gun> { ... };
// For a chain, name the base: class Hit_Head : public ComponentOf<Hit_Head, HitReceiver>.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform

// Component::getComponent is defined at the end of GameObject.h.
#include "platform/core/GameObject.h"
