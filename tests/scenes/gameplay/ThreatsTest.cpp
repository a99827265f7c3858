#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HuntSceneTest.h"
#include "analytics/GameAnalyticsManager.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalRoster.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "wildlife/ChangeAi.h"
#include "wildlife/DamageCharacter.h"

using platform::GameObject;
using platform::ai::AnimalAI;
using platform::ai::AnimalState;

namespace {

// Kept log lines that begin with text.
std::size_t linesStarting(const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : platform::Log::lines()) n += line.rfind(text, 0) == 0 ? 1u : 0u;
    return n;
}

// The real hunt scene of a level, the briefing confirmed.
class Threats : public HuntSceneTest {
protected:
    void start(int level) {
        loadLevel(level);
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        player = engine().findWithTag("Player");
        ASSERT_NE(player, nullptr);
        health = player->getComponent<DamageCharacter>();
        ASSERT_NE(health, nullptr);
    }
    glm::vec3 eye() { return engine().find("FPSCamera")->transform().position(); }
    std::vector<AnimalAI*> kit() { return engine().findObjectsOfType<AnimalAI>(); }
    // A real bullet from the eye at point: heard where fired, seen where it strikes.
    void fireAt(const glm::vec3& point) {
        const Gun* gun = Gun::instance.get();
        ASSERT_NE(gun, nullptr);
        const glm::vec3 from = eye();
        GameObject* bullet = engine().instantiate(*gun->Bullets.get(), nullptr, &from);
        BulletFlight::faceAlong(bullet->transform(), point - from);
        bullet->getComponent<BulletFlight>()->setEnabled(true);
    }

    GameObject* player = nullptr;
    DamageCharacter* health = nullptr;
};

// A shot at a tyrannosaur: the level's Rex turns, one charges up the rise,
// turns into its hunting form within 25 of the player and bites: the health
// bar drops with the blood overlay, and the player's death fails the level
// once, over a paused game.
TEST_F(Threats, AChargerReachesThePlayerAndItsBitesFailTheLevelOnce) {
    // The level's events log one line each (the failure once).
    engine().createObject("GameAnalyticsManager")->addComponent<GameAnalyticsManager>();
    start(11);
    platform::ai::AnimalRoster::of(engine()).shotFired(eye());
    bool charged = false, swapped = false;
    ASSERT_TRUE(runUntil(
        [&] {
            for (AnimalAI* a : kit()) {
                charged |= a->state() == AnimalState::Chase;
                swapped |= a->gameObject().name() == "Tyrannosaur Aggressive";
            }
            return health->currentHealth < 100.0f;
        },
        60 * 90));
    EXPECT_TRUE(charged);
    EXPECT_TRUE(swapped);
    EXPECT_LT(health->HealthBar->fillAmount(), 1.0f);
    EXPECT_TRUE(engine().find("HealthBarFrame")) << "the bar is shown once hurt";
    EXPECT_TRUE(engine().find("BloodImage")) << "the bite shows the blood overlay";
    // The swapped-in form took the passive one's place in the level's list.
    const auto& animals = LevelsContoller::instance->Animals;
    EXPECT_TRUE(std::any_of(animals.begin(), animals.end(), [](const platform::ObjectRef& a) {
        return a.get() && a.get()->name() == "Tyrannosaur Aggressive";
    }));

    ASSERT_TRUE(runUntil([&] { return engine().find("FailedPanel") != nullptr; }, 60 * 60));
    EXPECT_TRUE(health->PlayerDied);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_EQ(linesStarting("Level 11 failed"), 1u) << "Level_Failed ran once";
    frames(120);
    EXPECT_EQ(linesStarting("Level 11 failed"), 1u);
}

// A bear provoked from afar charges, becomes its biting form within reach of
// ChangeAi and bites through its jaws' damageGiver: 10 a contact.
TEST_F(Threats, ABearsBitesTakeTenAContact) {
    start(5);
    platform::ai::AnimalRoster::of(engine()).shotFired(eye());
    ASSERT_TRUE(runUntil([&] { return health->currentHealth < 100.0f; }, 60 * 120));
    EXPECT_FLOAT_EQ(health->currentHealth, 90.0f);
    EXPECT_TRUE(engine().find("BloodImage"));
    ASSERT_TRUE(runUntil([&] { return health->currentHealth < 90.0f; }, 60 * 5));
    EXPECT_FLOAT_EQ(health->currentHealth, 80.0f);
}

