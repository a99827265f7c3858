#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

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
