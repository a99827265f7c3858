#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

// The 3D scene behind the menus: a forest valley at the golden hour with a
// hunter's hide, a wind pump turning on the ridge and the armoury's rifle on
// its rack. cam1 circles the valley slowly (the first view of the menu);
// cam2 stands by the hide looking over the rack and the valley (every view
// after the first). The rifle models start hidden.
struct MenuBackdropHandles {
    platform::GameObject* cam1 = nullptr;
    platform::GameObject* cam2 = nullptr;
    platform::GameObject* gunsModels = nullptr;
};

class MenuBackdrop {
public:
    static MenuBackdropHandles build(platform::Engine& engine);
};

}  // namespace scenes
