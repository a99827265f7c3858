#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

// The hunt's blood overlay (GamePlay_UI_Handler.BloodImage): "BloodImage", a
// screen-filling picture under canvas, off until an attack lands. Its blood
// gathers at the edges and corners and runs in streaks from the top, leaving
// the middle of the view clear, so a player who is bitten can still aim. The
// picture is drawn once per process.
class BloodOverlay {
public:
    static platform::GameObject* build(platform::Engine& engine, platform::GameObject& canvas);
};
