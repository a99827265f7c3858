/*
 * Checks how the animal templates are put together, without running any frames. For each kind it
 * builds the kit animal, compares its settings with the kind's temperament, and follows ChangeAi
 * to the aggressive form it would turn into. That form comes in two builds: a hunter driven by
 * AnimalAI, and a biter driven by PrisonDogcontroller with a trigger on its head. A separate table
 * pins the temperaments of selected kinds.
 */
#include <string>

#include <gtest/gtest.h>

#include "AnimalTestSupport.h"
#include "hunt/DamageManager.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ai/GroundFollower.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CapsuleMover.h"
#include "scenes/animals/AnimalTemperament.h"
#include "scenes/animals/AnimalTemplates.h"
#include "support/EngineTest.h"
#include "wildlife/AnimalAIDamage.h"
#include "wildlife/AnimalAIHealth.h"
#include "wildlife/ChangeAi.h"
#include "wildlife/ChargerClaim.h"
#include "wildlife/CheckAIWorking.h"
#include "wildlife/Enemy.h"
#include "wildlife/PrisonDogcontroller.h"
#include "wildlife/damageGiver.h"

using platform::GameObject;

namespace {

class KitTemplate : public EngineTest, public ::testing::WithParamInterface<AnimalKind> {};

// The hunt's animal: the kit on a navigation agent, its clips, health and
// hit reporting, and for the kinds that attack the aggressive form that
// ChangeAi swaps in; no roaming behaviour and no capsule of its own.
TEST_P(KitTemplate, IsAKitAnimalWithTheFormItTurnsInto) {
    AnimalTemplates::KitOptions options;
    // This distance should reach the kit's ChangeAi but not the hunter form, so a value other than
    // zero is needed to tell the two apart.
    options.chargeDistance = 50.0f;
    GameObject* animal = AnimalTemplates::buildKit(engine(), GetParam(), options);
    EXPECT_EQ(animal->name(), animalKindName(GetParam()));
    EXPECT_EQ(animal->getComponent<Enemy>(), nullptr);
    EXPECT_EQ(animal->getComponent<platform::physics::CapsuleMover>(), nullptr);
    ASSERT_NE(animal->getComponent<platform::nav::NavAgent>(), nullptr);
    EXPECT_NE(animal->getComponent<platform::ai::GroundFollower>(), nullptr);
    EXPECT_NE(animal->getComponent<AnimalAIHealth>(), nullptr);
    EXPECT_NE(animal->getComponent<AnimalAIDamage>(), nullptr);
    EXPECT_NE(animal->getComponent<CheckAIWorking>(), nullptr);
    const auto* kit = animal->getComponent<platform::ai::AnimalAI>();
    ASSERT_NE(kit, nullptr);
    const AnimalTemperament& t = temperamentOf(GetParam());
    EXPECT_EQ(kit->settings.aggression, t.aggression);
    EXPECT_EQ(kit->settings.herd, animalKindName(GetParam()));
    // Health is held both in the kit's settings and in DamageManager, and the two must start out
    // equal.
    EXPECT_FLOAT_EQ(kit->settings.startingHealth,
                    static_cast<float>(animal->getComponent<DamageManager>()->hp));
    const auto* clips = animal->getComponent<platform::anim::ClipPlayer>();
    for (const char* clip : {"Idle", "Walk", "Run", "Alert", "Attack"})
        EXPECT_TRUE(clips->hasClip(clip)) << clip;

    const auto* swap = animal->getComponent<ChangeAi>();
    // A kind without an aggressive form must lack ChangeAi, and the builder must return null for
    // it. The return keeps the checks below to kinds that do have a form.
    if (t.form == AggressiveForm::None) {
        EXPECT_EQ(swap, nullptr);
        EXPECT_EQ(AnimalTemplates::buildAggressive(engine(), GetParam(), options), nullptr);
        return;
    }
    ASSERT_NE(swap, nullptr);
    // The follow distance is half of the charge distance set above: 50 gives 25.
    EXPECT_FLOAT_EQ(swap->max_followdistance, 25.0f);
    GameObject* angry = swap->AggrasiveModel.get();
    ASSERT_NE(angry, nullptr);
    // The form is a template outside the scene; it must not stand in the world beside the calm
    // animal.
    EXPECT_FALSE(angry->inScene());
    EXPECT_EQ(angry->name(), std::string(animalKindName(GetParam())) + " Aggressive");
    // Both forms list the same dead bodies, so a kill leaves the same body whether or not the
    // animal has turned.
    EXPECT_EQ(angry->getComponent<DamageManager>()->deadbody,
              animal->getComponent<DamageManager>()->deadbody);
    EXPECT_NE(findPart(*angry, "Head"), nullptr);
    if (t.form == AggressiveForm::Hunter) {
        const auto* hunter = angry->getComponent<platform::ai::AnimalAI>();
        ASSERT_NE(hunter, nullptr);
        // The hunter's aggression is a fixed 3, whatever the kind's own value is; Lion has 2, for
        // example.
        EXPECT_EQ(hunter->settings.aggression, 3);
        EXPECT_FLOAT_EQ(hunter->settings.attackDamage, t.attackDamage);
        EXPECT_EQ(hunter->settings.runAttack, t.runAttack);
        // The hunter does not take over the 50 from the options.
        EXPECT_FLOAT_EQ(hunter->settings.chargeDistance, 0.0f);
        EXPECT_EQ(angry->getComponent<PrisonDogcontroller>(), nullptr);
        return;
    }
    // A biter must not carry AnimalAI as well, or two controllers would steer one animal.
    EXPECT_EQ(angry->getComponent<platform::ai::AnimalAI>(), nullptr);
    const auto* dog = angry->getComponent<PrisonDogcontroller>();
    ASSERT_NE(dog, nullptr);
    EXPECT_NE(angry->getComponent<ChargerClaim>(), nullptr);
    EXPECT_FLOAT_EQ(dog->punchRate, t.attackInterval);
    EXPECT_NE(angry->getComponent<platform::anim::AnimatorController>(), nullptr);
    const platform::physics::CapsuleCollider* jaws = dog->enemycol.get();
    ASSERT_NE(jaws, nullptr);
    // A trigger reports overlaps without pushing bodies apart, so the bite can reach into the
    // player's collider.
    EXPECT_TRUE(jaws->isTrigger());
    EXPECT_FALSE(jaws->enabled()) << "armed only during an attack";
    const auto* bite = jaws->gameObject().getComponent<damageGiver>();
    ASSERT_NE(bite, nullptr);
    // Bite damage is 10 for every biter, while the interval between attacks comes from the
    // temperament.
    EXPECT_EQ(bite->DamageHealth, 10);
    GameObject* skull = findPart(*angry, "Skull");
    ASSERT_NE(skull, nullptr);
    // As a child of the skull the trigger moves with the animated head, so the bite lands where
    // the head is.
    EXPECT_EQ(jaws->transform().parent(), &skull->transform()) << "the bite rides the head";
}

INSTANTIATE_TEST_SUITE_P(Animals, KitTemplate, ::testing::ValuesIn(kAllAnimalKinds), kindTestName);

// Which kinds turn on the player, and how: the bold ones charge when
// provoked; hippos and rhinos only bite once the player is near.
TEST(AnimalTemperaments, TheKindsThatAttackAndHow) {
    struct Row {
        AnimalKind kind;
        int aggression;
        AggressiveForm form;
    };
    // Aggression and form are separate settings: Rhinoceros has aggression 0 and still has a biter
    // form, while Deer has 0 and no form. Both have to be checked for each kind.
    const Row rows[] = {
        {AnimalKind::Tyrannosaur, 2, AggressiveForm::Hunter},
        {AnimalKind::Lion, 2, AggressiveForm::Hunter},
        {AnimalKind::Bear, 2, AggressiveForm::Biter},
        {AnimalKind::Rhinoceros, 0, AggressiveForm::Biter},
        {AnimalKind::Hippopotamus, 0, AggressiveForm::Biter},
        {AnimalKind::Deer, 0, AggressiveForm::None},
        {AnimalKind::Fox, 0, AggressiveForm::None},
        {AnimalKind::Triceratops, 0, AggressiveForm::None},
    };
    for (const Row& r : rows) {
        // Adds the kind's name to failures inside this pass, since the rows share the same two
        // checks.
        SCOPED_TRACE(std::string(animalKindName(r.kind)));
        EXPECT_EQ(temperamentOf(r.kind).aggression, r.aggression);
        EXPECT_EQ(temperamentOf(r.kind).form, r.form);
    }
}

}  // namespace
