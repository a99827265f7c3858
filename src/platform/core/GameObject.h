#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Transform.h"

namespace platform {

class Engine;
struct Contact;

// A scene object: name, tag, layer (0-31), own active flag, transform and an
// ordered list of component slots. It is active in the scene when it and all
// its parents are active and it belongs to the running scene (template trees
// do not). Objects are owned by the Engine; use ObjectRef to keep one across
// frames.
class GameObject {
public:
    GameObject(Engine& engine, ObjectHandle handle, std::string name, bool inScene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // False for template trees, which are copied into the scene but never run.
    bool inScene() const { return inScene_; }
    bool removalPending() const { return removalPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    ObjectHandle handle() const { return handle_; }
    ObjectRef ref() const { return ObjectRef(handle_); }
    Engine& engine() const { return *engine_; }

    // Adds a component built from args. Outside a scene build or copy, its
    // creation hook runs before this returns when the object is active.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (c && !c->removed_) {
                if (T* t = dynamic_cast<T*>(c.get())) return t;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c && !c->removed_) {
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        }
        return out;
    }

    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && inScene_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (GameObject* c : transform_.children_) {
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform_.parent_) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }

    // Slots keep their index for the object's lifetime; a removed component
    // leaves an empty slot.
    const std::vector<std::unique_ptr<Component>>& componentSlots() const { return components_; }

    // Calls onMessage(name, arg) on every enabled component of this object;
    // nobody needs to receive it.
    void sendMessage(std::string_view name, const std::any& arg = {});
    // As sendMessage, on this object and then on each parent up to the root.
    void sendMessageUpwards(std::string_view name, const std::any& arg = {});

    // Contact hooks, called by the physics backend for live components.
    void notifyTriggerEnter(const Contact& contact);
    void notifyTriggerExit(const Contact& contact);
    void notifyCollisionEnter(const Contact& contact);
    void notifyCollisionExit(const Contact& contact);

    // Conveniences over Engine::current().
    static GameObject* create(std::string name, GameObject* parent = nullptr);
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    static void destroy(GameObject* object, float delaySeconds = 0.0f);
    static GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    static GameObject* instantiate(const GameObject& original, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent = nullptr);

private:
    friend class Engine;
    friend class Transform;

    void attach(std::unique_ptr<Component> component);
    void parentChanged();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && inScene_) return;
        for (const auto& c : components_) {
            if (c && !c->removed_) {
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        }
        for (GameObject* c : transform_.children_) c->collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    ObjectHandle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inScene_ = true;
    bool survivesLoads_ = false;
    bool removalPending_ = false;
    std::uint64_t creationSequence_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform

template <class T>
T* platform::Component::getComponent() const {
    return owner_->getComponent<T>();
}
