#include <functional>
#include <optional>
#include <string>

#include "HuntSceneTest.h"
#include "app/PlayInvariants.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "rifle/Gun.h"

namespace {

struct BreakCase {
    const char* name;
    std::function<void(GamePlay_UI_Handler&)> breakIt;
    std::string broken;  // the line the check gives; "" when the rules still hold
};

// Each rule, broken in the real hunt scene while the level runs, is named;
// the game's own held states (pause, outcome) keep to the rules.
TEST_F(HuntSceneTest, EachBrokenRuleOfPlayIsNamed) {
    const BreakCase cases[] = {
        {"a second rifle out", [](GamePlay_UI_Handler& ui) { ui.GunsModel[1]->setActive(true); },
         "2 live rifles"},
        {"time past 1", [](GamePlay_UI_Handler&) { platform::Time::setTimeScale(1.5f); },
         "time scale 1.500000"},
        // The pause button is still there: pause and resume set time going.
        {"time stopped under the heads-up display",
         [](GamePlay_UI_Handler&) { platform::Time::setTimeScale(0.0f); }, ""},
        {"a panel without its buttons",
         [](GamePlay_UI_Handler& ui) {
             ui.OnTapPause();
             for (const char* name : {"ResumeButton", "RestartButton", "HomeButton"}) {
                 if (platform::GameObject* b = platform::Engine::current().find(name)) b->setActive(false);
             }
         },
         "the game is held (time scale 0.000000) with nothing to press"},
        {"a fixed step of 0", [](GamePlay_UI_Handler&) { platform::Time::setFixedDeltaTime(0.0f); },
         "fixed step 0.000000"},
        {"a negative balance", [](GamePlay_UI_Handler&) { platform::Prefs::setInt("Coins", -5); },
         "coin balance -5"},
        {"Unlocked lowered", [](GamePlay_UI_Handler&) { platform::Prefs::setInt("Unlocked", 2); },
         "\"Unlocked\" lowered from 3 to 2"},
        {"pause", [](GamePlay_UI_Handler& ui) { ui.OnTapPause(); }, ""},
        {"a failed level", [](GamePlay_UI_Handler& ui) { ui.Level_Failed(); }, ""},
        {"a won level", [](GamePlay_UI_Handler& ui) { ui.Level_Completed(); }, ""},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::StaticState::resetAll();
        platform::Time::setFixedDeltaTime(0.02f);
        platform::Prefs::setInt("Unlocked", 3);
        loadLevel(0);
        PlayInvariants rules;
        EXPECT_EQ(rules.check(engine()), std::nullopt) << "the briefing holds the game with OK to press";
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        frames(2);
        EXPECT_EQ(rules.check(engine()), std::nullopt);
        // Checked at once: between frames, as the monkey does, before the
        // next frame's hooks may mend it.
        c.breakIt(*GamePlay_UI_Handler::instance);
        EXPECT_EQ(rules.check(engine()).value_or(""), c.broken);
    }
}

TEST_F(HuntSceneTest, OutsideTheHuntTimeRunsAtOneAndTheLastLevelMayBeCapped) {
    platform::Prefs::setInt("Unlocked", 41);
    ASSERT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    frames(1);
    PlayInvariants rules;
    EXPECT_EQ(rules.check(engine()), std::nullopt);
    platform::Prefs::setInt("Unlocked", 40);  // what the level selection does past the last level
    EXPECT_EQ(rules.check(engine()), std::nullopt);
    platform::Time::setTimeScale(0.5f);
    EXPECT_EQ(rules.check(engine()).value_or(""), "time scale 0.500000 outside the hunt");
}

}  // namespace
