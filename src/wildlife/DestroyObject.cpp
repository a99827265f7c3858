/*
 * Does all its work at start: the clip player, if found, gets its speed and the timed removal is
 * booked.
 */
#include "wildlife/DestroyObject.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"

void DestroyObject::onStart() {
    anim = getComponent<platform::anim::ClipPlayer>();
    if (platform::anim::ClipPlayer* player = anim.get()) player->setSpeed("deer_died", animationSpeed);
    engine().destroy(&gameObject(), kLifetime);
}
