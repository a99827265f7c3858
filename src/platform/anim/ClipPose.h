#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::anim {

class ClipPlayer;

// What a clip writes to when sampled: local pose values of transforms named by
// their path below the player's object ("" is the object itself, "Rifle/Bolt"
// a grandchild; see Transform::find). Paths are resolved once per player and
// kept; a path that names nothing is reported once and then ignored. The rest
// values are the local pose the transform had when its path was first
// resolved, so that a clip can move a part relative to where the model put it.
class ClipPose {
public:
    void setLocalPosition(std::string_view path, const glm::vec3& position);
    void setLocalRotation(std::string_view path, const glm::quat& rotation);
    // Degrees, engine convention (see Transform).
    void setLocalEulerAngles(std::string_view path, const glm::vec3& degrees);
    void setLocalScale(std::string_view path, const glm::vec3& scale);

    glm::vec3 restPosition(std::string_view path);
    glm::quat restRotation(std::string_view path);
    glm::vec3 restScale(std::string_view path);

private:
    friend class ClipPlayer;
    enum Property { Position, Rotation, Scale };
    struct Sample {
        std::size_t channel;
        Property property;
        glm::vec4 value;  // xyz, or a quaternion's (x, y, z, w)
    };
    explicit ClipPose(ClipPlayer& player) : player_(player) {}

    ClipPlayer& player_;
    std::vector<Sample> samples_;
};

}  // namespace platform::anim
