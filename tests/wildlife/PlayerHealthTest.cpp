/*
 * Checks how characters lose health, what their bar and sounds show, and what death sets off: a
 * failed level for the player, a reported kill for an enemy, a corpse in place of the body. The
 * fixture builds a character whose bar starts hidden, and tests then call the damage methods
 * directly, mostly without stepping frames, so effects must show as soon as a call returns. One
 * frame is run after building, before the first hit. The last test does the same for the bar that
 * follows an AI kit's health.
 */
#include <memory>
#include <vector>

#include "../hunt/HuntScene.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/ObjectiveHandler.h"
#include "platform/ai/AnimalAI.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "wildlife/AnimalAIHealth.h"
#include "wildlife/Change_Health_Bar.h"
#include "wildlife/DamageCharacter.h"

using platform::GameObject;
using platform::audio::AudioClip;
using platform::audio::AudioSource;
using platform::ui::Image;

namespace {

class PlayerHealthTest : public HuntTest {
protected:
    // A character named name with tag, a bar inside a shown container, a
    // sound source and one-second hit and death clips.
    DamageCharacter* character(const std::string& name, const std::string& tag) {
        // The bar sits in a container of its own because damage shows and hides the container, not
        // the bar. It is switched off last, so a test can see a hit bring it up.
        GameObject* o = engine().createObject(name);
        o->setTag(tag);
        GameObject* container = engine().createObject(name + "Bar", o);
        auto* health = o->addComponent<DamageCharacter>();
        health->HealthBar = engine().createObject("Fill", container)->addComponent<Image>();
        health->audioSource = o->addComponent<AudioSource>();
        // 8000 samples at 8000 a second make one second of silence. No frame passes between the
        // hits, so no voice ends and the number of voices counts the sounds started.
        health->hitsound = AudioClip::create("hit", 8000, std::vector<float>(8000, 0.0f));
        health->deadSound = AudioClip::create("dead", 8000, std::vector<float>(8000, 0.0f));
        container->setActive(false);
        return health;
    }
    // Needs HealthBar set and parented, as character() leaves it.
    GameObject* container(DamageCharacter* c) { return &c->HealthBar->transform().parent()->gameObject(); }
    std::size_t sounding(DamageCharacter* c) { return c->audioSource->voices().size(); }
};

// Ten contacts of 10: the bar steps down by tenths, the tenth contact kills
// (health exactly 0) and fails the level once over a paused game.
TEST_F(PlayerHealthTest, TenContactsOfTenKillThePlayerOnce) {
    startHunt(4);
    DamageCharacter* player = character("FPSPlayer", "Player");
    frames(1);
    EXPECT_EQ(player->currentHealth, 100.0f);
    EXPECT_EQ(player->HealthBar->fillAmount(), 1.0f);

    for (int contact = 1; contact <= 9; ++contact) {
        player->ApplyDamage(10.0f);
        // For example, the third contact leaves 70 of 100, a fill of 0.7.
        EXPECT_FLOAT_EQ(player->HealthBar->fillAmount(), static_cast<float>(10 - contact) / 10.0f) << contact;
        EXPECT_TRUE(container(player)->activeSelf());
        EXPECT_EQ(sounding(player), static_cast<std::size_t>(contact));
    }
    EXPECT_FALSE(ui().failedPanel->activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);

    player->ApplyDamage(10.0f);
    // Exact equality is fair here: 100 and the steps of 10 are whole numbers that a float holds
    // without rounding.
    EXPECT_EQ(player->currentHealth, 0.0f);
    EXPECT_TRUE(player->PlayerDied);
    EXPECT_FALSE(container(player)->activeSelf());
    EXPECT_TRUE(ui().failedPanel->activeSelf());
    EXPECT_EQ(adRequests(), 1);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_EQ(sounding(player), 11u);  // ten hits and the death

    // Later hits keep lowering the health and the bar, with no second failure.
    ui().failedPanel->setActive(false);
    // The panel was just hidden by hand, so a second failure would show it again and be noticed.
    player->ApplyDamage(10.0f);
    player->ApplyDamage(25.0f);
    // 0 - 10 - 25 = -35: health is not held at zero, but the fill is.
    EXPECT_EQ(player->currentHealth, -35.0f);
    EXPECT_EQ(player->HealthBar->fillAmount(), 0.0f);
    EXPECT_FALSE(ui().failedPanel->activeSelf());
    EXPECT_EQ(adRequests(), 1);
}

// A creature has no died flag: every deadly hit reports another kill.
TEST_F(PlayerHealthTest, EnemyCreatureReportsEachDeathToTheTracker) {
    startHunt(4);
    GameObject* tracker = engine().createObject("Tracker");
    auto* objectives = tracker->addComponent<ObjectiveHandler>();
    DamageCharacter* creature = character("Wolf", "Enemy");
    frames(1);
    // 150 from 100 leaves -50, so each later hit of 5 lands on a creature that is already dead and
    // is a deadly hit again.
    creature->ApplyDamage(150.0f);
    creature->ApplyDamage(5.0f);
    EXPECT_EQ(objectives->KilledEnem, 0);  // no mission, so the tracker counts nothing

    // Index 4 matches the hunt started with 4, so five entries are the fewest that reach it. With
    // a Kill objective in place, the next two hits count, while the two before stay uncounted.
    objectives->AllObjectives.resize(5);
    objectives->AllObjectives[4].All.resize(1);
    objectives->AllObjectives[4].All[0].type = ObjectiveTypes::Kill;
    creature->ApplyDamage(5.0f);
    creature->ApplyDamage(5.0f);
    EXPECT_EQ(objectives->KilledEnem, 2);
    EXPECT_FALSE(creature->PlayerDied);
    EXPECT_FALSE(ui().failedPanel->activeSelf());
    // Creatures play no hit sound through ApplyDamage, only the death sound.
    EXPECT_EQ(sounding(creature), 4u);
}

// Without a tracker in the scene ObjectiveHandler::instance is null, and a kill must get past that
// and still hide the bar.
TEST_F(PlayerHealthTest, EnemyWithoutATrackerDiesQuietly) {
    startHunt(4);
    DamageCharacter* creature = character("Wolf", "Enemy");
    frames(1);
    creature->ApplyDamage(150.0f);
    EXPECT_EQ(ObjectiveHandler::instance.get(), nullptr);
    EXPECT_FALSE(container(creature)->activeSelf());
}

TEST_F(PlayerHealthTest, DeathObjectTakesTheCharactersPlace) {
    startHunt(4);
    GameObject* corpse = engine().createTemplate("WolfCorpse");
    DamageCharacter* creature = character("Wolf", "Enemy");
    creature->DeathObject = corpse->ref();
    creature->transform().setPosition({4, 0, 9});
    const platform::ObjectRef ref = creature->gameObject().ref();
    frames(1);
    creature->ApplyDamage(100.0f);
    // Looked up with no frame in between, so the corpse must be placed inside ApplyDamage itself,
    // while the creature still exists to give its position.
    GameObject* placed = engine().find("WolfCorpse");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), glm::vec3(4, 0, 9));
    EXPECT_TRUE(ref);  // removed at the end of the frame
    frames(1);
    EXPECT_FALSE(ref);
}

