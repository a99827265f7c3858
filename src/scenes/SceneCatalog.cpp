#include "scenes/SceneCatalog.h"

#include "platform/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LaunchScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TestRangeScene.h"

void SceneCatalog::registerAll(platform::SceneManager& scenes) {
    scenes.registerScene({LaunchScene::kName, LaunchScene::kBuildIndex,
                          [](platform::Engine& e, const std::shared_ptr<void>&) { LaunchScene::build(e); }});
    scenes.registerScene(scenes::MainMenuScene::definition());
    scenes.registerScene(scenes::GamePlayScene::definition());
    scenes.registerScene(TestRangeScene::definition());
}
