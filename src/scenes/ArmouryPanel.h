#pragma once

#include <functional>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::ui {
class Button;
}
class StartGate;

namespace scenes {

// The armoury step of the selection: for now rifle 0, the rifle every player
// owns, on show with its card, a Back control and the Start button. The rifle
// shop replaces this builder; the selection flow only needs the panel, its
// Start button and the gate that keeps Start usable while a level is picked
// and an owned rifle is on show.
struct ArmouryPanelHandles {
    platform::GameObject* panel = nullptr;  // "GunSelectionPanel", off
    platform::ui::Button* startButton = nullptr;
    StartGate* gate = nullptr;
};

class ArmouryPanel {
public:
    static ArmouryPanelHandles build(platform::Engine& engine, platform::GameObject& parent,
                                     std::function<void()> start, std::function<void()> back);
};

}  // namespace scenes
