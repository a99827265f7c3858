#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// On an attack collider (a trigger): the player touching it sees the screen's
// blood overlay for 1 s and loses DamageHealth through its DamageCharacter.
// Contacts with anything not tagged "Player" are ignored; a player without a
// DamageCharacter only sees the overlay. The overlay is the hunt's
// GamePlay_UI_Handler.BloodImage, found at start on the object tagged
// "GameController".
class damageGiver : public platform::ComponentOf<damageGiver> {
public:
    platform::ObjectRef DamageImage;
    int DamageHealth = 10;

    void HideImage();

    void onStart() override;
    void onTriggerEnter(const platform::Contact& contact) override;
    void onCollisionEnter(const platform::Contact&) override {}
    void onDestroy() override;
};
