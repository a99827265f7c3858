/*
 * Checks what a bullet's hit on one part of an animal brings about: lost hit points, coins, a
 * message, a dead body, a sound and a decay effect. Most cases build an animal with a single zone,
 * let one frame run so that the zone finds the animal's health, and then call OnHit with a
 * hand-made hit and a bullet that never flies. The last two fire the real rifle instead, to cover
 * the path from shot to tally. Coins add up in the preferences and kills in a static counter, so a
 * second hit within a case builds on the first.
 */
#include <memory>
#include <string>

#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelTally.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "rifle/HitSoundPlayer.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Brain.h"
#include "rifle/Hit_Head.h"
#include "rifle/Hit_Heart.h"
#include "rifle/Hit_Lungs.h"
#include "rifle/Hit_Normal.h"
#include "rifle/RifleWorld.h"
#include "rifle/camRAy.h"

using platform::GameObject;

namespace {
// The damage is what the bullet and the zone deal with their default values, since the table sets
// neither.
struct ZoneCase {
    std::string name;
    // Adds the zone under test to an object. A function is needed because each row has a different
    // component type.
    std::function<HitReceiver*(GameObject&)> add;
    int damage;
    int coins;
    const char* message;   // nullptr: no reward shown
    const char* deadBody;  // the template the killing zone code picks
};

// Lets the test framework print a failing row by name; without it the row would be dumped as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const ZoneCase& c) { return os << c.name; }

// Hides the concrete zone type behind the common HitReceiver pointer, so all rows fit one table.
template <class Zone>
std::function<HitReceiver*(GameObject&)> adder() {
    return [](GameObject& o) -> HitReceiver* { return o.addComponent<Zone>(); };
}
}  // namespace

class HitZoneTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        flow_ = &buildFlowController();
        // The order matters: animals receive these as their deadbody list, and the table's
        // expected names depend on the position a zone code selects.
        for (const char* name : {"Dead0", "Dead1", "Dead2"})
            templates_.push_back(engine().createTemplate(name));
        GameObject* b = engine().createObject("Bullet");
        b->transform().setPosition(glm::vec3(0.0f, 1.6f, 60.0f));
        bullet_ = b->addComponent<BulletFlight>();
        // Disabled so that it stays put while frames run; the cases only need it as the argument
        // to OnHit.
        bullet_->setEnabled(false);
        // The start of the shot, from which the hit distance is measured: the hit point at z 59.75
        // gives 59.75.
        bullet_->pointShoot = glm::vec3(0.0f, 1.6f, 0.0f);
    }

    // An animal whose only zone is the given one.
    HitReceiver* animalWithZone(const std::function<HitReceiver*(GameObject&)>& add, int hp,
                                bool withHealth = true) {
        GameObject* root = engine().createObject("Animal");
        root->transform().setPosition(glm::vec3(0.0f, 0.0f, 60.0f));
        if (withHealth) {
            // Points at the newest animal that has health, so after a second call the first animal
            // can no longer be reached through it.
            health_ = root->addComponent<DamageManager>();
            health_->hp = hp;
            for (GameObject* t : templates_) health_->deadbody.emplace_back(t);
        }
        GameObject* part = engine().createObject("Zone", root);
        part->transform().setLocalPosition(glm::vec3(0.0f, 1.6f, 0.0f));
        part->addComponent<platform::physics::BoxCollider>(glm::vec3(0.5f));
        HitReceiver* zone = add(*part);
        frames(1);  // start hooks: the zone finds the animal's health
        return zone;
    }
    // Describes a hit from the shooter's side: a point 0.25 in front of the zone's centre at z 60,
    // with the normal facing back along the shot.
    platform::physics::RaycastHit hitOn(HitReceiver& zone) const {
        platform::physics::RaycastHit hit;
        hit.point = glm::vec3(0.0f, 1.6f, 59.75f);
        hit.normal = glm::vec3(0.0f, 0.0f, -1.0f);
        hit.collider = zone.getComponent<platform::physics::Collider>();
        hit.object = &zone.gameObject();
        return hit;
    }
    static int coins() { return platform::Prefs::getInt("Coins"); }
    std::string hitMessage() const { return flow_->hitText->getComponent<platform::ui::Text>()->text(); }

    GamePlay_UI_Handler* flow_ = nullptr;
    BulletFlight* bullet_ = nullptr;
    DamageManager* health_ = nullptr;
    std::vector<GameObject*> templates_;
};

