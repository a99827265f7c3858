#pragma once

#include <string>
#include <vector>

#include "hunt/ScoreDisplay.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

class DamageManager;
class GamePlay_UI_Handler;
class LevelsContoller;
class Timer;

namespace platform {
class GameObject;
}

// Records what kills report to the scene's score display.
class RecordingScoreDisplay : public platform::ComponentOf<RecordingScoreDisplay, ScoreDisplay> {
public:
    std::vector<std::pair<int, float>> reports;
    void AddScore(int points, float distance) override { reports.emplace_back(points, distance); }
};

// What the fixture's "Game_Play" is built from. Spawn point i stands at
// (10 i, 0, 0); every level's template is "Animal<k>" with the organs Brain
// (under Head), Heart and Lungs (under Body), each with a "Marker" child, and
// dead-body templates "DeadBody<j>" with the same Head and Body children.
struct HuntSceneConfig {
    int spawnPoints = 10;
    std::vector<int> kills = std::vector<int>(41, 2);
    std::vector<int> targetCount = std::vector<int>(40, 3);
    std::vector<float> timeCount = std::vector<float>(41, 120.0f);
    int lastLevelCount = 4;
    int deadBodies = 3;
    int hp = 100;
};

// A fresh world with the fixture scenes "MainMenu" (build index 1, empty)
// and "Game_Play" (index 2) registered, a preference store in a temporary
// SQLite file and the ad component on local networks that take an hour to
// answer: requests reach them and nothing covers the level.
class HuntTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the level and loads "Game_Play" now; start hooks (spawning,
    // briefing) run in the next frame, which this runs too.
    void loadHunt(int level);
    // Loads and confirms the briefing: time scale 1, countdown running.
    void startHunt(int level);

    GamePlay_UI_Handler& ui();
    LevelsContoller& setup();
    Timer& timer();
    std::vector<DamageManager*> animals();
    // The scene object named name that is active, or nullptr.
    platform::GameObject* active(const std::string& name);
    std::string text(const std::string& objectName);
    // Runs frames of the fixed step for about seconds of game time at scale 1.
    void seconds(float s);
    // Interstitial requests AdmobAds has had: it logs one of two lines for each.
    static int adRequests();

    HuntSceneConfig config;
    TempDir dir;
};
