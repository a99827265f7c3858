#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class GameObject;

// Pose of a scene object: local position, rotation and scale relative to the
// parent, and the ordered children. World values are derived on demand.
// Conventions: Y is up, +Z is forward, +X is right; Euler angles are degrees,
// applied Z first, then X, then Y (positive X pitches the forward axis down,
// positive Y turns it towards +X).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    void translate(const glm::vec3& delta, bool inWorld = false);
    // Rotates by Euler angles in degrees, about local axes unless inWorld.
    void rotate(const glm::vec3& degrees, bool inWorld = false);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns forward towards target, keeping worldUp as close to up as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const;
    // Re-parents; keeps the world pose when worldPositionStays, else the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const;
    // A descendant by slash-separated path of names ("Rifle/Bolt"), or nullptr.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    std::size_t siblingIndex() const;

    // Bumped on every change of this pose or of any ancestor's, so that
    // backends can tell whether a world pose moved since they last looked.
    unsigned long long version() const;

    // A backend that follows this pose (the physics world, for colliders and
    // bodies) watches it: from then on a change of it or of any ancestor's
    // queues the changed transform once in its engine
    // (Engine::takeMovedWatched), so the backend visits what moved, not
    // everything it follows. Watches count; unwatch once per watch, before
    // the object goes.
    void watch();
    void unwatch();
    // Watches on this transform and its descendants.
    unsigned watchedBelow() const { return watchedBelow_; }

    static glm::quat euler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class Engine;
    void touch();
    void addWatches(int count);

    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    unsigned long long localVersion_ = 0;
    unsigned watchedBelow_ = 0;
    bool queued_ = false;  // in its engine's queue of moved watched transforms
    // The last world matrix worked out, for the version it was made at.
    mutable glm::mat4 world_{1.0f};
    mutable unsigned long long worldVersion_ = ~0ULL;
};

}  // namespace platform
