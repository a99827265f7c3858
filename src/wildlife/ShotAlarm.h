#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"

// On the bullet template: tells the scene's AI-kit animals of each shot. A
// bullet made at the muzzle is a shot heard from there; the bullet ending is
// a hit seen where it struck: the first surface on the last stretch of its
// way, or where it is when nothing lies there (its time ran out in the air).
class ShotAlarm : public platform::ComponentOf<ShotAlarm> {
  public:
    void onCreate() override;
    void onDestroy() override;

  private:
    glm::vec3 muzzle_{0.0f};
};
