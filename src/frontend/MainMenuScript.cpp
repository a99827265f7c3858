/*
 * Handles the menu's buttons by switching panels on and off and by starting scene loads. Play can
 * begin in two ways: New game and Continue show the loading object and load a scene by build index
 * after a fixed delay, while OnOK runs loadingRoutine, which loads the hunt scene by name behind
 * the bar. The level index lives both in the preferences and in GlobalScripts, and the handlers
 * that reset it write both. The static instance lets other screens, such as LevelSelection, reach
 * the current menu.
 */
#include "frontend/MainMenuScript.h"

#include <cmath>
#include <string>

#include "frontend/PageAddresses.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"

using platform::ObjectRef;
using platform::Prefs;

platform::Ref<MainMenuScript> MainMenuScript::instance;
int MainMenuScript::index = 0;

namespace {
const platform::StaticState::Registration registration(&MainMenuScript::resetStatics);

constexpr const char* kHuntScene = "Game_Play";

void setActive(const ObjectRef& ref, bool on) {
    if (platform::GameObject* o = ref.get()) o->setActive(on);
}

void makeUsable(const ObjectRef& ref) {
    platform::GameObject* o = ref.get();
    if (auto* button = o ? o->getComponent<platform::ui::Button>() : nullptr) button->setInteractable(true);
}

}  // namespace

void MainMenuScript::resetStatics() {
    instance = nullptr;
    index = 0;
}

void MainMenuScript::onCreate() {
    platform::Time::setTimeScale(1.0f);
    instance = this;
    // With no mission stored the index falls back to 0, the first level.
    GlobalScripts::CurrLevelIndex = Prefs::getInt(progress::keys::CurrentMission, 0);
}

void MainMenuScript::onEnable() {
    if (platform::ui::Text* label = coins.get())
        label->setText("$ " + std::to_string(Prefs::getInt(progress::keys::Coins)));
}

void MainMenuScript::onStart() {
    // Each test is for one exact value, and a failed test changes nothing; no button is locked
    // here.
    if (Prefs::getInt(progress::keys::Mission) == 1) makeUsable(mission2);
    if (Prefs::getInt(progress::keys::Mission1) == 2) makeUsable(mission3);
    if (Prefs::getInt(progress::keys::Mission2) == 3) makeUsable(mission4);
}

void MainMenuScript::onDestroy() {
    // Clears the reference only if it still names this menu, so a menu created before this one is
    // destroyed keeps its place.
    if (instance.get() == this) instance = nullptr;
}

void MainMenuScript::click() const {
    // Looked up by name on each click, so no reference has to be assigned; if the object or its
    // audio source is missing, the click is silent.
    platform::GameObject* sound = engine().find("ButtonClickSound");
    if (auto* source = sound ? sound->getComponent<platform::audio::AudioSource>() : nullptr) source->play();
}

void MainMenuScript::showMainButtons(bool on) const {
    for (const ObjectRef* b : {&RateBtn, &Morebtn, &PrivacyBtn, &ExitBtn, &Playbtn}) setActive(*b, on);
}

void MainMenuScript::OnPlayButtonClicked() {
    Prefs::setInt(progress::keys::Selection, index);
    setActive(MainMenuPanel, false);
    setActive(LevelSelection, true);
    click();
}

// Works on the menu held in instance rather than on this object's own panels, and unlike
// OnPlayButtonClicked plays no click. The selection is stored even when there is no current menu.
void MainMenuScript::SelectBtton() {
    Prefs::setInt(progress::keys::Selection, index);
    if (MainMenuScript* menu = instance.get()) {
        setActive(menu->MainMenuPanel, false);
        setActive(menu->LevelSelection, true);
    }
}

void MainMenuScript::Back() {
    if (MainMenuScript* menu = instance.get()) {
        setActive(menu->MainMenuPanel, true);
        setActive(menu->LevelSelection, false);
    }
}

void MainMenuScript::OnBackToMain() {
    setActive(cam1, false);
    setActive(cam2, true);
    setActive(LevelSelection, false);
    setActive(MainMenuPanel, true);
    click();
}

void MainMenuScript::OnOkay() {
    setActive(MainMenuPanel, true);
    click();
}

void MainMenuScript::ChangePlayer() {
    setActive(MainMenuPanel, false);
    click();
}

