#pragma once

#include <string>
#include <vector>

#include "hunt/Game_Controller.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Button;
}

// The selection panel of the menu: mission list -> a mission's level buttons
// -> the environment beside them -> the armoury -> Start. Which levels and
// environments are usable comes from the saved "Unlocked", "temp" and
// "temp1"; the choices are left in GlobalScripts::CurrLevelIndex and the
// environment flags of Game_Controller for the hunt scene to read.
//
// Level buttons: the button at position i of Levels passes i to SelectLevel,
// so a position is the level index that "Unlocked" is compared with. Each has
// at least five children; child 1 is an effect and child 4 a mark, which the
// operations below only ever switch off.
class LevelSelection : public platform::ComponentOf<LevelSelection> {
public:
    // Set by environment choices 2 and 3, cleared by every refresh; while set
    // the hunt keeps the jungle flag without the jungle unlock.
    static inline bool& temp = LevelSelectionFlags::temp;
    // Cleared by every refresh; nothing sets it.
    static inline bool& temp1 = LevelSelectionFlags::temp1;
    // The animal named by the last level button pressed; nothing reads it.
    static std::string AnimalName;

    platform::ObjectRef GunSelectionPanel;
    platform::ObjectRef GunsModels;
    platform::ObjectRef LevelsSelectionPanel;
    platform::ObjectRef EnvirponmentPanel;
    platform::ObjectRef cam1, cam2;
    // [0] the title while choosing a mission, [1] while choosing a level.
    std::vector<platform::ObjectRef> titleTxt;
    std::vector<platform::ObjectRef> Levels;
    // One per mission, holding its level buttons; position = mission number.
    std::vector<platform::ObjectRef> LevelsContainer;
    // "Unlocked" as read by the last refresh.
    int UnlockedLevels = 0;
    platform::ObjectRef BackMain;
    platform::Ref<platform::ui::Button> Start_button;
    // Objects carrying the jungle and snow toggles, and their lock overlays.
    platform::ObjectRef jungleEnv, sonwenv;
    platform::ObjectRef Chalange_mode, snow_mode;

    // The back-to-main control on, then a refresh.
    void onEnable() override;
    // The Start button stops being usable.
    void onDisable() override;

    // The refresh: clears temp and temp1, lowers a stored "Unlocked" that is
    // not below the button count to count - 1, shows the mission list, makes
    // the buttons up to UnlockedLevels usable (the others shown, not usable),
    // and sets the jungle and snow flags, toggles and lock overlays from
    // "temp" == 10 and "temp1" == 15.
    void Start_();
    void SelectMission(int index);
    void OnBackToMissions();
    void SelectLevel(int index);
    void SelectLevelAnimal(const std::string& animalname);
    // a: 0 snow, 1 forest, 2 jungle (and temp), 3 snow (and temp); any other
    // value changes nothing.
    void Environmen_Sel(int a);
    void Select_Env();
    void Start_Game();
    void Backtomain();
    void Select_Effect_off();

    static void resetStatics();

private:
    void childrenOff(std::size_t child) const;
};