// One name holds both words, so a single object meets both name checks. The deer has the same Hit
// trigger, which shows that the name decides and not the animator.
TEST_F(PlayerHealthTest, DamageReactsToLionAndTigerNames) {
    startHunt(4);
    DamageCharacter* both = character("LionTiger", "Untagged");
    auto* animator = both->gameObject().addComponent<platform::anim::AnimatorController>();
    animator->addTrigger("Hit");
    DamageCharacter* plain = character("Deer", "Untagged");
    plain->gameObject().addComponent<platform::anim::AnimatorController>()->addTrigger("Hit");
    frames(1);

    both->Damage(30.0f);
    plain->Damage(30.0f);
    EXPECT_TRUE(animator->isTriggerSet("Hit"));
    EXPECT_FALSE(plain->getComponent<platform::anim::AnimatorController>()->isTriggerSet("Hit"));
    EXPECT_EQ(platform::Log::count("its tiger man"), 1u);
    EXPECT_EQ(both->currentHealth, 70.0f);
    EXPECT_FLOAT_EQ(both->HealthBar->fillAmount(), 0.7f);
    EXPECT_TRUE(container(both)->activeSelf());
    // Damage plays the hit sound whatever the tag.
    EXPECT_EQ(sounding(plain), 1u);
}

// Calling Fail directly shows the panel and requests one ad, but leaves PlayerDied unset, since
// only damage sets it here.
TEST_F(PlayerHealthTest, FailReportsAFailedLevel) {
    startHunt(4);
    DamageCharacter* player = character("FPSPlayer", "Player");
    frames(1);
    player->Fail();
    EXPECT_TRUE(ui().failedPanel->activeSelf());
    EXPECT_EQ(adRequests(), 1);
    EXPECT_FALSE(player->PlayerDied);
}

// The AI kit's bar follows the kit's health and hides once empty.
TEST_F(PlayerHealthTest, KitHealthBarMirrorsTheKitsHealth) {
    GameObject* animal = engine().createObject("Rhino");
    auto* kit = animal->addComponent<platform::ai::AnimalAI>();
    // Set before the first frame, by the end of which the bar has taken it as TotalHealth.
    kit->settings.startingHealth = 200.0f;
    animal->addComponent<AnimalAIHealth>();
    GameObject* container = engine().createObject("RhinoBar", animal);
    auto* bar = animal->addComponent<Change_Health_Bar>();
    bar->Healthbar = engine().createObject("Fill", container)->addComponent<Image>();
    container->setActive(false);
    frames(1);
    EXPECT_EQ(bar->TotalHealth, 200.0f);
    EXPECT_EQ(bar->currentHelth, 200.0f);

    kit->setCurrentHealth(50.0f);
    // The bar is refreshed by this call, not by setCurrentHealth: 50 of 200 gives a fill of 0.25
    // and shows the container.
    bar->ChangeHealthBar();
    EXPECT_EQ(bar->currentHelth, 50.0f);
    EXPECT_FLOAT_EQ(bar->Healthbar->fillAmount(), 0.25f);
    EXPECT_TRUE(container->activeSelf());

    // Below zero on purpose: the fill must stop at 0 instead of going to -0.1.
    kit->setCurrentHealth(-20.0f);
    bar->ChangeHealthBar();
    EXPECT_EQ(bar->Healthbar->fillAmount(), 0.0f);
    EXPECT_FALSE(container->activeSelf());
}

}  // namespace
