/*
 * Stores a local pose per object and works out world values by walking up the parents. Each setter
 * ends in touch(), which gives the transform a new stamp; version() takes the newest stamp on the
 * way to the root, and the cached world matrix is valid while that number is unchanged. Watch
 * counts are kept on a watched transform and all its ancestors, so touch() can tell without a
 * search whether anyone below follows the change.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {
namespace {

// Stamps are taken from one counter so a re-parented subtree always reads as
// changed, whatever the versions of its old and new ancestors were.
unsigned long long stampCounter = 0;

unsigned long long nextStamp() { return ++stampCounter; }

}  // namespace

void Transform::touch() {
    localVersion_ = nextStamp();
    // The changed transform itself is queued, not the watched descendants, and queued_ holds it to
    // one entry however often it moves.
    if (watchedBelow_ && !queued_) {
        queued_ = true;
        owner_->engine().movedWatched_.push_back(this);
    }
}

// Applies count to this transform and each ancestor. The sum is done in int so that a negative
// count subtracts.
void Transform::addWatches(int count) {
    for (Transform* t = this; t; t = t->parent())
        t->watchedBelow_ = static_cast<unsigned>(int(t->watchedBelow_) + count);
}

void Transform::watch() { addWatches(1); }
void Transform::unwatch() { addWatches(-1); }

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(const glm::quat& q) {
    // Other code uses the stored rotation as a unit quaternion, so scaled input is normalized
    // here.
    localRotation_ = glm::normalize(q);
    touch();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
}

glm::quat Transform::euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first: Z, then X, then Y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
    // Inverse of euler(): q = Ry * Rx * Rz. Angles come back in [0, 360).
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry Rx Rz; column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // Near a pitch of 90 degrees, yaw and roll turn about the same axis and cannot be told apart.
    // The other branch puts the whole turn into yaw: euler(90, 30, 10) comes back as about (90,
    // 20, 0).
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Wraps into [0, 360): -30 becomes 330. A tiny negative angle can round to 360 after the
    // addition, so values that close are set to 0.
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 359.9999f) deg[i] = 0.0f;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(euler(degrees)); }

glm::mat4 Transform::localToWorldMatrix() const {
    // Kept until this pose or an ancestor's changes: any change takes a stamp
    // newer than every one before, so the version then differs.
    const unsigned long long v = version();
    if (v == worldVersion_) return world_;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    // The recursion also refreshes the parent's cached matrix, so siblings read afterwards reuse
    // it.
    world_ = parent_ ? parent_->transform().localToWorldMatrix() * local : local;
    worldVersion_ = v;
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transform().transformPoint(localPosition_);
}

// Multiplies the local rotations down from the root; scale takes no part.
glm::quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->transform().rotation() * localRotation_;
}

// Multiplies scales per axis and ignores rotation, so it matches the world matrix only where no
// rotated child sits under a non-uniform scale.
glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->transform().lossyScale() * localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    // The target is expressed in the parent's space, because only local values are stored.
    setLocalPosition(parent_ ? parent_->transform().inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->transform().rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(euler(degrees)); }

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::translate(const glm::vec3& delta, bool inWorld) {
    // A local delta is rotated but not scaled: with a yaw of 90 degrees, (0, 0, 2) moves the
    // object 2 units along +X.
    setPosition(position() + (inWorld ? delta : transformDirection(delta)));
}

void Transform::rotate(const glm::vec3& degrees, bool inWorld) {
    const glm::quat e = euler(degrees);
    if (inWorld) {
        // Multiplying on the left turns about the world axes, on the right about the object's own.
        setRotation(e * rotation());
    } else {
        setLocalRotation(localRotation_ * e);
    }
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point and the orientation take the same turn. Around the origin, 90
    // degrees about Y takes (0, 0, 1) to (1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // Squared length: a target closer than a millionth of a unit gives no direction, so the
    // rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    // worldUp parallel to the view direction gives no right vector. World Z is tried instead, then
    // +X if the view runs along Z too.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the images of +X, +Y and +Z, matching right(), up() and forward().
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

Transform& Transform::child(std::size_t i) const { return children_.at(i)->transform(); }

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == parent_) return;
    for (Transform* t = newParent; t; t = t->parent()) {
        if (t == this) return;  // would make a cycle
    }
    // Read before the link changes, since both depend on the old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const int watches = static_cast<int>(watchedBelow_);
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
        // The watches held in this subtree leave the old ancestors' counts and join the new ones;
        // this transform's own count stays the same.
        if (watches) parent_->transform().addWatches(-watches);
    }
    parent_ = target;
    if (parent_) {
        parent_->transform().children_.push_back(owner_);
        if (watches) parent_->transform().addWatches(watches);
    }
    // Only position and rotation are restored. The local scale is kept, so the world scale can
    // change with the new parent.
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
    }
    // Needed even when the local values stay the same, because the world pose now follows another
    // parent.
    touch();
    owner_->parentChanged();
}

// Takes one path part per round and goes into the first child of that name, without trying later
// namesakes. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* c : at->children_) {
            if (c->name() == part) {
                next = &c->transform();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other) return true;
    }
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->transform().children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), owner_) - siblings.begin());
}

// A newer stamp anywhere up the chain exceeds all earlier ones, so the maximum rises on any change
// above or here.
unsigned long long Transform::version() const {
    unsigned long long v = localVersion_;
    for (const GameObject* p = parent_; p; p = p->transform().parent_) {
        v = std::max(v, p->transform().localVersion_);
    }
    return v;
}

}  // namespace platform
