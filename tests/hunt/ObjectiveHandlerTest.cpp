/*
 * Tests how a level's mission moves through its objectives. The fixture builds a handler wired to
 * a timer, two player rigs, texts and a fade image, with a Kill objective followed by a Secure
 * one. InitObjeiveMech starts the objective at Progress, EnemyKilled counts within it, and
 * Progressed moves on, either through the fade or with a level's scenario row. Creating the
 * countdown slows the time scale, so tests that wait for a fade, hint or delayed step first set it
 * back to 1.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "hunt/ObjectiveHandler.h"
#include "hunt/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::ObjectRef;

namespace {

class ObjectiveTest : public EngineTest {
protected:
    // A rig with children Body (with a renderer), Arms and Legs.
    GameObject* rig(const std::string& name) {
        GameObject* o = engine().createObject(name);
        engine().createObject("Body", o)->addComponent<platform::render::MeshRenderer>();
        engine().createObject("Arms", o);
        engine().createObject("Legs", o);
        // Rigs start inactive, so an active one later shows that the handler chose it.
        o->setActive(false);
        return o;
    }

    // Mission of `level`: a Kill objective with three enemies (the first
    // copied from a template), then a Secure objective with one object.
    ObjectiveHandler* build(int level) {
        GlobalScripts::CurrLevelIndex = level;
        // Holds back the hooks of what is built here until build returns. The handler picks a rig
        // when it is created, so its references must be wired before its hook runs.
        platform::Engine::HookDeferral defer(engine());
        timer = engine().createObject("Timer")->addComponent<Timer>();
        GameObject* o = engine().createObject("Objectives");
        auto* handler = o->addComponent<ObjectiveHandler>();
        handler->players = rig("Rig0")->ref();
        handler->players1 = rig("Rig1")->ref();
        GameObject* text = engine().createObject("Kills");
        handler->killedEnemies = text->addComponent<platform::ui::Text>();
        GameObject* fade = engine().createObject("Fade");
        handler->toFade = fade->addComponent<platform::ui::Image>(glm::vec4(0, 0, 0, 0));
        fade->setActive(false);
        GameObject* panel = engine().createObject("HintPanel");
        handler->lastcheckpointtext =
            engine().createObject("Hint", panel)->addComponent<platform::ui::Text>();
        panel->setActive(false);
        handler->Player = engine().createObject("Player")->ref();

        prefab = engine().createTemplate("Wolf");
        Objective kill;
        kill.type = ObjectiveTypes::Kill;
        for (int i = 0; i < 3; ++i) {
            AssociatedObject a;
            // Marks the enemy to be switched off when the mission moves on to the next objective.
            a.DisableOnNext = true;
            GameObject* place = engine().createObject("Enemy" + std::to_string(i));
            place->transform().setPosition({static_cast<float>(i), 0, 7});
            // The first enemy is copied from the template at this place; the other two are scene
            // objects that start inactive and are switched on by the objective.
            if (i == 0) a.Prefab = prefab->ref();
            if (i != 0) place->setActive(false);
            a.AObject = place->ref();
            kill.AsociatedObjects.push_back(a);
        }
        // Makes the start of this objective move Player to PositionRef, here (3, 0, -3).
        kill.SwitchPlayer = true;
        GameObject* start = engine().createObject("Start");
        start->transform().setPosition({3, 0, -3});
        kill.PositionRef = start->ref();
        Objective secure;
        AssociatedObject flag;
        GameObject* flagObject = engine().createObject("Flag");
        flagObject->setActive(false);
        flag.AObject = flagObject->ref();
        secure.AsociatedObjects.push_back(flag);

        // The list is indexed by level, so it needs level + 1 entries; those below level stay
        // empty.
        handler->AllObjectives.resize(static_cast<std::size_t>(level) + 1);
        handler->AllObjectives[static_cast<std::size_t>(level)].All = {kill, secure};
        return handler;
    }

    GameObject* prefab = nullptr;
    Timer* timer = nullptr;
};

TEST_F(ObjectiveTest, CreationPicksThePlayerRigFromSelection) {
    for (int selection : {0, 1, 2}) {
        // The rig is chosen at creation, so each selection needs a new world. The old engine is
        // destroyed before the next is made, and "Selection" is stored before build creates the
        // handler.
        engine_.reset();
        engine_ = std::make_unique<platform::Engine>();
        platform::Prefs::setInt("Selection", selection);
        ObjectiveHandler* handler = build(0);
        for (int r = 0; r < 2; ++r) {
            GameObject* chosen = (r == 0 ? handler->players : handler->players1).get();
            // Selection 2 matches neither rig, so both must remain as built: inactive, with the
            // body renderer enabled and the legs active. The chosen rig becomes active, with its
            // body renderer disabled and its legs off, while its arms stay.
            const bool picked = selection == r;
            EXPECT_EQ(chosen->activeSelf(), picked) << selection;
            EXPECT_EQ(chosen->transform()
                          .child(0)
                          .gameObject()
                          .getComponent<platform::render::MeshRenderer>()
                          ->enabled(),
                      !picked);
            EXPECT_TRUE(chosen->transform().child(1).gameObject().activeSelf());
            EXPECT_EQ(chosen->transform().child(2).gameObject().activeSelf(), !picked);
        }
        EXPECT_EQ(ObjectiveHandler::instance.get(), handler);
    }
}

// Countdown expected for three enemies: 240 s is 80 s each on level 5, 180 s is 60 s each on
// levels 6 and 10, and 120 s is 40 s each on level 11. The rows sit on both sides of the two
// steps.
struct TimeCase {
    int level;
    float seconds;
};

class LevelTimeTest : public ObjectiveTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(LevelTimeTest, KillObjectiveSetsTheCountdownPerEnemy) {
    ObjectiveHandler* handler = build(GetParam().level);
    handler->InitObjeiveMech();
    EXPECT_TRUE(handler->Started);
    EXPECT_EQ(handler->Enemies, 3);
    EXPECT_EQ(handler->TotalEnemies, 3);
    EXPECT_EQ(timer->time, GetParam().seconds);
    EXPECT_EQ(handler->killedEnemies->text(), "0/3");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTimeTest,
                         ::testing::Values(TimeCase{5, 240.0f}, TimeCase{6, 180.0f}, TimeCase{10, 180.0f},
                                           TimeCase{11, 120.0f}));

TEST_F(ObjectiveTest, InitBringsInTheObjectsMovesThePlayerAndCountsKills) {
    ObjectiveHandler* handler = build(3);
    handler->InitObjeiveMech();
    Objective& kill = handler->AllObjectives[3].All[0];
    ASSERT_TRUE(kill.AsociatedObjects[0].Instanced);
    EXPECT_EQ(kill.AsociatedObjects[0].Instanced->transform().position(), glm::vec3(0, 0, 7));
    EXPECT_TRUE(kill.AsociatedObjects[1].AObject->activeSelf());
    EXPECT_EQ(handler->Player->transform().position(), glm::vec3(3, 0, -3));

    handler->EnemyKilled();
    handler->EnemyKilled();
    // Enemies counts down while the text counts up: two kills of three leave 1 and show 2/3.
    EXPECT_EQ(handler->Enemies, 1);
    EXPECT_EQ(handler->killedEnemies->text(), "2/3");

    handler->Pauseenemies();
    EXPECT_FALSE(kill.AsociatedObjects[2].AObject->activeSelf());
    handler->Resumeenemies();
    EXPECT_TRUE(kill.AsociatedObjects[2].AObject->activeSelf());
}

// Progressed fades to black, swaps the objectives behind the opaque image,
// then fades back.
TEST_F(ObjectiveTest, ProgressedRetiresThePreviousObjectiveBehindTheFade) {
    ObjectiveHandler* handler = build(3);
    platform::Time::setTimeScale(1.0f);  // the countdown's creation slowed it
    frames(1);                           // start hooks: Started is false until the wiring starts the mission
    handler->InitObjeiveMech();
    Objective& kill = handler->AllObjectives[3].All[0];
    // Held as a reference because the copy will be destroyed: a reference turns empty then, where
    // a raw pointer would dangle.
    const ObjectRef copy = kill.AsociatedObjects[0].Instanced;
    GameObject* flag = handler->AllObjectives[3].All[1].AsociatedObjects[0].AObject.get();
    handler->Progressed();
    EXPECT_EQ(handler->Progress, 1);
    EXPECT_TRUE(handler->toFade->gameObject().activeSelf());
    EXPECT_TRUE(handler->fadeIn);

    // fadeOut marks the moment of the swap, when the image is almost opaque. Both objectives have
    // changed by then, so the player does not see it happen.
    ASSERT_TRUE(runUntil([&] { return handler->fadeOut; }, 120));
    EXPECT_GT(handler->toFade->color.a, 0.95f);
    EXPECT_TRUE(flag->activeSelf());
    EXPECT_FALSE(kill.AsociatedObjects[1].AObject->activeSelf());
    // The copy is destroyed, not just switched off, and that takes effect at the end of a frame.
    frames(1);
    EXPECT_FALSE(copy);

    ASSERT_TRUE(runUntil([&] { return !handler->fading; }, 120));
    EXPECT_FALSE(handler->toFade->gameObject().activeSelf());
    EXPECT_EQ(handler->toFade->color.a, 0.0f);
}

TEST_F(ObjectiveTest, WithoutAMissionForTheLevelEveryOperationDoesNothing) {
    ObjectiveHandler* handler = build(3);
    // build(3) made four entries, so level 7 lies beyond the list. The handler keeps its own
    // currentLevel, which is why both numbers are changed.
    GlobalScripts::CurrLevelIndex = 7;
    handler->currentLevel = 7;
    handler->InitObjeiveMech();
    handler->PreObjective();
    handler->Progressed();
    handler->EnemyKilled();
    handler->Pauseenemies();
    EXPECT_FALSE(handler->Started);
    EXPECT_EQ(handler->Progress, 0);
    EXPECT_EQ(handler->KilledEnem, 0);
    // 300 s is the timer's value when no objective has set it.
    EXPECT_EQ(timer->time, 300.0f);
    EXPECT_FALSE(handler->fading);
}

TEST_F(ObjectiveTest, NoObjectiveAtProgressCountsNoKill) {
    ObjectiveHandler* handler = build(3);
    handler->InitObjeiveMech();
    // The mission has two objectives, at 0 and 1, so 5 points past the end. Kills are then not
    // counted and Progressed stays where it is.
    handler->Progress = 5;
    handler->EnemyKilled();
    handler->Progressed();
    EXPECT_EQ(handler->KilledEnem, 0);
    EXPECT_EQ(handler->Progress, 5);
}

TEST_F(ObjectiveTest, LevelScenarioHintsShowAfterATenthAndHideAfterThreeSeconds) {
    ObjectiveHandler* handler = build(1);
    platform::Time::setTimeScale(1.0f);
    // Gives the mission objectives up to index 4, so that moving from 2 to 3 stays inside it.
    handler->AllObjectives[1].All.resize(5);
    handler->InitObjeiveMech();
    handler->Progress = 2;
    handler->Progressed();
    EXPECT_EQ(handler->lastcheckpointtext->text(), " Now Shoot Barral to Destroy Tank ");
    GameObject* panel = &handler->lastcheckpointtext->transform().parent()->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    // 7 frames are about 0.117 s, just past the tenth of a second after which the hint appears.
    // 180 more end at about 3.117 s, just past the 3.1 s at which it hides.
    frames(7);
    EXPECT_TRUE(panel->activeSelf());
    frames(180);
    EXPECT_FALSE(panel->activeSelf());
}

// One row of a level's scenario: the state to reach and the effects expected there. Indices in
// switchedOff start at 1 in the checks, because entry 0 is the enemy copied from the template.
struct ScenarioCase {
    const char* name;
    int level;
    int progress;  // Progress once Progressed has run
    const char* hint;
    std::vector<int> switchedOff;  // associated objects of objective 0
    bool progressesAgain;          // a second Progressed 3 s later
};

class LevelScenarioTest : public ObjectiveTest, public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(LevelScenarioTest, ProgressedRunsTheLevelsRowOfTheScenario) {
    const ScenarioCase c = GetParam();
    ObjectiveHandler* handler = build(c.level);
    platform::Time::setTimeScale(1.0f);
    std::vector<Objective>& all = handler->AllObjectives[static_cast<std::size_t>(c.level)].All;
    all.resize(8);
    // Taken after the resize, which may move the objectives and would invalidate an earlier
    // reference.
    Objective& first = all[0];
    // A fourth object gives index 3 something to refer to, which the level 13 row needs.
    AssociatedObject fourth;
    fourth.AObject = engine().createObject("Enemy3")->ref();
    first.AsociatedObjects.push_back(fourth);
    handler->InitObjeiveMech();
    // With these objects active beforehand, one found inactive later was switched off by
    // Progressed.
    for (std::size_t i = 1; i < first.AsociatedObjects.size(); ++i) {
        ASSERT_TRUE(first.AsociatedObjects[i].AObject->activeSelf()) << i;
    }

    // The lowest progress in the rows is 2, so the objective being left is at least number 1.
    // Changes to the objects of objective 0 therefore come from the scenario and not from retiring
    // the previous objective.
    handler->Progress = c.progress - 1;
    handler->Progressed();
    EXPECT_EQ(handler->Progress, c.progress);
    EXPECT_EQ(handler->lastcheckpointtext->text(), c.hint);
    for (std::size_t i = 1; i < first.AsociatedObjects.size(); ++i) {
        const bool off =
            std::find(c.switchedOff.begin(), c.switchedOff.end(), static_cast<int>(i)) != c.switchedOff.end();
        EXPECT_EQ(first.AsociatedObjects[i].AObject->activeSelf(), !off) << "associated object " << i;
    }
    frames(170);  // 2.8 s
    EXPECT_EQ(handler->Progress, c.progress);
    // 190 frames in all are about 3.2 s, past the 3 s delay that 170 frames fell short of. Rows
    // with progressesAgain have moved on by exactly one step.
    frames(20);
    EXPECT_EQ(handler->Progress, c.progressesAgain ? c.progress + 1 : c.progress);
}

// Level 11 moves by itself from 2 to 3, and its row for step 3 expects no further move, so the
// chain ends there. Levels 13 and 14 switch objects off without moving on.
INSTANTIATE_TEST_SUITE_P(
    Rows, LevelScenarioTest,
    ::testing::Values(
        ScenarioCase{"Level1Tank", 1, 3, " Now Shoot Barral to Destroy Tank ", {}, false},
        ScenarioCase{"Level1CheckPoint", 1, 4, " Go to the Final Check Point. ", {}, false},
        ScenarioCase{"Level2Prisoners", 2, 3, "Congratulations All prisoners are free Now", {}, true},
        ScenarioCase{"Level11", 11, 2, "", {1}, true}, ScenarioCase{"Level12", 12, 2, "", {1}, true},
        ScenarioCase{"Level13", 13, 2, "", {2, 3}, false}, ScenarioCase{"Level14", 14, 2, "", {1}, false},
        // Every other combination does nothing.
        ScenarioCase{"Level1Step2", 1, 2, "", {}, false}, ScenarioCase{"Level11Step3", 11, 3, "", {}, false},
        ScenarioCase{"Level5Step2", 5, 2, "", {}, false}),
    [](const ::testing::TestParamInfo<ScenarioCase>& item) { return std::string(item.param.name); });

}  // namespace