// Killing the charger on its way counts as any kill.
TEST_F(Threats, AChargerKilledOnItsWayIsAKill) {
    start(30);
    platform::ai::AnimalRoster::of(engine()).shotFired(eye());
    AnimalAI* charger = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            for (AnimalAI* a : kit()) {
                if (a->state() == AnimalState::Chase) charger = a;
            }
            return charger != nullptr;
        },
        60 * 20));
    frames(60);
    ASSERT_EQ(charger->state(), AnimalState::Chase);
    DamageManager* body = charger->getComponent<DamageManager>();
    body->ApplyDamage(1000, glm::vec3(0.0f), 50.0f, 1);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    frames(2);
    EXPECT_EQ(GamePlay_UI_Handler::instance->HuntedAnimal->text(), "1/10");
    EXPECT_FLOAT_EQ(health->currentHealth, 100.0f);
}

// A shot landing by a herd of deer sends the herd off together, aside from
// the shot's line, never beyond the vantage point's range; calm again they
// come back around the spawn points they left, in range of the rifle.
TEST_F(Threats, AShotNearAHerdSendsItOffAndItComesBackInRange) {
    start(7);
    frames(30);
    // Two deer grazing near one another: the shot lands beside one, on the
    // side away from the other.
    AnimalAI* closer = nullptr;
    AnimalAI* mate = nullptr;
    for (AnimalAI* a : kit()) {
        for (AnimalAI* b : kit()) {
            const float d = glm::distance(a->transform().position(), b->transform().position());
            if (a != b && d < 25.0f &&
                (!closer || glm::distance(a->transform().position(), eye()) <
                                glm::distance(closer->transform().position(), eye()))) {
                closer = a;
                mate = b;
            }
        }
    }
    ASSERT_NE(closer, nullptr);
    const glm::vec3 apart = glm::normalize(closer->transform().position() - mate->transform().position());
    const glm::vec3 struck = closer->transform().position() + glm::vec3(apart.x, 0.0f, apart.z) * 3.0f;
    fireAt(struck + glm::vec3(0.0f, 0.2f, 0.0f));
    std::vector<AnimalAI*> herd;
    ASSERT_TRUE(runUntil(
        [&] {
            herd.clear();
            for (AnimalAI* a : kit()) {
                if (a->state() == AnimalState::Flee) herd.push_back(a);
            }
            return !herd.empty();
        },
        60));
    EXPECT_NE(std::find(herd.begin(), herd.end(), closer), herd.end());
    EXPECT_NE(std::find(herd.begin(), herd.end(), mate), herd.end()) << "the herd goes together";
    const float range = herd.front()->settings.rangeRadius;
    EXPECT_GT(range, 200.0f);
    const glm::vec3 centre = herd.front()->settings.rangeCentre;
    std::vector<glm::vec3> from;
    for (AnimalAI* a : herd) from.push_back(a->transform().position());
    // Off to the side of the shot's line, across the ground.
    const glm::vec2 shooter(eye().x, eye().z), line = glm::normalize(glm::vec2(struck.x, struck.z) - shooter);
    const auto offLine = [&](const glm::vec3& p) {
        const glm::vec2 d = glm::vec2(p.x, p.z) - shooter;
        return std::abs(d.x * line.y - d.y * line.x);
    };
    frames(120);
    for (std::size_t i = 0; i < herd.size(); ++i) {
        EXPECT_GT(offLine(herd[i]->transform().position()), offLine(from[i]) + 3.0f) << "away from the shot";
    }
    const auto flat = [](const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    };
    ASSERT_TRUE(runUntil(
        [&] {
            for (AnimalAI* a : herd) {
                EXPECT_LE(flat(a->transform().position(), centre), range + 2.0f);
                if (a->state() == AnimalState::Flee ||
                    flat(a->transform().position(), a->home()) > a->settings.wanderRadius + 3.0f) {
                    return false;
                }
            }
            return true;
        },
        60 * 90));
    for (AnimalAI* a : herd) EXPECT_LT(flat(a->transform().position(), eye()), 250.0f);
}

}  // namespace
