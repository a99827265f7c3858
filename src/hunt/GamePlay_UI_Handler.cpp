/*
 * Runs a level from briefing to exit by switching panels, time scale and volume together. Creation
 * shows the rifle and the briefing, the OK handler starts play, and a kill reported by
 * DamageManager is checked against the target, a win following after a delay. Pause, win and
 * failure stop time, mute the sound and write the result line before their panel opens. The exits
 * restore time and sound and clear the kill counter; OnTapRestart also goes through a loading bar
 * that the frame hook fills. The level index and play flags live in GlobalScripts, lasting
 * progress in Prefs.
 */
#include "hunt/GamePlay_UI_Handler.h"

#include <string>

#include "ads/AdmobAds.h"
#include "analytics/GameAnalyticsManager.h"
#include "hunt/DamageManager.h"
#include "hunt/LevelBriefing.h"
#include "hunt/LevelTally.h"
#include "hunt/LevelsContoller.h"
#include "hunt/Timer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/CoinBalance.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"

using platform::GameObject;
using platform::Log;
using platform::Prefs;
using platform::Time;
using platform::audio::AudioListener;
namespace keys = progress::keys;

platform::Ref<GamePlay_UI_Handler> GamePlay_UI_Handler::instance;
bool GamePlay_UI_Handler::AnimalDected = false;
const int* GamePlay_UI_Handler::SelectedRifle = nullptr;

namespace {
const platform::StaticState::Registration registration(&GamePlay_UI_Handler::resetStatics);

void setActive(const platform::ObjectRef& ref, bool active) {
    if (GameObject* o = ref.get()) o->setActive(active);
}

// Also needs the parents to be active, so a panel under a hidden parent does not count.
bool activeInScene(const platform::ObjectRef& ref) {
    GameObject* o = ref.get();
    return o && o->activeInHierarchy();
}

void setLabel(const platform::ObjectRef& ref, const char* text) {
    if (GameObject* o = ref.get()) {
        if (auto* label = o->getComponent<platform::ui::Text>()) label->setText(text);
    }
}

// Whether an interstitial is really shown is decided by the ad component.
void requestInterstitial() {
    if (AdmobAds* ads = AdmobAds::instance.get()) ads->showVexilInterstitialAd();
}

GameAnalyticsManager* analytics() { return GameAnalyticsManager::instance.get(); }

// Every entry off, then the selected one on.
void showOnly(const std::vector<platform::ObjectRef>& objects, int selected) {
    // A selection outside the list therefore leaves everything off.
    for (const platform::ObjectRef& o : objects) setActive(o, false);
    if (selected >= 0 && selected < static_cast<int>(objects.size())) {
        setActive(objects[static_cast<std::size_t>(selected)], true);
    }
}
}  // namespace

void GamePlay_UI_Handler::resetStatics() {
    instance = nullptr;
    AnimalDected = false;
    SelectedRifle = nullptr;
}

bool GamePlay_UI_Handler::coveredByPanel() const {
    for (const platform::ObjectRef* panel :
         {&ObjectivePanel, &pausedPanel, &successPanel, &failedPanel, &loadingPanel}) {
        if (*panel && (*panel)->activeInHierarchy()) return true;
    }
    return false;
}

int GamePlay_UI_Handler::killTarget() const {
    const int level = GlobalScripts::CurrLevelIndex;
    // The level index is checked at both ends because kills is filled separately and may be
    // shorter than the range of levels.
    if (level < 0 || level >= static_cast<int>(kills.size())) return 0;
    return kills[static_cast<std::size_t>(level)];
}

std::string GamePlay_UI_Handler::resultLine() const {
    // Without a countdown the line reports 0 seconds left.
    const float left = Timer::timemanager ? Timer::timemanager->time : 0.0f;
    return LevelTally::resultLine(DamageManager::KilledAnimal, killTarget(), left);
}

void GamePlay_UI_Handler::showResult() {
    const std::string line = resultLine();
    for (const platform::Ref<platform::ui::Text>& ref : ResultTexts) {
        if (platform::ui::Text* text = ref.get()) text->setText(line);
    }
}

void GamePlay_UI_Handler::onCreate() {
    // Registered at creation, so Dead and EscapePause can find the controller through the static
    // reference.
    instance = this;
    // The tally is static, so the counts of the previous attempt have to be cleared here.
    LevelTally::reset();
    const int rifle = SelectedRifle ? *SelectedRifle : 0;
    showOnly(GunsModel, rifle);
    showOnly(DummyGuns, rifle);
    // The countdown's creation has already slowed time to 1e-7 behind the briefing.
    setActive(ObjectivePanel, true);
}

void GamePlay_UI_Handler::onDestroy() {
    // Clears only its own registration; a newer controller that has already taken the place stays
    // registered.
    if (instance == this) instance = nullptr;
}

