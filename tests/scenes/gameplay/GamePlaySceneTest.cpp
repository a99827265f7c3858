/*
 * Loads real hunt levels and compares what appears with the tables that define them, then lets the
 * world run to check its behaviour. LevelTable and LevelBriefing supply the expected values, so
 * the level test follows edits to those tables. The tests that need a running level call
 * OnObjectiveOk first, which dismisses the briefing. Handlers are reached through static
 * instances, so they must be fetched again after each load.
 */
#include <set>
#include <string>

#include "HuntSceneTest.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelBriefing.h"
#include "hunt/LevelsContoller.h"
#include "platform/core/StaticState.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "scenes/LevelTable.h"
#include "wildlife/DamageCharacter.h"
#include "wildlife/Enemy.h"

using platform::GameObject;

namespace {

// Plays no frames of its own beyond loading; it reads the level's setup, animals and briefing
// straight after the load.
TEST_F(HuntSceneTest, EveryLevelBuildsSpawnsItsAnimalsAndShowsItsBriefing) {
    for (int level = 0; level < LevelTable::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (level > 0) {  // a fresh world per level, as a scene reload gives
            // The old engine goes first, while the statics its objects may use still exist; then
            // the statics are cleared, and only then is a new engine made and installed. Level 0
            // uses the world that the fixture already made.
            engine_.reset();
            platform::StaticState::resetAll();
            engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{});
            install(true);
        }
        loadLevel(level);
        const LevelsContoller* setup = LevelsContoller::instance.get();
        ASSERT_NE(setup, nullptr);
        const LevelRow& row = LevelTable::row(level);
        ASSERT_EQ(static_cast<int>(setup->Animals.size()), row.targetCount);
        // Levels 13 and 14 take their animal from levels 0 and 1, so the table must give the same
        // kind in both rows.
        const int templateLevel = level == 13 ? 0 : (level == 14 ? 1 : level);
        const std::string kind(animalKindName(LevelTable::row(templateLevel).kind));
        EXPECT_EQ(kind, std::string(animalKindName(row.kind)));
        for (const platform::ObjectRef& animal : setup->Animals) {
            ASSERT_TRUE(animal);
            EXPECT_EQ(animal->name(), kind);
            EXPECT_TRUE(animal->activeInHierarchy());
            EXPECT_NE(animal->getComponent<DamageManager>(), nullptr);
        }
        const GamePlay_UI_Handler* flow = GamePlay_UI_Handler::instance.get();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->killTarget(), row.kills);
        EXPECT_NE(engine().find("ObjectivePanel"), nullptr);
        EXPECT_EQ(flow->Animalname->text(), LevelBriefing::row(level).headline);
        EXPECT_EQ(flow->ObjectiveText->text(), LevelBriefing::objectiveLine(level, row.kills, row.timeLimit));
    }
}

// Follows the first animal for 1800 frames, checking the map bounds on each one and the ground
// once per 60.
TEST_F(HuntSceneTest, AnimalsWanderWithinTheMapAndStayOnTheGround) {
    loadLevel(1);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    const LevelsContoller* setup = LevelsContoller::instance.get();
    ASSERT_FALSE(setup->Animals.empty());
    GameObject* deer = setup->Animals.front().get();
    const glm::vec3 start = deer->transform().position();
    float travelled = 0.0f;
    glm::vec3 last = start;
    for (int i = 0; i < 1800; ++i) {  // 30 s
        frames(1);
        const glm::vec3 p = deer->transform().position();
        // Adds up the path frame by frame, so an animal that circles back to its start still
        // counts as having moved.
        travelled += glm::distance(p, last);
        last = p;
        ASSERT_LT(std::abs(p.x), 256.0f);
        ASSERT_LT(std::abs(p.z), 256.0f);
        if (i % 60 == 0) {
            // The terrain below, past the animal's own hit zones.
            bool overGround = false;
            // The ray starts 50 above the animal and is 200 long, so it reaches 150 below it. All
            // hits are searched because the animal's own colliders may come before the terrain.
            for (const auto& hit :
                 platform::physics::Physics::raycastAll(p + glm::vec3(0, 50, 0), {0, -1, 0}, 200.0f)) {
                if (hit.object && hit.object->name() == "Terrain") {
                    overGround = true;
                    EXPECT_NEAR(p.y, hit.point.y, 0.6f) << "feet on the terrain at frame " << i;
                }
            }
            ASSERT_TRUE(overGround) << "over the map at frame " << i;
        }
    }
    EXPECT_GT(travelled, 5.0f) << "the animal moved";
}

}  // namespace

namespace {

// The first hit of 10 leaves the bar at 0.9, so full health is 100. The second, 95, is more than
// the 90 left and must bring up the failed panel.
TEST_F(HuntSceneTest, ThePlayerHasHealthWithABarAndDyingFailsTheLevel) {
    loadLevel(0);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    GameObject* player = engine().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* health = player->getComponent<DamageCharacter>();
    ASSERT_NE(health, nullptr);
    ASSERT_TRUE(health->HealthBar);
    health->ApplyDamage(10.0f);
    frames(1);
    EXPECT_FLOAT_EQ(health->HealthBar->fillAmount(), 0.9f);
    EXPECT_FALSE(engine().find("FailedPanel"));
    health->ApplyDamage(95.0f);
    frames(2);
    EXPECT_TRUE(engine().find("FailedPanel")) << "the player's death fails the level";
}

// Sets drop repeated values, so their sizes count distinct damages and rates: six rifles need at
// least four different damages and two rates.
TEST_F(HuntSceneTest, TheSixRiflesCarryTheirOwnValues) {
    loadLevel(0);
    GameObject* handler = engine().find("GunHanddle");
    ASSERT_NE(handler, nullptr);
    const std::vector<Gun*> all = handler->getComponentsInChildren<Gun>(true);
    ASSERT_EQ(all.size(), 6u);
    std::set<int> damages;
    std::set<float> rates;
    int semiAuto = 0;
    for (Gun* gun : all) {
        ASSERT_TRUE(gun->Bullets);
        damages.insert(gun->Bullets->getComponent<BulletFlight>()->Damage);
        rates.insert(gun->FireRate);
        semiAuto += gun->SemiAuto ? 1 : 0;
        EXPECT_GE(gun->ZoomFOVLists.size(), 3u);
    }
    EXPECT_GE(damages.size(), 4u);
    EXPECT_GE(rates.size(), 2u);
    EXPECT_GE(semiAuto, 1);
    // Together with the check above, this demands a mix: one to five of the six rifles are
    // semi-automatic.
    EXPECT_LT(semiAuto, 6);
}

}  // namespace
