#pragma once

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform::nav {

class NavigationSystem;

// A navigation agent: moves its object over the installed navmesh towards a
// destination, steering around other agents, and turns the object to face
// its velocity (at most angularSpeed degrees per second). The object's
// position belongs to the agent while it is on the mesh; moving the object by
// hand places the agent anew where it was put, keeping its destination.
//
// Enabling places the agent on the nearest polygon within the system's
// placement extent. When there is none the agent stays off the mesh:
// isOnNavMesh() is false, one log line says so, and it never moves until it
// is warped or moved onto the mesh. Disabling drops its path.
//
// The agent slows down to arrive and holds once the path distance to the
// destination is within stoppingDistance; it keeps its path and destination.
// Defaults: speed 3.5, acceleration 8, angular speed 120, stopping distance 0,
// radius 0.5, height 2.
class NavAgent : public ComponentOf<NavAgent> {
public:
    float speed() const { return speed_; }
    void setSpeed(float unitsPerSecond) { speed_ = std::max(0.0f, unitsPerSecond); }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float unitsPerSecond2) { acceleration_ = std::max(0.0f, unitsPerSecond2); }
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = std::max(0.0f, degreesPerSecond); }
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float distance) { stoppingDistance_ = std::max(0.0f, distance); }
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    // When off, the object keeps a height of its owner's choosing (on the
    // ground rather than on the navmesh's coarser detail surface): the agent
    // writes only x and z into it, and only a move in x or z counts as a move
    // by hand. On by default.
    bool updateHeight() const { return updateHeight_; }
    void setUpdateHeight(bool on) { updateHeight_ = on; }

    // Snaps target to the nearest polygon (within the system's destination
    // extent) and asks for a path there. False when the agent is off the mesh
    // or nothing walkable is near target; the old destination is then kept.
    bool setDestination(const glm::vec3& target);
    // The snapped destination last accepted.
    glm::vec3 destination() const { return destination_; }
    // Drops the path; the agent slows to a stop.
    void resetPath();

    // A stopped agent slows to a halt and stays, keeping its path.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped) { stopped_ = stopped; }
    void stop() { stopped_ = true; }
    void resume() { stopped_ = false; }

    bool isOnNavMesh() const;
    // True once a path to the destination exists (while being followed or
    // held at the stopping distance); false before one is found.
    bool hasPath() const;
    bool pathPending() const;
    // Path distance to the destination: along the corners known, then in a
    // straight line; straight-line while the path is pending; 0 without one.
    float remainingDistance() const;
    glm::vec3 velocity() const;

    // Moves the agent (and object) to the nearest polygon to position within
    // the placement extent, dropping its path and destination. False, and nothing changes,
    // when there is none or there is no navmesh.
    bool warp(const glm::vec3& position);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavigationSystem;

    // Runtime link to the crowd; never copied with a template.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
        NavigationSystem* system = nullptr;
        int index = -1;                // crowd slot, -1 off the mesh
        bool offMeshReported = false;  // one log line per stay off the mesh
        bool hasDestination = false;
        bool hadPath = false;          // a path to the destination was found
        glm::vec3 lastPosition{0.0f};  // where the agent last put (or found) its object
    };

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool stopped_ = false;
    bool updateHeight_ = true;
    glm::vec3 destination_{0.0f};
    Link link_;
};

}  // namespace platform::nav