void GamePlay_UI_Handler::onStart() {
    const int level = GlobalScripts::CurrLevelIndex;
    Log::info("game play ui handeler running, current level: " + std::to_string(level));
    // Must come before the table lookups below: they use level as an index and have no lower bound
    // check of their own.
    if (!LevelBriefing::covers(level)) return;
    // The set-up's creation hook has run, so its time table is there.
    float timeLimit = 0.0f;
    const LevelsContoller* setup = LevelsContoller::instance.get();
    // The set-up's table comes first; the countdown's own time is used only when the table is
    // absent or too short.
    if (setup && level < static_cast<int>(setup->TimeCount.size())) {
        timeLimit = setup->TimeCount[static_cast<std::size_t>(level)];
    } else if (Timer::timemanager) {
        timeLimit = Timer::timemanager->time;
    }
    if (auto* text = ObjectiveText.get())
        text->setText(LevelBriefing::objectiveLine(level, killTarget(), timeLimit));
    if (auto* text = Animalname.get()) text->setText(std::string(LevelBriefing::row(level).headline));
}

void GamePlay_UI_Handler::onFrame() {
    const int killed = DamageManager::KilledAnimal;
    const int target = killTarget();
    // Labels are rewritten only when a number changes. The remembered values start at -1, so 0
    // kills still gets written on the first frame.
    if (auto* text = HuntedAnimal.get(); text && (killed != shownKills_ || target != shownTarget_)) {
        text->setText(std::to_string(killed) + "/" + std::to_string(target));
        shownKills_ = killed;
        shownTarget_ = target;
    }
    if (auto* text = CoinsText.get()) {
        if (const int coins = Prefs::getInt(keys::Coins); coins != shownCoins_) {
            text->setText("$" + std::to_string(coins));
            shownCoins_ = coins;
        }
    }
    if (loading) {
        // Without a bar there is nothing to fill: reload as if it were full.
        auto* bar = loadingimage.get();
        // Scaled time, so the bar moves only while the time scale is above 0. At 60 frames a
        // second each frame adds about 0.0042, and 240 frames fill it.
        if (bar) bar->setFillAmount(bar->fillAmount() + Time::deltaTime() * kLoadingRate);
        if (!bar || bar->fillAmount() >= 1.0f) {
            // Cleared before the routine starts; otherwise each frame of its wait would start
            // another reload.
            loading = false;
            startRoutine(Loading_off(), "Loading_off");
        }
    }
}

platform::Routine GamePlay_UI_Handler::Loading_off() {
    // Holds the full bar on screen for half a second of waiting before the scene is reloaded.
    co_await platform::wait(0.5);
    if (auto* bar = loadingimage.get()) bar->setFillAmount(0.0f);
    loading = false;
    setActive(loadingPanel, false);
    reloadActiveScene();
}

void GamePlay_UI_Handler::OnObjectiveOk() {
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = false;
    setActive(ObjectivePanel, false);
    AudioListener::setVolume(1.0f);
    // Ends the near standstill of the briefing; the sound comes back with it.
    Time::setTimeScale(1.0f);
    if (auto* events = analytics()) events->SendLevelStartData(GlobalScripts::CurrLevelIndex);
}

// The label and the credit are separate arguments: amount is only shown, while coins goes to both
// the lasting balance and this level's tally. Callers have to keep the two equal, as in "$50" and
// 50.
void GamePlay_UI_Handler::showReward(const char* message, const char* amount, int coins) {
    setActive(hitText, true);
    setActive(ScoreText, true);
    setLabel(hitText, message);
    setLabel(ScoreText, amount);
    CoinBalance::add(coins);
    LevelTally::coins += coins;
    invoke("text_off", kRewardShown, [this] { text_off(); });
}

void GamePlay_UI_Handler::HeadShotScore() { showReward("HEAD SHOT", "$100", 100); }

void GamePlay_UI_Handler::BodyShotScore() { showReward("BODY SHOT", "$50", 50); }

void GamePlay_UI_Handler::text_off() {
    setActive(hitText, false);
    setActive(ScoreText, false);
}

// Schedules the hiding only; it neither shows the labels nor credits anything.
void GamePlay_UI_Handler::hitText_Off() {
    invoke("text_off", kRewardShown, [this] { text_off(); });
}

void GamePlay_UI_Handler::Complete_level() {
    // With a target of 5, kills 1 to 4 return here and the fifth goes on.
    if (DamageManager::KilledAnimal < killTarget()) return;
    requestInterstitial();
    // The flags end play at once, although the success panel comes only after the delay.
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    // Each kill past the target schedules its own completion.
    invoke("Wait", kWaitBeforeSuccess, [this] { Wait(); });
}

void GamePlay_UI_Handler::Wait() { Level_Completed(); }

