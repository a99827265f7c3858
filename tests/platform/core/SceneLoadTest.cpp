/*
 * Checks how scenes are replaced, both by direct loads and by loads whose preparation runs in the
 * background. The fixture registers a plain scene and one with a preparation step, whose result is
 * handed to the scene's build function. An atomic flag lets a test hold that preparation back, and
 * the shared journal shows the order of hooks across a switch. A requested load takes effect at
 * the end of a frame, so the tests run frames between asking and checking.
 */
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Recorder.h"
#include "platform/core/Log.h"
#include "support/ChildProcess.h"
#include "support/EngineTest.h"

using platform::Engine;
using platform::GameObject;

namespace {

class SceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The number after the name is the build index that loadScene(1) uses below. These
        // callbacks capture the fixture, so they must not run once it is gone.
        engine().scenes().registerScene({"MainMenu", 1, [this](Engine& e, const std::shared_ptr<void>&) {
                                             e.createObject("Menu")->addComponent<Recorder>(&journal, "menu");
                                         }});
        engine().scenes().registerScene(
            {"Game_Play", 2,
             [this](Engine& e, const std::shared_ptr<void>& prepared) {
                 GameObject* o = e.createObject("Hunt");
                 o->addComponent<Recorder>(&journal, "hunt");
                 // The prepared result travels as a shared_ptr<void>, so the cast here must name
                 // the very type the preparation step creates. Renaming the object to its text
                 // lets a test prove that the result arrived.
                 if (prepared) o->setName(*std::static_pointer_cast<std::string>(prepared));
             },
             [this](const std::function<void(float)>& report) -> std::shared_ptr<void> {
                 // Reports half done, then spins until the flag is set, which gives a test a
                 // stable point in the middle of the preparation.
                 report(0.5f);
                 while (!releasePreparation.load()) std::this_thread::yield();
                 return std::make_shared<std::string>("Prepared Hunt");
             }});
    }
    std::vector<std::string> journal;
    // Atomic because a preparation thread reads it while the test writes it. It starts true so
    // that loads finish unaided; if it were false while the preparation ran on the main thread,
    // that thread would spin forever.
    std::atomic<bool> releasePreparation{true};
};

TEST_F(SceneLoadTest, LoadReplacesEverythingButSurvivors) {
    EXPECT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    GameObject* service = engine().createObject("AdsService");
    GameObject* serviceChild = engine().createObject("Banner", service);
    engine().markSurvivesLoads(serviceChild);  // marks the whole root tree
    GameObject* tmpl = engine().createTemplate("Template");
    // Handles are used for the later checks because the raw pointers may dangle after the load; a
    // handle to a destroyed object simply tests false.
    platform::ObjectRef tmplRef(tmpl), serviceRef(service), childRef(serviceChild);
    frames(1);
    journal.clear();

    ASSERT_TRUE(engine().scenes().loadScene("Game_Play"));
    EXPECT_NE(engine().find("Menu"), nullptr) << "a requested load waits for the end of the frame";
    frames(1);
    EXPECT_EQ(engine().find("Menu"), nullptr);
    EXPECT_NE(engine().find("Prepared Hunt"), nullptr);
    EXPECT_TRUE(serviceRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(tmplRef);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Game_Play");
    // The old scene gets its whole frame first, then is disabled and destroyed, and only then is
    // the new one created. No "hunt:start" appears yet, since no further frame has run.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu:physics", "menu:frame", "menu:late", "menu:disable",
                                                 "menu:destroy", "hunt:create", "hunt:enable"}));
}

TEST_F(SceneLoadTest, LoadByBuildIndexAndUnknownScenes) {
    EXPECT_TRUE(engine().scenes().loadScene(1));
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
    EXPECT_FALSE(engine().scenes().loadScene("Nowhere"));
    EXPECT_FALSE(engine().scenes().loadScene(5));
    EXPECT_TRUE(platform::Log::contains("Scene 'Nowhere' cannot be loaded: it is not registered"));
    // Running a frame proves that the refused requests left nothing waiting to replace the menu.
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
}

TEST_F(SceneLoadTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    EXPECT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    releasePreparation = false;
    auto load = engine().scenes().loadSceneAsync("Game_Play");
    ASSERT_TRUE(load);
    load->setAllowSceneActivation(false);
    // Preparation fills the first 0.9 of the progress, so the reported 0.5 shows as 0.5 * 0.9 =
    // 0.45.
    ASSERT_TRUE(runUntil([&] { return load->progress() >= 0.45f; }, 100000));
    EXPECT_LT(load->progress(), 0.9f);
    releasePreparation = true;
    ASSERT_TRUE(runUntil([&] { return load->progress() >= 0.9f; }, 100000));
    // Extra frames show that a fully prepared load stays put, with the old scene still alive, for
    // as long as activation is withheld.
    frames(30);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(engine().find("Menu"), nullptr);
    load->setAllowSceneActivation(true);
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine().find("Menu"), nullptr);
    EXPECT_NE(engine().find("Prepared Hunt"), nullptr);
}

// A system that refuses new threads: the preparation runs on the main thread
// when the load is asked for, and the load still completes.
TEST_F(SceneLoadTest, AsyncLoadWithoutThreadsPreparesOnTheMainThread) {
    EXPECT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    // The exit code names the check that failed: 1 for no load handle, 2 for a load not finished
    // after one frame, 3 for a missing log message, and 0 when all passed.
    const ChildProcess::Outcome outcome = ChildProcess::runWithoutThreads([&] {
        auto load = engine().scenes().loadSceneAsync("Game_Play");
        if (!load) return 1;
        frames(1);
        if (!load->isDone() || !engine().find("Prepared Hunt")) return 2;
        return platform::Log::contains(
                   "Scene 'Game_Play' is prepared on the main thread: no thread could be started")
                   ? 0
                   : 3;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

}  // namespace

namespace {

TEST_F(SceneLoadTest, AWaitingRunHasEveryLoadPreparedAtTheEndOfItsFirstFrame) {
    EXPECT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    engine().scenes().setWaitForPreparations(true);
    releasePreparation = false;
    // The main thread will be blocked inside the frame, so another thread has to release the
    // preparation. Nothing before join() may leave the test early: destroying a joinable
    // std::thread ends the process.
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        releasePreparation = true;
    });
    auto load = engine().scenes().loadSceneAsync("Game_Play");
    // Holding activation back keeps the load at 0.9, which separates "prepared" from "done" in the
    // checks below.
    load->setAllowSceneActivation(false);
    frames(1);  // waits for the preparation at its end
    release.join();
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    load->setAllowSceneActivation(true);
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(engine().find("Prepared Hunt"), nullptr);
}

}  // namespace
