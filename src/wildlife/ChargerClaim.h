#pragma once

#include "platform/core/Component.h"
#include "wildlife/PlayerFinder.h"

// On an animal of the game's own that hunts the player (the biting forms that
// PrisonDogcontroller drives): while it is in the scene it holds a charger's
// place on the player with the animal AI kit, so that no kit animal charges
// beside it beyond the kit's pack size.
class ChargerClaim : public platform::ComponentOf<ChargerClaim> {
public:
    void onEnable() override;
    void onDisable() override;

private:
    PlayerFinder player_;
};
