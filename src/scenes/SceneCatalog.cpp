/*
 * Hands the scene manager the definition of each game scene and links the hunt to the armoury's
 * rifle choice.
 */
#include "scenes/SceneCatalog.h"

#include "frontend/Guns_Selection.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LaunchScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TestRangeScene.h"

// SelectedRifle receives the address of g_no, not a copy, so a rifle chosen after registration is
// still seen by the hunt.
void SceneCatalog::registerAll(platform::SceneManager& scenes) {
    // The hunt's flow controller shows the rifle the armoury left on show.
    GamePlay_UI_Handler::SelectedRifle = &Guns_Selection::g_no;
    scenes.registerScene({LaunchScene::kName, LaunchScene::kBuildIndex,
                          [](platform::Engine& e, const std::shared_ptr<void>&) { LaunchScene::build(e); }});
    scenes.registerScene(scenes::MainMenuScene::definition());
    scenes.registerScene(scenes::GamePlayScene::definition());
    scenes.registerScene(TestRangeScene::definition());
}
