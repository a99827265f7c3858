#pragma once

namespace platform::physics {

class PhysicsWorld;

// A component's runtime place in the physics world (the world and its record
// there). Never copied with a template: a copy starts unlinked and joins the
// world when it is enabled.
template <class Record>
struct WorldLink {
    WorldLink() = default;
    WorldLink(const WorldLink&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): deliberately copies nothing
    WorldLink& operator=(const WorldLink&) { return *this; }
    PhysicsWorld* world = nullptr;
    Record* record = nullptr;
};

}  // namespace platform::physics
