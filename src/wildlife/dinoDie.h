#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::anim {
class ClipPlayer;
}

// On a dinosaur's dead-body template: plays its "Death" clip at half speed
// once the body is placed.
class dinoDie : public platform::ComponentOf<dinoDie> {
public:
    void onStart() override;

private:
    platform::Ref<platform::anim::ClipPlayer> anim;
};
