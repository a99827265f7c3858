#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

// Flow controller and heads-up display of the hunt scene, on the object
// tagged "GameController". Opening: the chosen rifle and the briefing. Play:
// the kill display, the hit rewards and the kill-target check. Outcome:
// success (with the unlock), failure, pause; and the exits, which reload a
// scene and clear the kill counter.
//
// Requests for interstitials go to AdmobAds::instance and the level's
// events (start, win, failure, home) to GameAnalyticsManager::instance, each
// skipped while there is none.
class GamePlay_UI_Handler : public platform::ComponentOf<GamePlay_UI_Handler> {
public:
    static platform::Ref<GamePlay_UI_Handler> instance;
    // Unused by the game; kept with the scene's fields.
    static bool AnimalDected;
    // The armoury's selected rifle number (Guns_Selection::g_no), wired by the
    // scene catalogue; rifle 0 while nothing is wired.
    static const int* SelectedRifle;

    platform::ObjectRef successPanel, failedPanel, pausedPanel, loadingPanel;
    platform::ObjectRef BloodImage;
    platform::ObjectRef ObjectivePanel;
    std::vector<platform::ObjectRef> GunsModel;
    std::vector<platform::ObjectRef> DummyGuns;
    // Objects carrying a Text: the hit message and the reward amount.
    platform::ObjectRef hitText, ScoreText;
    platform::Ref<platform::ui::Text> HuntedAnimal;
    platform::Ref<platform::ui::Text> Animalname, ObjectiveText;
    bool loading = false;
    platform::Ref<platform::ui::Image> loadingimage;
    // Kill target per level.
    std::vector<int> kills;
    platform::ObjectRef gameplaybanners;
    platform::ObjectRef timeUpText, Maxanimal21and22, Maxanimal23and24, Maxanimal25upalllevl;
    platform::Ref<platform::ui::Text> Distance;
    // The coin balance, kept up to date every frame.
    platform::Ref<platform::ui::Text> CoinsText;
    // The result line of each outcome and pause panel, written as it opens.
    std::vector<platform::Ref<platform::ui::Text>> ResultTexts;

    static constexpr int kLastLevel = 40;
    static constexpr float kWaitBeforeSuccess = 3.0f;
    static constexpr float kRewardShown = 2.5f;
    // The restart bar fills at this rate per game second (4 s in all).
    static constexpr float kLoadingRate = 0.25f;

    // The kill target of the current level; 0 when the table has no entry.
    int killTarget() const;
    // Kills, shots, hits, coins earned and time left of the level so far.
    std::string resultLine() const;
    // The briefing, pause, outcome or loading panel covers the level.
    bool coveredByPanel() const;

    void OnObjectiveOk();
    void Complete_level();
    void Wait();
    void Level_Completed();
    void Level_Failed();
    void HeadShotScore();
    void BodyShotScore();
    void text_off();
    void hitText_Off();
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void OnTapRestart_Success();
    void OnTapNext();
    void OnTapHome();
    platform::Routine Loading_off();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    static void resetStatics();

private:
    void showReward(const char* message, const char* amount, int coins);
    static void leaveLevel();
    static void reloadActiveScene();
    void showResult();

    float scaleBeforePause_ = 1.0f;
    int shownKills_ = -1;
    int shownTarget_ = -1;
    int shownCoins_ = -1;
};
