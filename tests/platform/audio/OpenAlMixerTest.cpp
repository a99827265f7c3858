#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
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

// Captures what the process writes to standard error meanwhile.
class StandardErrorCapture {
public:
    StandardErrorCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StandardErrorCapture() {
        restore();
        std::fclose(file_);
    }
    std::string text() {
        restore();
        std::rewind(file_);
        std::string out;
        for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
        return out;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

// Where ALSA finds no sound card it complains line by line, and OpenAL adds
// its own error; the game's own log gets one line instead, and standard
// error nothing of theirs.
TEST(OpenAlDevice, TheSoundLibrarysComplaintsBecomeOneLogLine) {
    platform::StaticState::resetAll();
    platform::Log::clear();
    platform::Log::setEcho(false);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);  // as on a machine set up without sound
    std::string printed;
    {
        StandardErrorCapture capture;
        platform::Engine engine{platform::EngineOptions{}};
        engine.addSystem<AudioSystem>(AudioSystem::Backend::OpenAl);
        engine.runFrame();
        printed = capture.text();
    }
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("AL lib"), std::string::npos) << printed;
    std::size_t lines = 0;
    for (const std::string& line : platform::Log::lines())
        lines += line.rfind("audio: the sound library", 0) == 0;
    // One line at most: a machine with a sound card may well open it silently,
    // and a process that already started OpenAL on another driver keeps it.
    EXPECT_LE(lines, 1u) << testing::PrintToString(platform::Log::lines());
}

}  // namespace
