// The start of play: the bar's pace per frame, its label, and activation
// only once the bar is full and the load has reached 0.9. The hunt scene is
// a stand-in here whose preparation the test holds and releases.
#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "frontend/MainMenuScript.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/EngineTest.h"

using platform::GameObject;

namespace {

class LoadingBarTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* canvas = engine().createObject("Canvas");
        canvas->addComponent<platform::ui::Canvas>();
        GameObject* bar = engine().createObject("LoadingBar", canvas);
        bar->addComponent<platform::ui::UiRect>();
        fill_ = bar->addComponent<platform::ui::Image>();
        fill_->type = platform::ui::Image::Type::Filled;
        fill_->setFillAmount(0.0f);
        GameObject* label = engine().createObject("LoadingText", canvas);
        label->addComponent<platform::ui::UiRect>();
        text_ = label->addComponent<platform::ui::Text>();
        menu_ = engine().createObject("Menu")->addComponent<MainMenuScript>();
        menu_->loadingBar = bar->ref();
        menu_->loadingText = text_;
        frames(1);
    }
    void TearDown() override {
        released_->store(true);  // lets a held preparation end
        EngineTest::TearDown();
    }

    // The stand-in hunt: ready at once, or prepared on a worker that waits
    // until the test releases it.
    void registerHunt(bool held) {
        platform::SceneDefinition hunt{"Game_Play", 5, [](platform::Engine& e, const std::shared_ptr<void>&) {
                                           e.createObject("Hunt");
                                       }};
        if (held) {
            hunt.prepare =
                [release = released_](const std::function<void(float)>& report) -> std::shared_ptr<void> {
                report(0.5f);
                while (!release->load()) std::this_thread::yield();
                return nullptr;
            };
        }
        engine().scenes().registerScene(hunt);
    }

    bool huntActive() { return engine().scenes().activeSceneName() == "Game_Play"; }

    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
    platform::ui::Image* fill_ = nullptr;
    platform::ui::Text* text_ = nullptr;
    MainMenuScript* menu_ = nullptr;
};

TEST_F(LoadingBarTest, LoadReadyEarlyActivatesInTheFrameTheBarFills) {
    registerHunt(false);
    menu_->OnOK();
    // The routine waits a frame, then adds 0.003 in every frame from that
    // one on: the 334th step fills the bar and the scene comes in at the end
    // of that frame, not earlier, although the load was ready long before.
    frames(333);
    EXPECT_FALSE(huntActive());
    EXPECT_LT(fill_->fillAmount(), 1.0f);
    EXPECT_EQ(text_->text(), "<size=35>100%</size>");  // 99.9 shown whole
    frames(1);
    EXPECT_TRUE(huntActive());
}

TEST_F(LoadingBarTest, BarHoldsAtOneHundredWhileTheLoadLags) {
    registerHunt(true);
    menu_->OnOK();
    frames(600);
    EXPECT_FALSE(huntActive());
    EXPECT_EQ(fill_->fillAmount(), 1.0f);
    EXPECT_EQ(text_->text(), "<size=35>100%</size>");
    released_->store(true);
    ASSERT_TRUE(runUntil([&] { return huntActive(); }, 5000000));
}

TEST_F(LoadingBarTest, LabelShowsTheFillAsAWholePercentInTheSizeTag) {
    registerHunt(true);
    menu_->OnOK();
    frames(100);
    EXPECT_EQ(text_->text(), "<size=35>30%</size>");
    frames(67);
    EXPECT_EQ(text_->text(), "<size=35>50%</size>");
}

TEST_F(LoadingBarTest, ABarAlreadyPartlyFilledGoesOnFromItsFill) {
    registerHunt(false);
    fill_->setFillAmount(0.7f);
    menu_->OnOK();
    int frameCount = 0;
    while (!huntActive() && frameCount < 1000) {
        frames(1);
        ++frameCount;
    }
    EXPECT_EQ(frameCount, 100);
}

}  // namespace