void GamePlay_UI_Handler::Level_Completed() {
    setActive(gameplaybanners, false);
    // Time stops only here, after the delay, so the last animal's fall can still play out.
    Time::setTimeScale(0.0f);
    AudioListener::setVolume(0.0f);
    // Unlocks one more level only if this one was the furthest reached. At index 3 with 3 stored,
    // the value becomes 4; a second completion then finds 4 and changes nothing, as does replaying
    // an earlier level.
    if (Prefs::getInt(keys::Unlocked) <= GlobalScripts::CurrLevelIndex) {
        Prefs::setInt(keys::Unlocked, Prefs::getInt(keys::Unlocked) + 1);
    }
    showResult();
    setActive(successPanel, true);
    // Read again after the possible increase, so the test below sees the new value.
    const int unlocked = Prefs::getInt(keys::Unlocked);
    Log::info("level number in TEMP>>>>>" + std::to_string(unlocked));
    if (unlocked == 10) {
        Prefs::setInt(keys::temp, 10);
        Log::info("value set>>" + std::to_string(Prefs::getInt(keys::temp)));
    }
    if (auto* events = analytics())
        events->SendLevelWinData(GlobalScripts::CurrLevelIndex, Prefs::getInt(keys::Coins));
    // The outcome is what the player sees as saved: it is on disk before the panel is drawn.
    // A disk slower than the budget fails nothing: the writer goes on with the save.
    static_cast<void>(Prefs::flush());
}

// Same closing steps as a win, but without touching the unlock, and the kill count goes into the
// event.
void GamePlay_UI_Handler::Level_Failed() {
    setActive(gameplaybanners, false);
    Time::setTimeScale(0.0f);
    AudioListener::setVolume(0.0f);
    requestInterstitial();
    showResult();
    setActive(failedPanel, true);
    if (auto* events = analytics()) {
        events->SendLevelFailureData(GlobalScripts::CurrLevelIndex, Prefs::getInt(keys::Coins),
                                     DamageManager::KilledAnimal);
    }
    static_cast<void>(Prefs::flush());  // as at a win
}

void GamePlay_UI_Handler::OnTapPause() {
    setActive(gameplaybanners, false);
    requestInterstitial();
    // Read before time is stopped. A pause while time already stands still keeps the earlier
    // value, since saving 0 would make resume leave the game frozen.
    if (Time::timeScale() > 0.0f) scaleBeforePause_ = Time::timeScale();
    Time::setTimeScale(0.0f);
    showResult();
    setActive(pausedPanel, true);
    AudioListener::setVolume(0.0f);
}

// Play resumes at the speed it was paused at: 1, or a kill-cam's slow
// motion, whose bullet would otherwise fly one frame at full speed (a jump
// of many physics steps) before the slow motion takes the time scale back.
void GamePlay_UI_Handler::OnTapResume() {
    Time::setTimeScale(scaleBeforePause_);
    // Back to the default, so a slow motion saved for this pause is not used again by a later
    // resume.
    scaleBeforePause_ = 1.0f;
    setActive(pausedPanel, false);
    setActive(gameplaybanners, true);
    AudioListener::setVolume(1.0f);
}

// Undoes the zero time scale and volume left by the pause and outcome panels. The loading bar
// depends on it, as it fills by scaled time.
void GamePlay_UI_Handler::leaveLevel() {
    Time::setTimeScale(1.0f);
    AudioListener::setVolume(1.0f);
}

void GamePlay_UI_Handler::reloadActiveScene() {
    platform::SceneManager& scenes = platform::SceneManager::current();
    // Loads the current scene again by name; which level it then sets up follows from
    // CurrLevelIndex.
    scenes.loadScene(scenes.activeSceneName());
}

// Does not reload by itself: it raises the loading flag, and the frame hook fills the bar and
// starts Loading_off, which reloads the scene.
void GamePlay_UI_Handler::OnTapRestart() {
    leaveLevel();
    requestInterstitial();
    // The loading panel replaces an open panel; with none of the three showing, the restart runs
    // without it.
    if (activeInScene(successPanel) || activeInScene(failedPanel) || activeInScene(pausedPanel)) {
        setActive(successPanel, false);
        setActive(failedPanel, false);
        setActive(pausedPanel, false);
        setActive(loadingPanel, true);
    }
    loading = true;
    DamageManager::KilledAnimal = 0;
}

// Reloads at once, with no bar and no interstitial request.
void GamePlay_UI_Handler::OnTapRestart_Success() {
    leaveLevel();
    DamageManager::KilledAnimal = 0;
    reloadActiveScene();
}

void GamePlay_UI_Handler::OnTapNext() {
    leaveLevel();
    DamageManager::KilledAnimal = 0;
    // From index 39 the player goes on to 40; at 40 the index stays and the main menu opens
    // instead.
    if (GlobalScripts::CurrLevelIndex >= kLastLevel) {
        if (auto* events = analytics()) events->SendHomeEnterData();
        platform::SceneManager::current().loadScene("MainMenu");
    } else {
        // Raised before the reload, so the new scene's start hook already briefs the next level.
        ++GlobalScripts::CurrLevelIndex;
        reloadActiveScene();
    }
    Log::info("Unlock Levevels NO Main End" + std::to_string(Prefs::getInt(keys::Unlocked)));
}

void GamePlay_UI_Handler::OnTapHome() {
    requestInterstitial();
    leaveLevel();
    // The counter is static and would otherwise carry this level's kills into the next one played.
    DamageManager::KilledAnimal = 0;
    if (auto* events = analytics()) events->SendHomeEnterData();
    platform::SceneManager::current().loadScene("MainMenu");
}
