#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class Text;
}

// Controller of the "MainMenu" scene: its panels (main menu, mission and
// level selection, exit confirmation, privacy sub-panel, loading screen), the
// buttons that switch between them, the three pages, the coin balance and the
// start of play, which loads "Game_Play" behind the loading bar. Operations
// marked "click" below play the audio source of the object named
// "ButtonClickSound".
//
// Start of play (OnOK): one frame after the press the hunt scene starts to
// load with its activation held back; every frame the bar gains 0.003 of fill
// (so it needs 334 frames from empty) and the label shows the fill as
// "<size=35>{0}%</size>"; the scene may activate only once the bar is full and
// the load has reached 0.9.
class MainMenuScript : public platform::ComponentOf<MainMenuScript> {
public:
    // The menu of the current scene, set by the creation hook.
    static platform::Ref<MainMenuScript> instance;
    // The menu's selection index, stored under "Selection"; nothing changes it.
    static int index;

    static constexpr float kFillPerFrame = 0.003f;
    static constexpr float kNewGameDelay = 15.0f;
    static constexpr float kContinueDelay = 10.0f;
    // Continue and New game load the scene at this build index.
    static constexpr int kContinueScene = 5;

    platform::Ref<platform::ui::Text> loadingText;
    platform::ObjectRef loadingBar;  // carries the fill image
    platform::ObjectRef loading;     // may be absent
    platform::ObjectRef ExitPanel, MainMenuPanel, LevelSelection;
    platform::ObjectRef cam1, cam2;
    platform::ObjectRef PrivacySubPanel;
    platform::ObjectRef Playbtn, RateBtn, Morebtn, ExitBtn, PrivacyBtn;
    platform::ObjectRef mission2, mission3, mission4;
    platform::ObjectRef missionselection;
    platform::Ref<platform::ui::Text> coins;
    platform::ObjectRef currencyInfo;

    // Sets time scale 1, instance and the level index from "CurrentMission".
    void onCreate() override;
    // The balance: "$ " and "Coins".
    void onEnable() override;
    // Mission buttons 2 to 4 become usable when "Mission" is 1, "Mission1" 2
    // and "Mission2" 3; otherwise each keeps the state it was placed with.
    void onStart() override;
    void onDestroy() override;

    void OnPlayButtonClicked();
    void SelectBtton();
    void Back();
    void OnBackToMain();
    void OnOkay();
    void ChangePlayer();
    void Mission1();
    void Mission2();
    void Mission3();
    void Mission4();
    void OnExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickPrivacy();
    void OnClickCross();
    void openprivacypolicy();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnReset();
    void OnClickNewGame();
    void OnClickContinue();
    void LoadTheScene();
    void startScene();
    void OnOK();
    void ClickLeft();
    void ClickRight();

    static void resetStatics();

private:
    platform::Routine loadingRoutine();
    void click() const;
    void showMainButtons(bool on) const;
};
