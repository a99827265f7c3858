// A hunt played in a real window, with the frame steps its clock measured,
// recorded and played back headless: every frame the same, through the first
// kill and its shot report. Played on the clock, the recording lasts as long
// in real time as the hunt does up to then (some fifteen seconds; at most
// 2,400 frames).
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/GameSystems.h"
#include "hunt/DamageManager.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "hunt/ShotReportCard.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/replay/RecordingCapture.h"
#include "platform/replay/RecordingPlayback.h"
#include "platform/replay/RecordingReader.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"
#include "rifle/Gun.h"
#include "scenes/SceneCatalog.h"
#include "support/TempDir.h"
#include "support/WindowTest.h"

using platform::GameObject;
using platform::replay::RecordingCapture;
using platform::replay::RecordingPlayback;

namespace {

std::string real(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

std::string vec(const glm::vec3& v) { return real(v.x) + "," + real(v.y) + "," + real(v.z); }

// What a frame of the hunt came to, exactly: clocks, the view, the rifle,
// every animal, the kill count, the coins and the score.
std::string huntLine(platform::Engine& engine) {
    std::string line = "t " + real(platform::Time::time()) + " scale " + real(platform::Time::timeScale()) +
                       " kills " + std::to_string(DamageManager::KilledAnimal) + " progress " +
                       std::to_string(platform::Prefs::getInt("Coins")) + "/" +
                       real(platform::Prefs::getFloat("totalScore"));
    if (GameObject* view = engine.find("FPSCamera")) {
        line += " view " + vec(view->transform().position()) + " " + vec(view->transform().forward());
    }
    if (const Gun* gun = Gun::instance.get()) {
        line += " rifle " + std::to_string(gun->AmmoIn) + "+" + std::to_string(gun->Clip) + " zoom " +
                std::to_string(gun->IndexZoom);
    }
    if (const LevelsContoller* setup = LevelsContoller::instance.get()) {
        for (const platform::ObjectRef& animal : setup->Animals) {
            if (!animal) continue;
            const DamageManager* health = animal->getComponent<DamageManager>();
            line +=
                " a" + std::to_string(health ? health->hp : -1) + "@" + vec(animal->transform().position());
        }
    }
    return line;
}

class HuntReplayTest : public WindowTest {
protected:
    void SetUp() override {
        engineOptions.headless = false;  // steps measured by the clock, as a player's run has
        startWindow(480, 270, &GameSystems::install);
        SceneCatalog::registerAll(engine().scenes());
    }

    // Level 1 as the command line starts it, with the driver playing.
    void startLevelOne() {
        GlobalScripts::CurrLevelIndex = 1;
        Game_Controller::Forest = true;
        ASSERT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
        GameObject* hands = engine().createObject("Autoplay");
        engine().markSurvivesLoads(hands);
        driver_ = hands->addComponent<AutoplayDriver>();
    }

    void frame(std::vector<std::string>& journal) {
        engine().runFrame();
        journal.push_back(huntLine(engine()));
    }

    std::string cardText() const {
        const auto* card = engine_->findObjectOfType<ShotReportCard>();
        if (!card || !card->zoneText || !card->distanceText || !card->totalText) return "(no card)";
        return card->zoneText->text() + " " + card->distanceText->text() + " " + card->totalText->text();
    }

    AutoplayDriver* driver_ = nullptr;
    TempDir dir_;
};

TEST_F(HuntReplayTest, AWindowedHuntReplayedHeadlessGoesFrameForFrameTheSame) {
    const auto file = dir_.path() / "hunt.vrec";
    std::string why;
    auto writer = platform::replay::RecordingWriter::create(file, why);
    ASSERT_TRUE(writer) << why;
    platform::replay::RecordingHeader header;
    header.headless = false;
    RecordingCapture& capture = RecordingCapture::install(engine(), std::move(writer), header);
    startLevelOne();
    // Up to the driver's first kill and its report; a machine too loaded for
    // the driver to hit in time still gives a run to compare.
    std::vector<std::string> played, replayed;
    for (int f = 0; f < 2400 && DamageManager::KilledAnimal == 0; ++f) frame(played);
    for (int f = 0; f < 30; ++f) frame(played);
    const std::string card = cardText();
    ASSERT_TRUE(capture.finish(engine(), platform::Prefs::store().entries(), why)) << why;

    auto recording = platform::replay::RecordingReader::read(file, why);
    ASSERT_TRUE(recording) << why;
    std::set<float> steps;
    for (const auto& f : recording->frames) steps.insert(f.step);
    EXPECT_GT(steps.size(), 10u) << "the window's frames took steps of their own length";
    EXPECT_EQ(recording->frames.front().screen, (platform::replay::ScreenSize{480, 270, 1.0f}));

    // Headless, from a fresh start of the process's game state.
    engine_.reset();
    platform::StaticState::resetAll();
    platform::Random::seed(1);
    platform::Prefs::reset();
    engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{});
    platform::window::PresentationOptions headless;
    headless.headless = true;
    ASSERT_TRUE(GameSystems::install(engine(), headless));
    SceneCatalog::registerAll(engine().scenes());
    RecordingPlayback& playback = RecordingPlayback::install(engine(), std::move(*recording), false);
    startLevelOne();
    driver_->feedInput = false;
    while (!engine().finished() && replayed.size() < played.size() + 10) frame(replayed);
    EXPECT_TRUE(playback.complete());
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) ASSERT_EQ(replayed[i], played[i]) << "frame " << i + 1;
    EXPECT_EQ(cardText(), card);
    EXPECT_FALSE(playback.divergence(platform::Prefs::store().entries()));
}

}  // namespace
