#pragma once

#include "platform/core/Ref.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
class Guns_Selection;
class LevelSelection;
class MainMenuScript;

namespace scenes {

struct MenuBackdropHandles;

// The menu's selection panel, "LevelSelection", built off: the mission list,
// one container of level buttons per mission (levels 1-10, 11-20, 21-30 and
// 31-41), the environment panel over the level list (snow, forest, jungle
// and the snow level, with the locks of snow and jungle) and the armoury.
// Every button is bound to LevelSelection (and the menu for Back).
struct LevelSelectionPanelHandles {
    LevelSelection* selection = nullptr;
    // The mission list and its four mission buttons.
    platform::GameObject* missionList = nullptr;
    platform::GameObject* missions[4] = {};
    // The armoury's controller on its panel.
    Guns_Selection* guns = nullptr;
};

class LevelSelectionPanel {
public:
    static constexpr int kMissions = 4;
    // First level of each mission, and one past the last level.
    static constexpr int kMissionStart[kMissions + 1] = {0, 10, 20, 30, 41};

    static LevelSelectionPanelHandles build(platform::Engine& engine, platform::GameObject& parent,
                                            const MenuBackdropHandles& backdrop,
                                            platform::Ref<MainMenuScript> menu);
    // Back from the armoury to the environment beside the level list.
    static void backFromArmoury(LevelSelection& selection);
};

}  // namespace scenes
