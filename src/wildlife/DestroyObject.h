#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::anim {
class ClipPlayer;
}

// On a mammal's dead-body template: sets the speed of its "deer_died" clip
// and removes the body 5 s after it was placed, with or without a clip player.
class DestroyObject : public platform::ComponentOf<DestroyObject> {
public:
    static constexpr float kLifetime = 5.0f;

    platform::Ref<platform::anim::ClipPlayer> anim;
    // Set with the template; 0 (a held clip) unless it is.
    float animationSpeed = 0.0f;

    void onStart() override;
};
