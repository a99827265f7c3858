#pragma once

#include <string>
#include <vector>

#include "hunt/Level.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

// Tracker of scripted missions made of objectives. In the hunt its own code
// only picks the player rig on creation and counts kills of creatures tagged
// "Enemy"; the rest runs when the scene's wiring calls it. It never ends a
// level.
//
// The current objective is entry Progress of mission currentLevel of
// AllObjectives. Every operation does nothing when there is no such mission
// or objective.
class ObjectiveHandler : public platform::ComponentOf<ObjectiveHandler> {
public:
    static platform::Ref<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives;
    platform::Ref<platform::ui::Image> toFade;
    int currentLevel = 0;
    bool Started = false;
    int Progress = 0;
    int Enemies = 0;
    // Hint text; its parent object is the hint panel.
    platform::Ref<platform::ui::Text> lastcheckpointtext;
    bool fading = false, fadeIn = false, fadeOut = false;
    std::vector<Level> AllObjectivesTemp;
    platform::ObjectRef players, players1;
    platform::Ref<platform::ui::Text> killedEnemies;
    int TotalEnemies = 0;
    int KilledEnem = 0;
    platform::ObjectRef Player;
    std::vector<int> LevelsOrder;
    std::vector<platform::ObjectRef> missionobj;
    int w = 0;

    void InitObjeiveMech();
    void PreObjective();
    void Progressed();
    void EnemyKilled();
    void Pauseenemies();
    void Resumeenemies();
    void settextontext(const std::string& text);
    void checklastobjective(const std::string& text);
    void CalculateLevelTime();
    void SwitchPlayerPosition(const platform::ObjectRef& place);
    void FadingIn();
    void FadingOut();
    void OutOfViewProcess();
    void level_caseScenerio();
    void on_highlightedtext();
    void off_highlightedtext();

    // The objective at index of mission currentLevel, or nullptr.
    Objective* objectiveAt(int index);
    Objective* currentObjective() { return objectiveAt(Progress); }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    static void resetStatics();

private:
    void setUp(Objective& objective);
    void retire(Objective& objective);
    void applyLists(const Objective& objective);
    void updateKillDisplay();
    void setHint(const std::string& text, float showAfter, float hideAfter);
    void switchOffAssociated(int objective, int associated);
};
