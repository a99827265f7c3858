#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

// On the bullet template: tells the scene's AI-kit animals of each shot. A
// bullet made at the muzzle is a shot heard from there; the bullet ending is
// a hit seen where it struck. A bullet ends a step or two past what it hit,
// so the point struck is the first surface on its way over its last few
// physics steps, or where it is when nothing lies there (its time ran out in
// the air).
class ShotAlarm : public platform::ComponentOf<ShotAlarm> {
public:
    void onCreate() override;
    void onPhysicsStep() override;
    void onDestroy() override;

private:
    glm::vec3 muzzle_{0.0f};
    // Where it was at the last physics steps, oldest first.
    std::array<glm::vec3, 4> trail_{};
    int kept_ = 0;
};
