#include "scenes/MenuTheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

namespace scenes {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kRate = platform::audio::SoundBank::kSampleRate;

float note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f); }

std::vector<float> render() {
    // Four bars of 4 s: A minor, F, C, G (semitones from A4 of each chord's notes).
    constexpr std::array<std::array<int, 3>, 4> chords = {
        {{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}}};
    // The tune: one note per half second, -99 a rest.
    constexpr std::array<int, 32> tune = {0,  3,  7, 3,  5, 3,  0,  -99, -4, 0, 3, 0, -2, 0, -4, -99,
                                          -5, -2, 3, -2, 0, -2, -5, -99, -2, 2, 5, 2, 3,  2, -2, -99};
    const std::size_t count = static_cast<std::size_t>(MenuTheme::kSeconds * kRate);
    std::vector<float> out(count);
    float low = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) / kRate;
        const int bar = std::min(int(t / 4.0f), 3);
        const float inBar = t - float(bar) * 4.0f;
        // Pad: soft swell and fade at each bar so the loop joins cleanly.
        const float swell = std::min(inBar / 0.8f, 1.0f) * std::min((4.0f - inBar) / 0.6f, 1.0f);
        float pad = 0.0f;
        for (int n : chords[static_cast<std::size_t>(bar)]) {
            const float f = note(n);
            pad += std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * f * 2.003f * t);
        }
        low += (pad - low) * 0.08f;
        // Pluck: a decaying tone with a bright start.
        const int step = std::min(int(t / 0.5f), 31);
        const float inStep = t - float(step) * 0.5f;
        float pluck = 0.0f;
        if (tune[static_cast<std::size_t>(step)] != -99) {
            const float f = note(tune[static_cast<std::size_t>(step)]);
            const float env = std::exp(-inStep * 5.0f) * std::min(inStep / 0.005f, 1.0f);
            pluck = env * (std::sin(kTwoPi * f * t) +
                           0.25f * std::sin(kTwoPi * f * 3.0f * t) * std::exp(-inStep * 12.0f));
        }
        // A heartbeat-slow pulse on the root.
        const float beat = std::fmod(t, 1.0f);
        const float pulse = std::sin(kTwoPi * note(chords[static_cast<std::size_t>(bar)][0] - 12) * t) *
                            std::exp(-beat * 6.0f) * std::min(beat / 0.01f, 1.0f);
        out[i] = 0.16f * low * swell + 0.32f * pluck + 0.22f * pulse;
    }
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    if (peak > 0.0f) {
        for (float& s : out) s *= 0.7f / peak;
    }
    return out;
}

}  // namespace

std::shared_ptr<platform::audio::AudioClip> MenuTheme::clip() {
    static const std::shared_ptr<platform::audio::AudioClip> made =
        platform::audio::AudioClip::create("menu_theme", kRate, render());
    return made;
}

}  // namespace scenes
