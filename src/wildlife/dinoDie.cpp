#include "wildlife/dinoDie.h"

#include "platform/anim/ClipPlayer.h"

void dinoDie::onStart() {
    anim = getComponent<platform::anim::ClipPlayer>();
    // A body without a clip player simply lies as placed.
    if (platform::anim::ClipPlayer* player = anim.get()) {
        player->setSpeed("Death", 0.5f);
        player->play("Death");
    }
}
