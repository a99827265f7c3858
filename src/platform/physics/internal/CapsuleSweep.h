#pragma once

// Collide-and-slide of a capsule mover through the Bullet world; private to
// this folder.

#include <cstdint>

#include <glm/glm.hpp>

class btConvexShape;

namespace platform::physics {

class CapsuleMover;
struct ColliderRecord;
struct WorldImpl;

class CapsuleSweep {
public:
    struct Result {
        glm::vec3 centre{0.0f};
        bool grounded = false;
        std::uint8_t flags = 0;
    };

    CapsuleSweep(WorldImpl& world, ColliderRecord& self, const CapsuleMover& mover);

    // Moves the capsule centred at start by displacement (see CapsuleMover)
    // and leaves its collision object at the result.
    Result move(const glm::vec3& start, const glm::vec3& displacement);

    // What the capsule collides with: solid colliders on its collision layers
    // other than its own and those on its object and below.
    bool wanted(const ColliderRecord* r) const;
    const ColliderRecord& self() const { return self_; }

private:
    struct Hit {
        bool hit = false;
        float distance = 0.0f;  // to contact along the sweep
        float moved = 0.0f;     // taken by advance
        glm::vec3 normal{0.0f};
    };

    Hit cast(const glm::vec3& from, const glm::vec3& dir, float length) const;
    // Moves along unit dir by at most planned, ending skinWidth away from
    // what it meets; hit tells whether it ends within skinWidth of something.
    glm::vec3 advance(const glm::vec3& from, const glm::vec3& dir, float planned, Hit& hit) const;
    glm::vec3 recover(glm::vec3 p);
    void placeObject(const glm::vec3& p);
    bool walkable(const glm::vec3& n) const { return n.y >= cosSlope_; }
    std::uint8_t side(const glm::vec3& n) const;

    WorldImpl& world_;
    ColliderRecord& self_;
    const CapsuleMover& mover_;
    const btConvexShape* shape_;
    float cosSlope_;
    float skin_;
};

}  // namespace platform::physics
