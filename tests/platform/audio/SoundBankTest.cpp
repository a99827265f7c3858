/*
 * Checks the sounds the bank synthesises, by measuring their samples, and the conversion of clips
 * to and from 16-bit PCM.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/SoundBank.h"

using platform::audio::SoundBank;

namespace {

TEST(SoundBankTest, EveryGameSoundIsMadeAudibleAndWithinRange) {
    const SoundBank& bank = SoundBank::shared();
    const char* required[] = {"shot",       "bolt",     "reload",       "hit",       "deer_call",
                              "bear_growl", "dog_bark", "roar",         "lion_roar", "bite",
                              "player_hit", "death",    "button_click", "wind",      "forest_ambience"};
    for (const char* name : required) {
        SCOPED_TRACE(name);
        const auto clip = bank.clip(name);
        // Stops the whole test at a missing sound, as the lines below dereference the clip.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.04f);
        EXPECT_LT(clip->length(), 7.0f);
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : clip->samples()) {
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
        // The mean square catches a clip that is silent but for one spike: a single 0.6 in 10000
        // samples passes the peak check but gives only 0.000036.
        EXPECT_GT(energy / static_cast<double>(clip->sampleCount()), 1e-4);
    }
    EXPECT_EQ(bank.clip("no such sound"), nullptr);
    EXPECT_GE(bank.names().size(), std::size(required));
}

// Two separate banks are built instead of using the shared one, so the samples are made twice;
// they must match exactly, with no tolerance.
TEST(SoundBankTest, SynthesisIsDeterministic) {
    const SoundBank a;
    const SoundBank b;
    for (const std::string& name : a.names())
        EXPECT_EQ(a.clip(name)->samples(), b.clip(name)->samples()) << name;
}

TEST(SoundBankTest, AmbienceLoopsWithoutASeam) {
    for (const char* name : {"wind", "forest_ambience"}) {
        const auto& s = SoundBank::shared().clip(name)->samples();
        // The jump from the last sample back to the first is no bigger than a
        // typical step inside the clip.
        double typical = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i) typical += std::abs(s[i] - s[i - 1]);
        typical /= static_cast<double>(s.size() - 1);
        // The bound is six average steps plus a small floor: with an average step of 0.01, the
        // jump may reach 0.061.
        EXPECT_LT(std::abs(s.front() - s.back()), 6 * typical + 1e-3) << name;
    }
}

TEST(AudioClipTest, Pcm16RoundTripsAndClampsOutOfRangeSamples) {
    const auto clip = platform::audio::AudioClip::create("c", 8000, {0.0f, 0.5f, -0.5f, 2.0f, -3.0f, NAN});
    EXPECT_FLOAT_EQ(clip->length(), 6.0f / 8000.0f);
    // Full scale is 32767 on both sides: 0.5 gives 16383.5, rounded away from zero to 16384, and
    // -3 is clamped to -32767. NaN becomes 0.
    EXPECT_EQ(clip->pcm16(), (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 0}));
    const auto back = platform::audio::AudioClip::fromPcm16("d", 8000, clip->pcm16());
    EXPECT_NEAR(back->samples()[1], 0.5f, 1e-4f);
}

}  // namespace
