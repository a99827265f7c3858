/*
 * Records what a clip writes as samples, each holding a channel index from the player, a property
 * and a vec4, and changes no transform itself. Setters and rest getters find their channel through
 * the same player lookup, so both refer to one channel list.
 */
#include "platform/anim/ClipPose.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Transform.h"

namespace platform::anim {

void ClipPose::setLocalPosition(std::string_view path, const glm::vec3& position) {
    samples_.push_back({player_.channel(path), Position, glm::vec4(position, 0.0f)});
}

void ClipPose::setLocalRotation(std::string_view path, const glm::quat& rotation) {
    // Stored as x, y, z, w, while glm::quat's constructor takes w first, so whoever rebuilds the
    // quaternion must reorder it.
    const glm::quat q = glm::normalize(rotation);
    samples_.push_back({player_.channel(path), Rotation, glm::vec4(q.x, q.y, q.z, q.w)});
}

void ClipPose::setLocalEulerAngles(std::string_view path, const glm::vec3& degrees) {
    setLocalRotation(path, Transform::euler(degrees));
}

void ClipPose::setLocalScale(std::string_view path, const glm::vec3& scale) {
    samples_.push_back({player_.channel(path), Scale, glm::vec4(scale, 0.0f)});
}

glm::vec3 ClipPose::restPosition(std::string_view path) {
    return player_.channels_.list[player_.channel(path)].restPosition;
}

glm::quat ClipPose::restRotation(std::string_view path) {
    return player_.channels_.list[player_.channel(path)].restRotation;
}

glm::vec3 ClipPose::restScale(std::string_view path) {
    return player_.channels_.list[player_.channel(path)].restScale;
}

}  // namespace platform::anim
