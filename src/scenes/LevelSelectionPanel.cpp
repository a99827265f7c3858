/*
 * Builds the whole selection panel and wires it to one LevelSelection on its root. The player goes
 * from a mission to a level, then to the environment card and on to the armoury, and the buttons
 * pass each choice to LevelSelection. Callbacks hold Refs and check them on each click. The
 * armoury is built last, although level buttons and NEXT need its gate and guns, so those two
 * travel in shared holders that are filled once it exists. The environment panel and the root are
 * switched off after they are filled.
 */
#include "scenes/LevelSelectionPanel.h"

#include <memory>
#include <string>

#include "frontend/Guns_Selection.h"
#include "frontend/LevelSelection.h"
#include "frontend/LockBadge.h"
#include "frontend/MainMenuScript.h"
#include "frontend/ModeSelection.h"
#include "frontend/StartGate.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiRect.h"
#include "scenes/ArmouryPanel.h"
#include "scenes/LevelTable.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/MenuWidgets.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;

namespace scenes {
namespace {

constexpr glm::vec4 kTile{0.16f, 0.26f, 0.19f, 1.0f};
// Used twice: belowStrip leaves this much free at the top, and the BACK button of each level
// container is moved up by it.
constexpr float kStripHeight = 110.0f;

// Covers the parent below the title strip.
GameObject* belowStrip(Engine& engine, GameObject& parent, const std::string& name, glm::vec4 colour) {
    GameObject* o = MenuWidgets::cover(engine, parent, name, colour);
    auto* rect = o->getComponent<platform::ui::UiRect>();
    // The rect stretches with its parent, so sizeDelta makes it 110 shorter and the shift of 55
    // moves its centre down. In a parent 1080 high it is 970 high and runs from 110 to 1080,
    // leaving the bottom edge where it was.
    rect->sizeDelta = {0.0f, -kStripHeight};
    rect->anchoredPosition = {0.0f, kStripHeight * 0.5f};
    return o;
}

// Level button: children 0 number, 1 effect, 2 animal, 3 lock, 4 mark.
GameObject* levelButton(Engine& engine, GameObject& container, int level, glm::vec2 position,
                        const Ref<LevelSelection>& selection, const std::shared_ptr<Ref<StartGate>>& gate) {
    const std::string animal(animalKindName(LevelTable::row(level).kind));
    // The child numbers listed above come from the order of creation below, so a new child belongs
    // after Mark; one put in earlier would shift the rest.
    GameObject* b = MenuWidgets::card(engine, container, "Level" + std::to_string(level + 1), {0.5f, 0.5f},
                                      position, {176, 150}, kTile);
    MenuWidgets::label(engine, *b, "Number", std::to_string(level + 1), {0.5f, 0.38f}, {0, 0}, {176, 80}, 64)
        ->bold = true;
    GameObject* effect = MenuWidgets::cover(engine, *b, "Effect", glm::vec4(1.0f, 0.8f, 0.3f, 0.3f));
    // The effect covers the whole tile; as a raycast target it would take the clicks meant for the
    // button beneath.
    effect->getComponent<platform::ui::Image>()->raycastTarget = false;
    effect->setActive(false);
    MenuWidgets::label(engine, *b, "Animal", animal, {0.5f, 0.82f}, {0, 0}, {176, 36}, 24,
                       glm::vec4(0.95f, 0.86f, 0.6f, 1.0f));
    // In the corner, clear of a two-digit number.
    GameObject* lock = MenuWidgets::padlock(engine, *b, "Lock", {1.0f, 0.0f}, {-8, 8}, 30.0f);
    GameObject* mark =
        MenuWidgets::card(engine, *b, "Mark", {0.0f, 0.0f}, {14, 14}, {16, 16}, MenuWidgets::kPrimary);
    mark->setActive(false);
    b->addComponent<LockBadge>()->lock = lock->ref();
    auto* button = b->addComponent<platform::ui::Button>();
    // The level goes over counted from 0, so the tile showing 5 selects level 4. LevelSelection
    // has the level and its animal before the gate hears of the pick. The gate is read through the
    // shared holder at click time, because it is still empty when this button is made.
    button->onClick.addListener([selection, gate, level, animal] {
        if (LevelSelection* s = selection.get()) {
            s->SelectLevel(level);
            s->SelectLevelAnimal(animal);
        }
        if (StartGate* g = gate->get()) g->levelPicked();
    });
    return b;
}

// An environment tile; with a lock overlay (returned in lockOut) when given a hint.
platform::ui::Toggle* environmentTile(Engine& engine, GameObject& card, const char* name, const char* caption,
                                      float x, platform::ui::ToggleGroup* group,
                                      const Ref<LevelSelection>& selection, int choice, const char* lockHint,
                                      GameObject** lockOut) {
    platform::ui::Toggle* toggle =
        MenuWidgets::toggle(engine, card, name, caption, {0.5f, 0.5f}, {x, -10}, {230, 190}, kTile);
    toggle->group = group;
    // A change of choice can also switch another toggle of the group off; testing on lets just the
    // newly chosen one report its number.
    toggle->onValueChanged.addListener([selection, choice](bool on) {
        if (LevelSelection* s = selection.get(); s && on) s->Environmen_Sel(choice);
    });
    // With a hint, lockOut must point to a variable; without one it is left untouched and may be
    // null, as for the forest and the snow level.
    if (lockHint) {
        GameObject* overlay = MenuWidgets::cover(engine, toggle->gameObject(), std::string(name) + "Lock",
                                                 glm::vec4(0, 0, 0, 0.62f));
        // Above the caption, which it would hide.
        MenuWidgets::padlock(engine, *overlay, "Padlock", {0.5f, 0.2f}, {0, 0}, 56.0f);
        MenuWidgets::label(engine, *overlay, "Hint", lockHint, {0.5f, 0.8f}, {0, 0}, {220, 40}, 22);
        *lockOut = overlay;
    }
    return toggle;
}

}  // namespace

LevelSelectionPanelHandles LevelSelectionPanel::build(Engine& engine, GameObject& parent,
                                                      const MenuBackdropHandles& backdrop,
                                                      Ref<MainMenuScript> menu) {
    LevelSelectionPanelHandles handles;
    // Clear itself: the lists dim the valley, the armoury shows it bright.
    GameObject* root = MenuWidgets::cover(engine, parent, "LevelSelection", glm::vec4(0.0f));
    auto* selection = root->addComponent<LevelSelection>();
    const Ref<LevelSelection> ref(selection);
    // The handlers copy the shared pointer, not the Ref inside it, so filling the Ref after
    // ArmouryPanel::build reaches every level button already made. A plain Ref copied now would
    // stay empty.
    auto gate = std::make_shared<Ref<StartGate>>();
    selection->cam1 = backdrop.cam1->ref();
    selection->cam2 = backdrop.cam2->ref();
    selection->GunsModels = backdrop.armoury.models->ref();

    // The mission list and, over it, one container of level buttons per mission.
    GameObject* levels = MenuWidgets::cover(engine, *root, "LevelsSelectionPanel", MenuWidgets::kShade);
    selection->LevelsSelectionPanel = levels->ref();
    GameObject* missions = engine.createObject("missionselection", levels);
    missions->addComponent<platform::ui::UiRect>()->stretch();
    handles.missionList = missions;
    for (int m = 0; m < kMissions; ++m) {
        // The table counts from 0 and each mission ends where the next starts, so only the first
        // number needs 1 added: mission 2 has 10 and 20 and reads LEVELS 11-20.
        const std::string range =
            "LEVELS " + std::to_string(kMissionStart[m] + 1) + "-" + std::to_string(kMissionStart[m + 1]);
        // The four buttons are centred as a row: x runs -435, -145, 145, 435, which leaves 30
        // between buttons 260 wide.
        GameObject* b = MenuWidgets::button(
            engine, *missions, "Mission" + std::to_string(m + 1), "MISSION " + std::to_string(m + 1),
            {0.5f, 0.55f}, {(float(m) - 1.5f) * 290.0f, -30}, {260, 320},
            [ref, m] {
                if (LevelSelection* s = ref.get()) s->SelectMission(m);
            },
            kTile, 40);
        handles.missions[m] = b;
        MenuWidgets::label(engine, *b, "Levels", range, {0.5f, 0.75f}, {0, 0}, {250, 40}, 26,
                           glm::vec4(0.95f, 0.86f, 0.6f, 1.0f));
    }
    for (int m = 0; m < kMissions; ++m) {
        GameObject* container = belowStrip(engine, *levels, "Mission" + std::to_string(m + 1) + "Levels",
                                           glm::vec4(0.05f, 0.08f, 0.06f, 1.0f));
        // The container starts 110 below the top, so y = 15 - 110 = -95 lifts this button into the
        // title strip, at the same place and size as BackMain.
        MenuWidgets::button(
            engine, *container, "BackToMissions", "BACK", {0.0f, 0.0f}, {20, 15 - kStripHeight}, {180, 80},
            [ref] {
                if (LevelSelection* s = ref.get()) s->OnBackToMissions();
            },
            MenuWidgets::kSecondary);
        for (int level = kMissionStart[m]; level < kMissionStart[m + 1]; ++level) {
            const int k = level - kMissionStart[m];
            // Six tiles to a row, centred: k = 0 gives x = -485 and k = 5 gives 485, with 18
            // between tiles 176 wide. From k = 6 on they go in the second row. Two rows hold 12
            // tiles, enough for the 11 levels of the last mission; a thirteenth would go off the
            // bottom of neither row but land on top of the seventh.
            const glm::vec2 at{(float(k % 6) - 2.5f) * 194.0f, k < 6 ? -95.0f : 75.0f};
            // The missions follow on from each other without gaps, so the index in Levels is the
            // level number across all missions, just as the index in LevelsContainer is the
            // mission number.
            selection->Levels.push_back(levelButton(engine, *container, level, at, ref, gate)->ref());
        }
        selection->LevelsContainer.push_back(container->ref());
    }

    // Entry 0 of titleTxt is the mission title and entry 1 the level title. They share one place
    // in the strip, so the second starts switched off.
    selection->titleTxt.push_back(MenuWidgets::label(engine, *root, "MissionTitle", "SELECT MISSION",
                                                     {0.5f, 0.0f}, {0, 10}, {700, 90}, 52)
                                      ->gameObject()
                                      .ref());
    GameObject* levelTitle =
        &MenuWidgets::label(engine, *root, "LevelTitle", "SELECT LEVEL", {0.5f, 0.0f}, {0, 10}, {700, 90}, 52)
             ->gameObject();
    levelTitle->setActive(false);
    selection->titleTxt.push_back(levelTitle->ref());
    selection->BackMain = MenuWidgets::button(
                              engine, *root, "BackMain", "BACK", {0.0f, 0.0f}, {20, 15}, {180, 80},
                              [menu] {
                                  if (MainMenuScript* m = menu.get()) m->OnBackToMain();
                              },
                              MenuWidgets::kSecondary)
                              ->ref();

    // The environment, over the level list.
    GameObject* environment =
        MenuWidgets::cover(engine, *root, "EnvirponmentPanel", glm::vec4(0, 0, 0, 0.55f));
    GameObject* card = MenuWidgets::card(engine, *environment, "EnvironmentCard", {0.5f, 0.5f}, {0, 20},
                                         {1100, 470}, MenuWidgets::kCard);
    MenuWidgets::label(engine, *card, "EnvironmentTitle", "CHOOSE THE GROUND", {0.5f, 0.0f}, {0, 24},
                       {800, 70}, 44)
        ->bold = true;
    auto* group = card->addComponent<platform::ui::ToggleGroup>();
    // Lets the player clear the choice, so all four toggles may be off. Their handlers ignore
    // switching off, so LevelSelection is not told when that happens.
    group->allowSwitchOff = true;
    GameObject* snowLock = nullptr;
    GameObject* jungleLock = nullptr;
    // The numbers passed to Environmen_Sel are 0 snow, 1 forest, 2 jungle and 3 snow level, in the
    // order of the tiles. The tiles stand 250 apart and are 230 wide.
    selection->sonwenv =
        environmentTile(engine, *card, "SnowChoice", "SNOW", -375, group, ref, 0, "REACH LEVEL 15", &snowLock)
            ->gameObject()
            .ref();
    environmentTile(engine, *card, "ForestChoice", "FOREST", -125, group, ref, 1, nullptr, nullptr);
    selection->jungleEnv = environmentTile(engine, *card, "JungleChoice", "JUNGLE", 125, group, ref, 2,
                                           "WIN LEVEL 10", &jungleLock)
                               ->gameObject()
                               .ref();
    platform::ui::Toggle* snowLevel =
        environmentTile(engine, *card, "SnowLevelChoice", "SNOW LEVEL", 375, group, ref, 3, nullptr, nullptr);
    snowLevel->gameObject().addComponent<ModeSelection>()->snowLevel = snowLevel->gameObject().ref();
    // Despite their names, both fields hold lock overlays: snow_mode the one on the snow tile,
    // Chalange_mode the one on the jungle tile. Both pointers are set, since both calls above
    // passed a hint.
    selection->snow_mode = snowLock->ref();
    selection->Chalange_mode = jungleLock->ref();
    // Hides just this panel; the level list lies beneath it and needs no switching on.
    MenuWidgets::button(
        engine, *card, "EnvironmentBack", "BACK", {0.5f, 1.0f}, {-200, -40}, {220, 84},
        [env = environment->ref()] {
            if (GameObject* e = env.get()) e->setActive(false);
        },
        MenuWidgets::kSecondary);
    // Filled after the armoury is built, in the same way as gate, because NEXT is made before it.
    auto guns = std::make_shared<Ref<Guns_Selection>>();
    // Into the armoury: the rifle on show gets its owned or locked state.
    MenuWidgets::button(engine, *card, "EnvironmentNext", "NEXT", {0.5f, 1.0f}, {200, -40}, {260, 84},
                        [ref, guns] {
                            if (LevelSelection* s = ref.get()) s->Select_Env();
                            if (Guns_Selection* g = guns->get()) g->Guns_Selected();
                        });
    environment->setActive(false);
    selection->EnvirponmentPanel = environment->ref();

    // The first callback starts the game and the second goes back to the environment. The handles
    // returned here complete the wiring: gate and guns reach the buttons made earlier.
    const ArmouryPanelHandles armoury = ArmouryPanel::build(
        engine, *root, backdrop.armoury,
        [ref] {
            if (LevelSelection* s = ref.get()) s->Start_Game();
        },
        [ref] {
            if (LevelSelection* s = ref.get()) backFromArmoury(*s);
        });
    selection->GunSelectionPanel = armoury.panel->ref();
    selection->Start_button = armoury.startButton;
    *gate = armoury.gate;
    *guns = armoury.guns;
    handles.guns = armoury.guns;

    root->setActive(false);
    handles.selection = selection;
    return handles;
}

// The rifle models come from the backdrop, not from the armoury panel, so hiding the panel would
// leave them on show; they are switched off by themselves. The level list comes back together with
// the environment panel that lies over it. Objects that no longer exist are skipped.
void LevelSelectionPanel::backFromArmoury(LevelSelection& selection) {
    for (const platform::ObjectRef* o : {&selection.GunSelectionPanel, &selection.GunsModels}) {
        if (GameObject* g = o->get()) g->setActive(false);
    }
    for (const platform::ObjectRef* o : {&selection.LevelsSelectionPanel, &selection.EnvirponmentPanel}) {
        if (GameObject* g = o->get()) g->setActive(true);
    }
}

}  // namespace scenes