void MainMenuScript::Mission1() {
    setActive(LevelSelection, true);
    setActive(missionselection, false);
}
// The mission number is not passed on: all four buttons open the same level selection.
void MainMenuScript::Mission2() { Mission1(); }
void MainMenuScript::Mission3() { Mission1(); }
void MainMenuScript::Mission4() { Mission1(); }

void MainMenuScript::OnExit() {
    setActive(ExitPanel, true);
    click();
}

void MainMenuScript::OnClickYes() {
    click();
    engine().quit();
}

void MainMenuScript::OnClickNo() {
    click();
    setActive(ExitPanel, false);
}

void MainMenuScript::OnClickPrivacy() {
    click();
    setActive(PrivacySubPanel, true);
    showMainButtons(false);
}

void MainMenuScript::OnClickCross() {
    click();
    setActive(PrivacySubPanel, false);
    showMainButtons(true);
}

void MainMenuScript::openprivacypolicy() { platform::Shell::openUrl(PageAddresses::privacyPolicy()); }

void MainMenuScript::OnRateButtonClicked() {
    platform::Shell::openUrl(PageAddresses::gameStore());
    click();
}

void MainMenuScript::OnMoreButtonClicked() {
    platform::Shell::openUrl(PageAddresses::makerStore());
    click();
}

void MainMenuScript::OnReset() {
    Prefs::setInt(progress::keys::CurrentMission, 0);
    // The stored value is read into CurrLevelIndex only when a menu is created, so the copy in
    // memory has to be reset as well.
    GlobalScripts::CurrLevelIndex = 0;
    click();
}

void MainMenuScript::OnClickNewGame() {
    setActive(loading, true);
    Prefs::setInt(progress::keys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    click();
    // The loading object stays up for the 15 s delay, and the load begins only after it.
    invoke("LoadTheScene", kNewGameDelay, [this] { LoadTheScene(); });
}

void MainMenuScript::OnClickContinue() {
    setActive(loading, true);
    // Unlike New game, this leaves the stored mission and the level index untouched, and waits 10
    // s rather than 15.
    invoke("LoadTheScene", kContinueDelay, [this] { LoadTheScene(); });
    click();
}

void MainMenuScript::LoadTheScene() { platform::SceneManager::current().loadScene(kContinueScene); }

void MainMenuScript::startScene() { LoadTheScene(); }

void MainMenuScript::OnOK() {
    setActive(loading, true);
    setActive(MainMenuPanel, false);
    setActive(LevelSelection, false);
    click();
    setActive(currencyInfo, false);
    startRoutine(loadingRoutine(), "loadingRoutine");
}

platform::Routine MainMenuScript::loadingRoutine() {
    // Gives the loading screen switched on by OnOK a frame to appear before the load begins.
    co_await platform::nextFrame();
    const auto load = platform::SceneManager::current().loadSceneAsync(kHuntScene);
    if (!load) co_return;  // not registered: the scene manager has said so
    // Holds the loaded scene back so that it cannot replace the menu while the bar is still
    // filling; the test at the end of the loop lifts this.
    load->setAllowSceneActivation(false);
    while (!load->isDone()) {
        platform::GameObject* barObject = loadingBar.get();
        auto* bar = barObject ? barObject->getComponent<platform::ui::Image>() : nullptr;
        // The fill grows per frame, not with the load's progress, so at 60 frames per second an
        // empty bar takes about 5.6 s (334 / 60) however fast the load is. It starts from whatever
        // fill the image already has.
        if (bar) bar->setFillAmount(bar->fillAmount() + kFillPerFrame);
        // Without a bar there is nothing to wait for.
        const float shown = bar ? bar->fillAmount() : 1.0f;
        if (platform::ui::Text* label = loadingText.get()) {
            // Rounded to the nearest whole percent: a fill of 0.006 reads 1%, and 0.996 already
            // reads 100% a little before the bar is full.
            label->setText("<size=35>" + std::to_string(std::lround(shown * 100.0f)) + "%</size>");
        }
        // The exact comparison needs the image to hold its fill at 1.0: 333 steps give about
        // 0.999, and an unlimited next step would give 1.002, which never equals 1.
        if (load->progress() >= 0.9f && shown == 1.0f) load->setAllowSceneActivation(true);
        co_await platform::nextFrame();
    }
}

void MainMenuScript::ClickLeft() { platform::Log::info("left"); }

void MainMenuScript::ClickRight() { platform::Log::info("right"); }
