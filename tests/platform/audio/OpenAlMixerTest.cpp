#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "support/EngineTest.h"

using platform::audio::AudioListener;
using platform::audio::AudioSource;
using platform::audio::AudioSystem;
using platform::audio::SoundBank;

namespace {

// The real OpenAL path on OpenAL Soft's null output, so no sound card is needed.
class OpenAlMixerTest : public EngineTest {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        unsetenv("ALSOFT_DRIVERS");
    }
};

TEST_F(OpenAlMixerTest, SourcesPlayPauseAndEndOnTheDevice) {
    AudioSystem& audio = engine().addSystem<AudioSystem>(AudioSystem::Backend::OpenAl);
    engine().createObject("Ears")->addComponent<AudioListener>();
    platform::GameObject* deer = engine().createObject("Deer");
    deer->transform().setPosition({10, 0, 30});
    auto* call = deer->addComponent<AudioSource>(SoundBank::shared().clip("deer_call"));
    call->spatialBlend = 1.0f;
    auto* wind = engine().createObject("Wind")->addComponent<AudioSource>(SoundBank::shared().clip("wind"));
    wind->loop = true;
    call->play();
    wind->play();
    wind->playOneShot(SoundBank::shared().clip("button_click"));
    frames(1);
    if (!audio.deviceOpen()) GTEST_SKIP() << "OpenAL Soft null output not available";
    EXPECT_EQ(audio.soundingVoices(), 3u);
    AudioListener::setPause(true);
    frames(5);
    EXPECT_EQ(audio.soundingVoices(), 0u);
    AudioListener::setPause(false);
    AudioListener::setVolume(0.5f);
    EXPECT_TRUE(runUntil([&] { return !call->isPlaying(); }, 120));
    EXPECT_EQ(audio.soundingVoices(), 1u);  // the looping wind
    engine().destroy(&wind->gameObject());
    frames(2);
    EXPECT_EQ(audio.soundingVoices(), 0u);
}

}  // namespace
