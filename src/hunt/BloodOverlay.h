#pragma once

#include <memory>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::ui {
class Sprite;
}

// The hunt's blood overlay (GamePlay_UI_Handler.BloodImage): "BloodImage", a
// screen-filling picture under canvas, off until an attack lands. Its blood
// gathers at the edges and corners and runs in streaks from the top, leaving
// the middle of the view clear, so a player who is bitten can still aim.
class BloodOverlay {
  public:
    static platform::GameObject* build(platform::Engine& engine, platform::GameObject& canvas);
    // The picture, drawn once per process.
    static std::shared_ptr<platform::ui::Sprite> sprite();
    static std::shared_ptr<platform::ui::Sprite> draw(int width, int height);
};
