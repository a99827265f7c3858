/*
 * Keeps an object's own state and component slots, and leaves what reaches beyond the object to
 * the Engine: activation, hierarchy changes, registration, creation, lookup and removal. Each
 * setter or attach updates the object first and tells the engine afterwards, so the engine reads
 * the new state. Messages and contact hooks run directly on the slots, while the static functions
 * forward to the current engine.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Contact.h"
#include "platform/core/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, ObjectHandle handle, std::string name, bool inScene)
    : engine_(&engine), handle_(handle), name_(std::move(name)), inScene_(inScene), transform_(*this) {}

GameObject::~GameObject() = default;

// Clamps instead of rejecting: -3 becomes 0 and 40 becomes 31.
void GameObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::setActive(bool active) {
    // Setting the same value again returns here, so the engine is told only of real changes.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->activationChanged(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    // The index is the position the component is about to take (3 when three slots exist), so it
    // must be read before the push.
    c.index_ = static_cast<std::uint32_t>(components_.size());
    components_.push_back(std::move(component));
    engine_->registerComponent(c);
    engine_->refresh(c);
}

void GameObject::parentChanged() { engine_->hierarchyChanged(*this); }

void GameObject::sendMessage(std::string_view name, const std::any& arg) {
    // Slots may grow while receivers run; index, do not iterate.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c && c->live_) c->onMessage(name, arg);
    }
}

void GameObject::sendMessageUpwards(std::string_view name, const std::any& arg) {
    ObjectRef at(this);
    while (GameObject* o = at.get()) {
        o->sendMessage(name, arg);
        // Read after this object's receivers have run, so a receiver that moves the object sends
        // the message on to the new parent. A root gives a null parent, which ends the loop.
        GameObject* p = o->transform_.parent_;
        at = ObjectRef(p);
    }
}

namespace {
// Tests each slot right before its call, so a component that an earlier hook disabled is skipped.
template <class F>
void forLive(const std::vector<std::unique_ptr<Component>>& slots, F&& f) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Component* c = slots[i].get();
        if (c && c->isActiveAndEnabled()) f(*c);
    }
}
}  // namespace

void GameObject::notifyTriggerEnter(const Contact& k) {
    forLive(components_, [&](Component& c) { c.onTriggerEnter(k); });
}
void GameObject::notifyTriggerExit(const Contact& k) {
    forLive(components_, [&](Component& c) { c.onTriggerExit(k); });
}
void GameObject::notifyCollisionEnter(const Contact& k) {
    forLive(components_, [&](Component& c) { c.onCollisionEnter(k); });
}
void GameObject::notifyCollisionExit(const Contact& k) {
    forLive(components_, [&](Component& c) { c.onCollisionExit(k); });
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    return Engine::current().createObject(std::move(name), parent);
}
GameObject* GameObject::find(std::string_view name) { return Engine::current().find(name); }
GameObject* GameObject::findWithTag(std::string_view tag) { return Engine::current().findWithTag(tag); }
std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    return Engine::current().findAllWithTag(tag);
}
void GameObject::destroy(GameObject* object, float delaySeconds) {
    Engine::current().destroy(object, delaySeconds);
}
GameObject* GameObject::instantiate(const GameObject& original, GameObject* parent) {
    return Engine::current().instantiate(original, parent);
}
GameObject* GameObject::instantiate(const GameObject& original, const glm::vec3& position,
                                    const glm::quat& rotation, GameObject* parent) {
    return Engine::current().instantiate(original, parent, &position, &rotation);
}

}  // namespace platform
