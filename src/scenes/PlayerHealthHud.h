#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
class DamageCharacter;

namespace scenes {

// The player's health in the hunt: DamageCharacter on the player (100 health,
// the "player_hit" and "death" sounds on a flat sound source of its own) and
// its bar under canvas, "HealthBarFrame" at the top left below the pause
// button: a heart, a dark track and the red fill "HealthBar". The frame is the
// bar's container: hidden until the first hurt, hidden again at death.
class PlayerHealthHud {
public:
    static DamageCharacter* build(platform::Engine& engine, platform::GameObject& player,
                                  platform::GameObject& canvas);
};

}  // namespace scenes
