#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <string>

#include "hunt/HuntPanels.h"
#include "hunt/ScoreSystem.h"
#include "hunt/TotalScoreLabel.h"
#include "platform/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LevelTable.h"

namespace scenes {
namespace {

void centred(platform::GameObject* label) {
    label->getComponent<platform::ui::Text>()->alignment = platform::ui::TextAlignment::MiddleCenter;
}

}  // namespace

platform::SceneDefinition MainMenuScene::definition() {
    platform::SceneDefinition def;
    def.name = kName;
    def.buildIndex = kBuildIndex;
    def.build = [](platform::Engine& engine, const std::shared_ptr<void>&) { build(engine); };
    return def;
}

void MainMenuScene::build(platform::Engine& engine) {
    platform::GameObject* cameraObject = engine.createObject("MenuCamera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<platform::render::Camera>();
    camera->setClearFlags(platform::render::CameraClear::SolidColor);
    camera->setBackgroundColor({0.09f, 0.13f, 0.1f, 1.0f});

    engine.createObject("ScoreSystem")->addComponent<ScoreSystem>();
    platform::GameObject* canvas = HuntPanels::canvas(engine);
    centred(HuntPanels::label(engine, *canvas, "Title", "VANTAGE", {0.5f, 0.3f}, {0, 0}, {800, 120}, 96));
    const int coins = platform::Prefs::getInt(progress::keys::Coins);
    centred(HuntPanels::label(engine, *canvas, "Balance", "Coins: " + std::to_string(coins), {0.5f, 0.48f}, {0, 0},
                              {600, 60}, 36));
    TotalScoreLabel::build(engine, *canvas, {0.5f, 0.56f}, {0, 0}, {600, 50}, 30);

    platform::GameObject* play = engine.createObject("PlayButton", canvas);
    play->addComponent<platform::ui::UiRect>()->place({0.5f, 0.68f}, {0, 0}, {320, 90});
    play->addComponent<platform::ui::Image>(glm::vec4{0.85f, 0.62f, 0.18f, 1.0f});
    play->addComponent<platform::ui::Button>()->onClick.addListener([] {
        const int newest = platform::Prefs::getInt(progress::keys::Unlocked);
        GlobalScripts::CurrLevelIndex = std::clamp(newest, 0, LevelTable::kLastLevel);
        platform::SceneManager::current().loadScene(GamePlayScene::kName);
    });
    centred(HuntPanels::label(engine, *play, "Caption", "PLAY", {0.5f, 0.5f}, {0, 0}, {320, 90}, 44));
}

}  // namespace scenes
