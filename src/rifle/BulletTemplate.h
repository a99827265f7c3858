#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

struct BulletTemplateSettings {
    bool useGravity = false;
    // Hit effects: a small spark burst spawned where a bullet strikes.
    bool hitEffect = true;
};

// The bullet template a rifle's shot copies, named "Bullet" and tagged
// "Bullet": a physics body without collider, a disabled BulletFlight, the
// three bullet-borne detectors facing along the flight, the children 0 and 1
// (disabled state machines of the muzzle sequences), "Behind" (where the
// chase camera looks from) and "point2".
platform::GameObject* buildBulletTemplate(platform::Engine& engine,
                                          const BulletTemplateSettings& settings = {});
