/*
 * Checks when audio sources count as playing and how many voices sound, using an engine with no
 * audio device. The tests start sources, run frames of 1/60 s and then read isPlaying() on the
 * source and soundingVoices() on the audio system. The two can differ: a paused listener silences
 * the voices while the source still plays. Listener volume and pause are static, shared by the
 * whole process.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"

using platform::audio::AudioClip;
using platform::audio::AudioListener;
using platform::audio::AudioSource;
using platform::audio::AudioSystem;

namespace {

// At 1000 samples a second, one sample is a millisecond: 0.5 s gives 500 samples of constant
// level.
std::shared_ptr<AudioClip> clipOf(float seconds) {
    return AudioClip::create("tone", 1000,
                             std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.25f));
}

class AudioSourceTest : public EngineTest {
protected:
    AudioSource* source(float clipSeconds) {
        auto* s = engine().createObject("Speaker")->addComponent<AudioSource>(clipOf(clipSeconds));
        return s;
    }
    // Game seconds from play() until isPlaying() turns false (or -1 after maxSeconds).
    double playTime(AudioSource* s, double maxSeconds = 10) {
        s->play();
        const double start = platform::Time::time();
        // The limit is in frames, two more than maxSeconds needs: 10 s gives 602.
        const bool ended = runUntil([&] { return !s->isPlaying(); }, static_cast<int>(maxSeconds * 60) + 2);
        return ended ? platform::Time::time() - start : -1;
    }
    AudioSystem& audio() { return engine().systemOrAdd<AudioSystem>(); }
};

// A clip ends by itself after length / pitch seconds of game time, with no
// device; looping clips and pitch 0 never end.
TEST_F(AudioSourceTest, NonLoopingClipEndsAfterLengthOverPitch) {
    struct Case {
        float length;
        float pitch;
        bool loop;
        double expected;  // -1: still playing after 10 s
    };
    // Pitch counts by its size, so -1 takes as long as 1, and 0.5 s at pitch 0.5 takes 1 s.
    const Case cases[] = {{1.0f, 1.0f, false, 1.0},  {1.0f, 2.0f, false, 0.5}, {0.5f, 0.5f, false, 1.0},
                          {1.0f, -1.0f, false, 1.0}, {0.3f, 1.0f, true, -1},   {1.0f, 0.0f, false, -1}};
    for (const Case& c : cases) {
        AudioSource* s = source(c.length);
        s->pitch = c.pitch;
        s->loop = c.loop;
        const double t = playTime(s);
        if (c.expected < 0) {
            EXPECT_EQ(t, -1) << c.length << "/" << c.pitch;
        } else {
            // An end shows up at a frame boundary, hence a tolerance of one and a half frames.
            EXPECT_NEAR(t, c.expected, 1.5 / 60.0) << c.length << "/" << c.pitch;
        }
        s->stop();
        EXPECT_FALSE(s->isPlaying());
    }
}

// Half of the 1 s clip is played first. Each hold then lasts 300 frames, 5 s, which would end the
// clip if it counted.
TEST_F(AudioSourceTest, TimeScaleZeroAndListenerPauseHoldPlayback) {
    AudioSource* s = source(1.0f);
    s->play();
    frames(30);
    platform::Time::setTimeScale(0.0f);
    frames(300);
    EXPECT_TRUE(s->isPlaying());
    platform::Time::setTimeScale(1.0f);
    AudioListener::setPause(true);
    frames(300);
    EXPECT_TRUE(s->isPlaying());  // the listener holds the sound; the source still plays
    EXPECT_EQ(audio().soundingVoices(), 0u);
    AudioListener::setPause(false);
    frames(1);
    EXPECT_EQ(audio().soundingVoices(), 1u);
    // About 30 frames of the clip remain. The limit of 40 leaves some slack but is too short for a
    // clip that had started over, which needs 60.
    EXPECT_TRUE(runUntil([&] { return !s->isPlaying(); }, 40));
    EXPECT_EQ(audio().soundingVoices(), 0u);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopEndsAll) {
    AudioSource* s = source(2.0f);
    const auto shot = clipOf(0.5f);
    s->playOneShot(shot, 0.5f);
    // A one-shot alone makes the source read as playing, before play() has started its own clip.
    EXPECT_TRUE(s->isPlaying());
    s->play();
    s->playOneShot(shot);
    frames(1);
    EXPECT_EQ(audio().soundingVoices(), 3u);
    // With the frame above this makes 41 frames, about 0.68 s: past the 0.5 s one-shots, well
    // inside the 2 s clip.
    frames(40);
    EXPECT_EQ(audio().soundingVoices(), 1u);  // the one-shots are over
    s->stop();
    frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio().soundingVoices(), 0u);
    // Pausing the source reads as not playing and resumes where it was.
    s->play();
    frames(30);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    // 200 frames are over 3 s, more than the clip has left, so a pause that let time run would
    // show in time().
    frames(200);
    s->unPause();
    EXPECT_NEAR(s->time(), 0.5f, 1.5f / 60.0f);
}

// play() has no effect on an inactive object or without a clip, and disabling the component ends a
// sound that is under way.
TEST_F(AudioSourceTest, InactiveSourcesDoNotPlayAndDisablingStops) {
    AudioSource* s = source(1.0f);
    s->gameObject().setActive(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().setActive(true);
    s->play();
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->clip = nullptr;
    s->setEnabled(true);
    s->play();
    EXPECT_FALSE(s->isPlaying());
}

// Plays the source on its own object, which must already exist when this hook runs.
struct BarksOnCreate : platform::ComponentOf<BarksOnCreate> {
    void onCreate() override { getComponent<AudioSource>()->play(); }
};

TEST_F(AudioSourceTest, ACreationHookMayPlayASourceWhoseEnableHookIsPending) {
    platform::GameObject* dog = nullptr;
    {
        // Holds the hooks back until the block ends. The barking component is added first, so
        // without this its creation hook would run before there is a source to find.
        platform::Engine::HookDeferral build(engine());
        dog = engine().createObject("Dog");
        dog->addComponent<BarksOnCreate>();
        dog->addComponent<AudioSource>(clipOf(1.0f));
    }
    auto* s = dog->getComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    frames(62);
    EXPECT_FALSE(s->isPlaying());
}

// The template's settings travel to the copy, and playOnEnable starts it at creation and again at
// each reactivation. Being in the middle of playing does not travel: the copy of a playing source
// is silent.
TEST_F(AudioSourceTest, PlayOnEnableStartsEachTimeAndCopiesStartStopped) {
    platform::GameObject* tmpl = engine().createTemplate("Growl");
    auto* proto = tmpl->addComponent<AudioSource>(clipOf(1.0f));
    proto->playOnEnable = true;
    proto->volume = 0.4f;
    platform::GameObject* copy = engine().instantiate(*tmpl);
    auto* s = copy->getComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    frames(90);
    EXPECT_FALSE(s->isPlaying());
    copy->setActive(false);
    copy->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    auto* plain = engine().createObject("Plain")->addComponent<AudioSource>(clipOf(1.0f));
    plain->play();
    auto* plainCopy = engine().instantiate(plain->gameObject())->getComponent<AudioSource>();
    EXPECT_FALSE(plainCopy->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndResetWithTheStatics) {
    // Volume is held to 0..1, and NaN, which a plain comparison would let through, becomes 0.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {4.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& [in, out] : cases) {
        AudioListener::setVolume(in);
        EXPECT_EQ(AudioListener::volume(), out);
    }
    AudioListener::setPause(true);
    platform::StaticState::resetAll();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AudioSourceTest, HeadlessEngineUsesTheSilentMixer) {
    source(1.0f)->play();
    frames(1);
    EXPECT_FALSE(audio().deviceOpen());
    // Voices are counted without a device too, which the counts in the tests above rely on.
    EXPECT_EQ(audio().soundingVoices(), 1u);
}

}  // namespace