class ZoneTable : public HitZoneTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTable, DamageCoinsAndZoneCode) {
    const ZoneCase& c = GetParam();
    // Survives the hit: the damage is read off the hit points.
    HitReceiver* zone = animalWithZone(c.add, 100);
    zone->OnHit(hitOn(*zone), *bullet_);
    EXPECT_EQ(health_->hp, 100 - c.damage);
    EXPECT_EQ(coins(), c.coins);
    // A zone that deals no damage records no distance either, so the field stays at 0.
    EXPECT_FLOAT_EQ(health_->distancedamage, c.damage > 0 ? 59.75f : 0.0f);
    if (c.message) {
        EXPECT_EQ(hitMessage(), c.message);
    }
    // The Normal row ends here, as a zone without damage cannot kill.
    if (!c.deadBody) return;
    // A killing hit through the zone picks the dead body by the zone code.
    HitReceiver* second = animalWithZone(c.add, c.damage);
    second->OnHit(hitOn(*second), *bullet_);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_NE(engine().find(c.deadBody), nullptr);
}

// Brain, heart and lungs hurt as much as the head and leave the same body, but they pay no coins
// and show no message.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneTable,
                         ::testing::Values(ZoneCase{"Head", adder<Hit_Head>(), 30, 100, "HEAD SHOT", "Dead2"},
                                           ZoneCase{"Body", adder<Hit_Body>(), 10, 50, "BODY SHOT", "Dead0"},
                                           ZoneCase{"Brain", adder<Hit_Brain>(), 30, 0, nullptr, "Dead2"},
                                           ZoneCase{"Heart", adder<Hit_Heart>(), 30, 0, nullptr, "Dead2"},
                                           ZoneCase{"Lungs", adder<Hit_Lungs>(), 30, 0, nullptr, "Dead2"},
                                           ZoneCase{"Normal", adder<Hit_Normal>(), 0, 0, nullptr, nullptr}),
                         [](const auto& item) { return item.param.name; });

TEST_F(HitZoneTest, TheMultipliedDamageIsTruncatedTowardZero) {
    // 1.5 * 11 is 16.5 and gives 16, and 0.99 gives 0, so a weak hit can cost nothing. The hit
    // through the zone below agrees: 100 - 16 = 84.
    EXPECT_EQ(HitZone::damageFor(1.5f, 11), 16);
    EXPECT_EQ(HitZone::damageFor(3.0f, 10), 30);
    EXPECT_EQ(HitZone::damageFor(0.99f, 1), 0);
    HitReceiver* zone = animalWithZone(adder<Hit_Body>(), 100);
    // The factory returns the base receiver, and the multiplier lives in HitZone, hence the cast.
    static_cast<HitZone*>(zone)->DamageMult = 1.5f;
    bullet_->Damage = 11;
    zone->OnHit(hitOn(*zone), *bullet_);
    EXPECT_EQ(health_->hp, 84);
}

TEST_F(HitZoneTest, HitsOnADeadAnimalStillPayAndSoundButChangeNoHealth) {
    HitReceiver* zone = animalWithZone(adder<Hit_Head>(), 100);
    GameObject* decay = engine().createTemplate("Decay");
    zone->DecayFX = decay;
    // Set directly, so the animal counts as dead without a killing hit having run its own effects
    // first.
    health_->hp = 0;
    zone->OnHit(hitOn(*zone), *bullet_);
    EXPECT_EQ(health_->hp, 0);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(hitMessage(), "HEAD SHOT");
    EXPECT_NE(engine().find("SoundHit"), nullptr);
    GameObject* left = engine().find("Decay");
    ASSERT_NE(left, nullptr);
    // It faces along the shot, tipped down.
    EXPECT_NEAR(glm::distance(left->transform().forward(), glm::normalize(glm::vec3(0.0f, -0.2f, 1.0f))),
                0.0f, 1e-4f);
}

