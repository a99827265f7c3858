#pragma once

#include <array>
#include <functional>
#include <string>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::ui {
class Button;
}
struct RifleTraits;
class Guns_Selection;
class StartGate;

namespace scenes {

struct ArmouryStandHandles;

// The armoury panel, "GunSelectionPanel" (off), over the stand's 3D view:
// the arrows, the lock, the notices, the inspection view buttons, one
// card of figures per rifle, the price and Buy (or the OWNED mark,
// Guns_Selection's Selectbtn) and Start, wired to Guns_Selection on the
// panel. The cards read the table the hunt's rifles are built from
// (HuntBalance::rifles).
// A drag over the rifle turns it: the panel carries a touch rig whose look
// zone is the middle of the screen.
struct ArmouryPanelHandles {
    platform::GameObject* panel = nullptr;
    platform::ui::Button* startButton = nullptr;
    StartGate* gate = nullptr;
    Guns_Selection* guns = nullptr;
};

class ArmouryPanel {
public:
    // The five numbers of a rifle's card, in the card's order: damage, zoom
    // (the widest view over the narrowest, "8.6x"), seconds between shots
    // ("1.6 s"), magazine, action ("BOLT" or "SEMI-AUTO").
    static constexpr std::array<const char*, 5> kCardCaptions = {"DAMAGE", "ZOOM", "FIRE RATE", "MAGAZINE",
                                                                 "ACTION"};
    static std::array<std::string, 5> cardValues(const RifleTraits& rifle);

    static ArmouryPanelHandles build(platform::Engine& engine, platform::GameObject& parent,
                                     const ArmouryStandHandles& stand, std::function<void()> start,
                                     std::function<void()> back);
};

}  // namespace scenes
