#pragma once

#include "scenes/ArmouryStand.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

// The 3D scene behind the menus: a forest valley at the golden hour with a
// hunter's hide, a wind pump turning on the ridge and the armoury's lit
// stand (ArmouryStand). cam1 circles the valley slowly (the first view of
// the menu); cam2 looks over the stand into the valley (every view after the
// first), and is the armoury's inspection camera at its home pose. The rifle
// models start hidden.
struct MenuBackdropHandles {
    platform::GameObject* cam1 = nullptr;
    platform::GameObject* cam2 = nullptr;
    // The stand; its models root is the armoury's "GunsModels".
    ArmouryStandHandles armoury;
};

class MenuBackdrop {
public:
    static MenuBackdropHandles build(platform::Engine& engine);
};

}  // namespace scenes