TEST_F(HitZoneTest, AZoneWithoutHealthStillRewardsAndSounds) {
    // Built without a DamageManager, so the zone finds no health and OnHit has to skip the damage
    // yet still pay.
    HitReceiver* zone = animalWithZone(adder<Hit_Body>(), 100, false);
    zone->OnHit(hitOn(*zone), *bullet_);
    EXPECT_EQ(coins(), 50);
    EXPECT_NE(engine().find("SoundHit"), nullptr);
}

TEST_F(HitZoneTest, AHitSoundInSlowMotionPlaysAtHalfPitchAndRisesWithTime) {
    HitReceiver* zone = animalWithZone(adder<Hit_Body>(), 100);
    zone->Sounds = {
        platform::audio::AudioClip::create("thud", 22050, std::vector<float>(std::size_t{22050} * 2, 0.1f))};
    // The pitch follows the time scale but does not drop below 0.5: a scale of 0.01 plays at 0.5,
    // and 0.8 plays at 0.8. It is updated as frames run, hence the frame before each check.
    platform::Time::setTimeScale(0.01f);
    zone->AddAudio(glm::vec3(1.0f, 2.0f, 3.0f));
    GameObject* sound = engine().find("SoundHit");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    frames(1);
    auto* source = sound->getComponent<platform::audio::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->pitch, 0.5f);
    platform::Time::setTimeScale(0.8f);
    frames(1);
    EXPECT_FLOAT_EQ(source->pitch, 0.8f);
    // Gone 3 s of game time later.
    platform::Time::setTimeScale(1.0f);
    // Four seconds at normal speed, comfortably past the sound's lifetime.
    frames(60 * 4);
    EXPECT_EQ(engine().find("SoundHit"), nullptr);
}

TEST_F(HitZoneTest, AShotThroughTheRigPaysTheHeadShotBeforeTheKill) {
    buildSingleRifleRig();
    // 30 hit points are just what a head hit takes, so the first zone the bullet meets kills.
    Animal deer = buildAnimal({0.0f, 0.0f, 80.0f}, 30);
    // A quarter of a second, longer than the 0.2 s the rifle waits before its first shot.
    frames(15);
    rig_.aimRay->setEnabled(false);  // a normal shot
    rig_.simpleAim->color = glm::vec4(1, 0, 0, 1);
    gun().Shoot();
    ASSERT_TRUE(stepUntil([] { return DamageManager::KilledAnimal == 1; }, 60));
    // Exactly one head reward: a body hit paid as well would make it 150.
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(hitMessage(), "HEAD SHOT");
    EXPECT_NEAR(deer.health->distancedamage, 80.0f - 1.2f - 0.3f, 0.05f);
}

// The outcome panels' tally: one shot, one hit, whatever zones the bullet
// passed through on its way (here the head and the body behind it).
TEST_F(RifleWorld, AShotThroughAnAnimalCountsOneShotAndOneHit) {
    buildSingleRifleRig();
    buildFlowController();
    // Enough hit points to outlast both the head and the body hit, so a kill does not cut the pass
    // short.
    const Animal animal = buildAnimal({0.0f, 0.0f, 60.0f}, 1000);
    frames(15);
    gun().Shoot();
    // The tally is read only once the bullet is gone, when no further zone can add to it. The
    // large frame limit leaves room for a flight in slow motion.
    ASSERT_TRUE(stepUntil([&] { return !gun().bullet; }, 20000));
    EXPECT_LT(animal.health->hp, 1000);
    EXPECT_EQ(LevelTally::shots, 1);
    EXPECT_EQ(LevelTally::hits, 1);
}
