/*
 * Drives a GameAnalyticsManager on a test engine and compares what reaches two places: the
 * JSON-lines file that Analytics writes, and the log. The fixture starts Analytics on a file in a
 * temporary folder before a manager is created, so the session start sent by its creation is
 * recorded too. events() reads the file back and cuts the time off each line, which makes exact
 * comparison possible. A table covers the plain send operations, and separate tests cover
 * duplicate managers, quitting and failed sends.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/GameAnalyticsManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

using platform::Log;
using platform::analytics::Analytics;
using Lines = std::vector<std::string>;

namespace {

class AnalyticsEventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Analytics::start(file);
    }
    void TearDown() override {
        // Analytics keeps its state until the base teardown has finished, so anything that
        // teardown runs still finds it started.
        EngineTest::TearDown();
        Analytics::resetStatics();
    }
    GameAnalyticsManager& create() {
        return *engine().createObject("GameAnalyticsManager")->addComponent<GameAnalyticsManager>();
    }
    // The recorded events, each as its name and parameters (the time left out).
    Lines events() const {
        std::ifstream in(file);
        Lines out;
        // The cut falls before the comma that leads to the time, so the closing brace goes with
        // it; that is why the expected strings end one brace short. A line without a time is kept
        // whole, because find() then gives npos.
        for (std::string line; std::getline(in, line);)
            out.push_back(line.substr(0, line.find(",\"time\":")));
        return out;
    }

    // Must stay above file, whose initializer calls dir.path(): members are initialized in the
    // order they are declared.
    TempDir dir;
    std::filesystem::path file = dir.path() / "analytics.jsonl";
};

// Every creation sends a session start, the duplicate's too, before it goes.
TEST_F(AnalyticsEventsTest, EachSceneWithItsOwnManagerAddsASessionStartWhileTheFirstStays) {
    engine().scenes().registerScene(
        {"Level",
         1,
         [](platform::Engine& e, const std::shared_ptr<void>&) {
             e.createObject("GameAnalyticsManager")->addComponent<GameAnalyticsManager>();
         },
         {}});
    GameAnalyticsManager& first = create();
    for (int load = 0; load < 2; ++load) {
        EXPECT_TRUE(engine().scenes().loadSceneNow("Level"));
        frames(1);
    }
    EXPECT_EQ(GameAnalyticsManager::instance.get(), &first);
    EXPECT_EQ(engine().findObjectsOfType<GameAnalyticsManager>().size(), 1u);
    // One creation by create() and one in each of the two loads make 3 events, although a single
    // manager is left.
    EXPECT_EQ(events(), Lines(3, R"({"event":"session_start","parameters":{})"));
    EXPECT_EQ(Log::count("Session start: Ok"), 3u);
}

struct EventCase {
    const char* name;
    // A plain function pointer; the lambdas in the table convert to it only because they capture
    // nothing.
    void (*send)(GameAnalyticsManager&);
    const char* event;
    const char* line;
};

class EventTest : public AnalyticsEventsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventTest, EachOperationSendsItsEventAndLogsTheResult) {
    const EventCase& c = GetParam();
    GameAnalyticsManager& m = create();
    // Drops the session start line logged by create(), so that the comparison below can demand
    // exactly one line.
    Log::clear();
    c.send(m);
    EXPECT_EQ(events().back(), c.event);
    EXPECT_EQ(Log::lines(), Lines{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventTest,
    ::testing::Values(
        EventCase{"LevelStartZero", [](GameAnalyticsManager& m) { m.SendLevelStartData(0); },
                  R"({"event":"level_start0","parameters":{})", "Level 0 start: Ok"},
        EventCase{"LevelStartTwelve", [](GameAnalyticsManager& m) { m.SendLevelStartData(12); },
                  R"({"event":"level_start12","parameters":{})", "Level 12 start: Ok"},
        EventCase{"Failure", [](GameAnalyticsManager& m) { m.SendLevelFailureData(7, 1250, 3); },
                  R"({"event":"level_fail","parameters":{"Level":7,"Coin: ":1250,"Kill Count: ":3})",
                  "Level 7 failed : Ok"},
        EventCase{"Win", [](GameAnalyticsManager& m) { m.SendLevelWinData(7, 1300); },
                  R"({"event":"level_win","parameters":{"Level":7,"Coin: ":1300})", "Level 7 completed : Ok"},
        EventCase{"Home", [](GameAnalyticsManager& m) { m.SendHomeEnterData(); },
                  R"({"event":"home_entered","parameters":{})", "Entered home : Ok"},
        // An attempt with too few coins is reported all the same.
        EventCase{"Purchase", [](GameAnalyticsManager& m) { m.SendGunPurchaseData(5); },
                  R"({"event":"gun_purchase","parameters":{"Gun ID":5})", "Gun id 5 purchased : Ok"},
        EventCase{"RenamedInTheScene",
                  [](GameAnalyticsManager& m) {
                      // The name is read from the member when the event is sent, so a change after
                      // creation takes effect. The log text does not follow it.
                      m.level_win = "won";
                      m.SendLevelWinData(1, 0);
                  },
                  R"({"event":"won","parameters":{"Level":1,"Coin: ":0})", "Level 1 completed : Ok"}),
    [](const auto& item) { return std::string(item.param.name); });

// The quit hook sends the real seconds since the start, however the
// application ends.
TEST_F(AnalyticsEventsTest, QuittingSendsTheSessionLengthInRealSeconds) {
    // The old engine is destroyed first; assigning the new one directly would build it while the
    // old one still existed.
    engine_.reset();
    engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{true, 0.25f});
    create();
    platform::Time::setTimeScale(0.25f);  // game time is not what counts
    // 6 frames of 0.25 s are 1.5 real seconds; scaled game time would give 0.375.
    frames(6);
    engine().endApplication();
    EXPECT_EQ(events().back(), R"({"event":"session_length","parameters":{"Seconds":1.5})");
    EXPECT_EQ(Log::lines().back(), "Session length is 1.5 seconds : Ok");
}

TEST_F(AnalyticsEventsTest, AFailedSendIsLoggedWithItsResultAndNotRetried) {
    create();
    Analytics::start(dir.path());  // a folder: nothing can be written
    Log::clear();
    GameAnalyticsManager::instance->SendGunPurchaseData(2);
    frames(60);
    // A retry within the 60 frames would have added a second line.
    EXPECT_EQ(Log::lines(), Lines{"Gun id 2 purchased : WriteFailed"});
    Analytics::stop();
    GameAnalyticsManager::instance->SendHomeEnterData();
    EXPECT_EQ(Log::lines().back(), "Entered home : NotInitialized");
}

}  // namespace
