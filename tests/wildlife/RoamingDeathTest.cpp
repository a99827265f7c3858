/*
 * Checks the small components that finish off a dead or broken animal: timed removal of the body,
 * its death clip and cry, removal of an animal that lacks the AI kit, and reading the kit's health
 * through a companion. Each test builds bare objects, runs one frame so that the components start,
 * then steps on to the moment of interest. Several put a body without the needed part beside a
 * complete one, because these components must cope with its absence. ObjectRef is used wherever an
 * object may be gone.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ai/AnimalAI.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"
#include "wildlife/AnimalAIHealth.h"
#include "wildlife/AnimaldieSound.h"
#include "wildlife/CheckAIWorking.h"
#include "wildlife/DestroyObject.h"
#include "wildlife/dinoDie.h"

using platform::GameObject;
using platform::ObjectRef;
using platform::anim::AnimationClip;
using platform::anim::ClipPlayer;
using platform::anim::WrapMode;

namespace {

// The clip moves nothing, since its pose function is empty; only its 2 s length and its clamping
// matter. ClampForever keeps it playing on its last pose instead of stopping.
ClipPlayer* addClipPlayer(GameObject& o, const char* clip, bool autoPlay) {
    auto* clips = o.addComponent<ClipPlayer>();
    clips->addClip(
        AnimationClip(clip, 2.0f, WrapMode::ClampForever, [](float, platform::anim::ClipPose&) {}));
    clips->setPlayAutomatically(autoPlay);
    return clips;
}

class RoamingDeathTest : public EngineTest {};

class DeadBodyRemoval : public RoamingDeathTest, public ::testing::WithParamInterface<bool> {};

// The lifetime must not depend on the animation, so the same times are asked of a body with a clip
// player and one without.
TEST_P(DeadBodyRemoval, GoesFiveSecondsAfterItIsPlacedWithOrWithoutAClipPlayer) {
    const bool withClips = GetParam();
    GameObject* body = engine().createObject("Deer Dead");
    ClipPlayer* clips = withClips ? addClipPlayer(*body, "deer_died", true) : nullptr;
    body->addComponent<DestroyObject>()->animationSpeed = 0.7f;
    const ObjectRef ref(body);
    frames(1);
    if (clips) {
        EXPECT_FLOAT_EQ(clips->speed("deer_died"), 0.7f);
        EXPECT_TRUE(clips->isPlaying("deer_died"));
    }
    const double placed = platform::Time::time();
    // Still there at 4.95 s, then gone within ten more frames. The final tolerance of 0.02 s is
    // little more than one frame of 1/60 s.
    ASSERT_TRUE(runUntil([&] { return platform::Time::time() - placed >= 4.95; }));
    EXPECT_TRUE(ref.alive());
    ASSERT_TRUE(runUntil([&] { return !ref.alive(); }, 10));
    EXPECT_NEAR(platform::Time::time() - placed, DestroyObject::kLifetime, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Roaming, DeadBodyRemoval, ::testing::Bool(), [](const auto& item) {
    return item.param ? "WithClipPlayer" : "WithoutClipPlayer";
});

TEST_F(RoamingDeathTest, DinoDieHoldsItsDeathClipAtHalfSpeed) {
    GameObject* body = engine().createObject("Rex Dead");
    // Automatic play is off, so if the clip is playing it was dinoDie that started it.
    ClipPlayer* clips = addClipPlayer(*body, "Death", false);
    body->addComponent<dinoDie>();
    // A body without a clip player lies as placed.
    engine().createObject("Bare Dead")->addComponent<dinoDie>();
    frames(1);
    EXPECT_TRUE(clips->isPlaying("Death"));
    EXPECT_FLOAT_EQ(clips->speed("Death"), 0.5f);
    frames(240);  // 4 s: a 2 s clip at half speed just ends, and holds
    EXPECT_TRUE(clips->isPlaying("Death"));
    EXPECT_NEAR(clips->normalisedTime("Death"), 1.0, 1e-6);
}

TEST_F(RoamingDeathTest, TheDeathCryPlaysOnceOnTheBodysSoundSource) {
    const auto cry = platform::audio::SoundBank::shared().clip("death");
    ASSERT_TRUE(cry);
    GameObject* body = engine().createObject("Deer Dead");
    auto* source = body->addComponent<platform::audio::AudioSource>();
    body->addComponent<AnimaldieSound>()->deadSound = cry;
    // Without a source or without a clip nothing plays, and nothing fails.
    engine().createObject("Mute Dead")->addComponent<AnimaldieSound>()->deadSound = cry;
    // The opposite gap to the mute body: a source but no clip.
    GameObject* silent = engine().createObject("Silent Dead");
    auto* silentSource = silent->addComponent<platform::audio::AudioSource>();
    silent->addComponent<AnimaldieSound>();
    frames(1);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_FALSE(silentSource->isPlaying());
    const auto voices = source->voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, cry);
    EXPECT_FALSE(voices[0].loop);
    // The limit is the cry's length in frames at 60 a second, plus five to spare.
    ASSERT_TRUE(runUntil([&] { return !source->isPlaying(); }, static_cast<int>(cry->length() * 60.0f) + 5));
    // A further second of silence shows that the cry is not started again.
    frames(60);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(RoamingDeathTest, CheckAIWorkingRemovesAnAnimalWithoutTheKitInItsFirstFrame) {
    GameObject* stray = engine().createObject("Stray");
    stray->addComponent<CheckAIWorking>();
    GameObject* kept = engine().createObject("Kept");
    auto* brain = kept->addComponent<platform::ai::AnimalAI>();
    kept->addComponent<CheckAIWorking>();
    const ObjectRef strayRef(stray), keptRef(kept);
    frames(1);
    EXPECT_FALSE(strayRef.alive());
    frames(30);
    ASSERT_TRUE(keptRef.alive());

    // Losing the kit's component later removes the animal the frame after.
    engine().destroy(brain);
    // The animal survives this frame because the component is removed only at its end; the check
    // in the next frame is the first to miss it. After that brain is a dangling pointer.
    frames(1);
    EXPECT_TRUE(keptRef.alive());
    frames(1);
    EXPECT_FALSE(keptRef.alive());
}

TEST_F(RoamingDeathTest, TheKitsHealthIsReadThroughItsCompanion) {
    GameObject* animal = engine().createObject("Boar");
    auto* kit = animal->addComponent<platform::ai::AnimalAI>();
    kit->settings.startingHealth = 80.0f;
    animal->addComponent<AnimalAIHealth>();
    // Only AnimalAIHealth was added, so it must answer to a lookup by AnimalKitHealth. That lets a
    // reader ask for health without naming the kit.
    const auto* health = animal->getComponent<AnimalKitHealth>();
    ASSERT_NE(health, nullptr);
    frames(1);
    EXPECT_FLOAT_EQ(health->kitStartingHealth(), 80.0f);
    EXPECT_FLOAT_EQ(health->kitCurrentHealth(), 80.0f);
    kit->takeDamage(30.0f, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(health->kitCurrentHealth(), 50.0f);

    // Without a kit on the object both readings are zero instead of failing, even before a frame
    // has run.
    const auto* orphan = engine().createObject("Stray")->addComponent<AnimalAIHealth>();
    EXPECT_FLOAT_EQ(orphan->kitStartingHealth(), 0.0f);
    EXPECT_FLOAT_EQ(orphan->kitCurrentHealth(), 0.0f);
}

}  // namespace
