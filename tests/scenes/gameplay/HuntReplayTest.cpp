// A hunt played in a real window, with the frame steps its clock measured,
// recorded and played back headless: the same shots, kills, coins and
// outcome. Played on the clock, the hunt takes as long as it lasts in game
// time (about half a minute): that is what is being recorded.
#include <set>
#include <string>

#include "app/AutoplayDriver.h"
#include "app/GameSystems.h"
#include "hunt/Game_Controller.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "platform/replay/RecordingCapture.h"
#include "platform/replay/RecordingPlayback.h"
#include "platform/replay/RecordingReader.h"
#include "progress/GlobalScripts.h"
#include "scenes/SceneCatalog.h"
#include "support/TempDir.h"
#include "support/WindowTest.h"

using platform::replay::RecordingCapture;
using platform::replay::RecordingPlayback;

namespace {

class HuntReplayTest : public WindowTest {
protected:
    void SetUp() override {
        engineOptions.headless = false;  // steps measured by the clock, as a player's run has
        startWindow(480, 270, &GameSystems::install);
        SceneCatalog::registerAll(engine().scenes());
    }

    // Level 0 as the command line starts it, played by the driver to its outcome.
    AutoplayDriver* huntLevelZero() {
        GlobalScripts::CurrLevelIndex = 0;
        Game_Controller::Forest = true;
        EXPECT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
        platform::GameObject* hands = engine().createObject("Autoplay");
        engine().markSurvivesLoads(hands);
        auto* driver = hands->addComponent<AutoplayDriver>();
        engine().run(36000);
        EXPECT_TRUE(engine().finished()) << "the level reached an outcome";
        return driver;
    }

    TempDir dir_;
};

TEST_F(HuntReplayTest, AWindowedHuntReplayedHeadlessEndsTheSame) {
    const auto file = dir_.path() / "hunt.vrec";
    std::string why;
    auto writer = platform::replay::RecordingWriter::create(file, why);
    ASSERT_TRUE(writer) << why;
    platform::replay::RecordingHeader header;
    header.headless = false;
    RecordingCapture& capture = RecordingCapture::install(engine(), std::move(writer), header);
    const std::string played = huntLevelZero()->summary();
    const auto progress = platform::Prefs::store().entries();
    ASSERT_TRUE(capture.finish(engine(), progress, why)) << why;
    ASSERT_NE(played.find("autoplay: level 0 success kills 2 "), std::string::npos) << played;

    auto recording = platform::replay::RecordingReader::read(file, why);
    ASSERT_TRUE(recording) << why;
    std::set<float> steps;
    for (const auto& frame : recording->frames) steps.insert(frame.step);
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
    EXPECT_EQ(huntLevelZero()->summary(), played);
    EXPECT_TRUE(playback.complete());
    EXPECT_FALSE(playback.divergence(platform::Prefs::store().entries()));
}

}  // namespace
