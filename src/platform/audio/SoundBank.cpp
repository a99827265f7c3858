/*
 * Synthesises the named clips from noise, sines and sawtooth tones, and looks them up by name. The
 * sound functions hand a per-sample lambda to render(), which calls it once per sample in time
 * order and scales the result to a common peak. Those lambdas carry noise, filter and phase state,
 * so calling one twice for a sample, or out of order, would change the sound. Some sounds are then
 * assembled from rendered pieces, by overlaying a delayed copy or cross-fading a loop.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace platform::audio {
namespace {

constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// A small seeded noise source of its own, so that making the bank never moves
// the game's random sequence.
class Noise {
public:
    // The shifts and xors below would keep a zero state at zero for good, so seed 0 becomes 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to about -1 to 1: a state of 2147483648 gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass at cutoff Hz.
class LowPass {
public:
    // a_ is the share of the gap to the input closed per sample: a 300 Hz cutoff at 22050 Hz gives
    // 1 - exp(-0.0855), about 0.082.
    explicit LowPass(float cutoff) : a_(1.0f - std::exp(-kTwoPi * cutoff / kRate)) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0.0f;
};

using Voice = std::function<float(float t)>;

std::vector<float> render(float seconds, const Voice& voice) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<float>(i) / kRate);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A peak of 0.5 scales everything by 1.8. An all-zero sound is left alone, which avoids
    // dividing by zero.
    if (peak > 0.0f) {
        for (float& s : out) s *= 0.9f / peak;
    }
    return out;
}

// Rises in a straight line to 1 over attack, then decays exponentially. decay is a time constant:
// that many seconds after the peak the level is about 0.37, not zero.
float envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// The phase counts cycles, not radians: 0.25 gives 0.5, and at 0.5 the wave drops to -1.
float saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }

// A tone whose frequency glides from f0 to f1 over `length` seconds; the phase
// is integrated so the glide has no clicks.
class Glide {
public:
    Glide(float f0, float f1, float length) : f0_(f0), f1_(f1), length_(length) {}
    // Moves on by one sample per call and uses t only to choose the frequency, so it must be
    // called exactly once per sample. Past length_ the frequency stays at f1.
    float phaseAt(float t) {
        const float f = f0_ + (f1_ - f0_) * std::min(t / length_, 1.0f);
        phase_ += f / kRate;
        return phase_;
    }

private:
    float f0_, f1_, length_;
    float phase_ = 0.0f;
};

std::vector<float> shot() {
    Noise n(11);
    LowPass rumble(300.0f);
    // The lambda owns copies of the noise source and filter, and mutable lets their state advance
    // from sample to sample.
    return render(0.9f, [=](float t) mutable {
        const float crack = n.next() * envelope(t, 0.001f, 0.03f);
        const float boom = std::sin(kTwoPi * 55.0f * t) * envelope(t, 0.002f, 0.12f);
        const float tail = rumble(n.next()) * 3.0f * envelope(t, 0.01f, 0.3f);
        return crack + boom * 0.8f + tail;
    });
}

// Metallic clicks at the given times.
std::vector<float> clicks(float seconds, const std::vector<float>& at, std::uint32_t seed, float ring) {
    Noise n(seed);
    return render(seconds, [=](float t) mutable {
        float s = 0.0f;
        for (float c : at) {
            if (t < c) continue;
            // u is the click's own age: at 0.25 s, a click placed at 0.2 is 0.05 s old. Earlier
            // clicks may still be ringing and simply add up.
            const float u = t - c;
            s += (n.next() * 0.6f + std::sin(kTwoPi * ring * u)) * envelope(u, 0.0005f, 0.015f);
        }
        return s;
    });
}

std::vector<float> thud(float seconds, float f0, float f1, std::uint32_t seed) {
    Noise n(seed);
    LowPass lp(900.0f);
    Glide g(f0, f1, seconds);
    return render(seconds, [=](float t) mutable {
        // The noise fades sooner than the tone (0.04 s against 0.06), so it marks the impact and
        // the falling pitch carries on.
        return std::sin(kTwoPi * g.phaseAt(t)) * envelope(t, 0.003f, 0.06f) +
               lp(n.next()) * envelope(t, 0.001f, 0.04f);
    });
}

// A voiced animal call: a sawtooth glide with vibrato, roughness and a swell.
std::vector<float> call(float seconds, float f0, float f1, float vibrato, float rough, float attack,
                        std::uint32_t seed, float cutoff) {
    Noise n(seed);
    LowPass lp(cutoff);
    LowPass grit(40.0f);
    Glide g(f0, f1, seconds);
    return render(seconds, [=](float t) mutable {
        // A vibrato of 0, as bark() passes, leaves v at 1.
        const float v = 1.0f + 0.03f * std::sin(kTwoPi * vibrato * t);
        const float tone = saw(g.phaseAt(t) * v);
        const float am = 1.0f + rough * grit(n.next()) * 8.0f;
        // Fades in over attack and out over the last 0.15 s, so the clip does not end in a click.
        // In a 1 s call the second factor is 0.5 at 0.925 s.
        const float env = std::min(t / attack, 1.0f) * std::min((seconds - t) / 0.15f, 1.0f);
        return lp(tone * am + n.next() * rough * 0.3f) * env;
    });
}

std::vector<float> bark() {
    std::vector<float> one = call(0.22f, 520.0f, 300.0f, 0.0f, 0.4f, 0.01f, 31, 2500.0f);
    std::vector<float> out(static_cast<std::size_t>(0.6f * kRate), 0.0f);
    // The bark lasts 0.22 s, so the quieter repeat at 0.3 s starts after it and ends at 0.52 s,
    // inside the 0.6 s clip.
    const std::size_t second = static_cast<std::size_t>(0.3f * kRate);
    for (std::size_t i = 0; i < one.size(); ++i) {
        out[i] += one[i];
        if (second + i < out.size()) out[second + i] += one[i] * 0.8f;
    }
    return out;
}

// Noise shaped by slow gusts; the last second is cross-faded into the start
// so the clip loops without a seam.
std::vector<float> ambience(float seconds, std::uint32_t seed, bool birds) {
    Noise n(seed);
    LowPass lp(500.0f);
    LowPass deep(120.0f);
    std::vector<float> raw = render(seconds + 1.0f, [=](float t) mutable {
        // The product of sines lies between -1 and 1, which keeps the gust between 0.2 and 1.
        const float gust = 0.6f + 0.4f * std::sin(kTwoPi * 0.17f * t) * std::sin(kTwoPi * 0.05f * t + 1.0f);
        float s = (lp(n.next()) * 0.7f + deep(n.next()) * 2.0f) * gust;
        if (birds) {
            for (float start : {0.7f, 2.3f, 2.5f, 4.1f}) {
                const float u = t - start;
                if (u > 0.0f && u < 0.12f) {
                    // The phase 3200u + 8000u² means a frequency of 3200 + 16000u, so each chirp
                    // climbs from 3200 to 5120 Hz in 0.12 s. The second sine brings it in and out
                    // at zero level.
                    s += 0.25f * std::sin(kTwoPi * (3200.0f * u + 8000.0f * u * u)) *
                         std::sin(3.14159f * u / 0.12f);
                }
            }
        }
        return s;
    });
    const std::size_t len = static_cast<std::size_t>(seconds * kRate);
    const std::size_t fade = raw.size() - len;
    std::vector<float> out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(len));
    for (std::size_t i = 0; i < fade; ++i) {
        // At i = 0 the output is raw[len], the sample that follows the last one kept, so jumping
        // from the end back to the start continues the same noise. As w nears 1 the original
        // opening takes over.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[i] = out[i] * w + raw[len + i] * (1.0f - w);
    }
    return out;
}

std::vector<float> heartbeat() {
    std::vector<float> beat = thud(0.2f, 70.0f, 40.0f, 41);
    std::vector<float> out(static_cast<std::size_t>(0.8f * kRate), 0.0f);
    const std::size_t second = static_cast<std::size_t>(0.25f * kRate);
    for (std::size_t i = 0; i < beat.size(); ++i) {
        out[i] += beat[i];
        // Needs no bounds check: the second beat starts at 0.25 s and lasts 0.2, ending well
        // inside 0.8 s.
        out[second + i] += beat[i] * 0.7f;
    }
    return out;
}

}  // namespace

SoundBank::SoundBank() {
    const auto add = [this](const char* name, const std::vector<float>& samples) {
        // The rate stored must be the one the samples were rendered at, or pitch and length would
        // shift.
        clips_[name] = AudioClip::create(name, kSampleRate, samples);
    };
    add("shot", shot());
    add("bolt", clicks(0.4f, {0.0f, 0.2f}, 21, 2600.0f));
    add("reload", clicks(1.2f, {0.0f, 0.3f, 0.75f, 1.05f}, 22, 1900.0f));
    add("empty", clicks(0.12f, {0.0f}, 23, 3200.0f));
    add("button_click", clicks(0.06f, {0.0f}, 24, 1500.0f));
    add("hit", thud(0.3f, 110.0f, 50.0f, 25));
    add("player_hit", call(0.35f, 170.0f, 120.0f, 6.0f, 0.5f, 0.01f, 26, 1200.0f));
    add("death", call(1.0f, 200.0f, 60.0f, 4.0f, 0.3f, 0.02f, 27, 1000.0f));
    add("deer_call", call(1.1f, 620.0f, 380.0f, 7.0f, 0.1f, 0.08f, 28, 3000.0f));
    add("bear_growl", call(1.6f, 85.0f, 70.0f, 3.0f, 0.9f, 0.2f, 29, 700.0f));
    add("dog_bark", bark());
    add("roar", call(2.0f, 140.0f, 80.0f, 5.0f, 0.8f, 0.3f, 30, 1100.0f));
    add("lion_roar", call(2.2f, 110.0f, 65.0f, 4.0f, 0.7f, 0.35f, 32, 900.0f));
    // A short snarl with a snap: an animal's strike.
    add("bite", call(0.45f, 260.0f, 110.0f, 9.0f, 1.0f, 0.015f, 36, 1600.0f));
    add("wind", ambience(4.0f, 33, false));
    add("forest_ambience", ambience(6.0f, 34, true));
    add("heartbeat", heartbeat());
}

const SoundBank& SoundBank::shared() {
    // Built on the first call, which bears the whole cost of the synthesis; C++ makes this
    // initialisation happen once even with several threads.
    static const SoundBank bank;
    return bank;
}

std::shared_ptr<AudioClip> SoundBank::clip(std::string_view name) const {
    // The map's std::less<> allows a search by string_view without building a string.
    const auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    // Comes out in sorted order, as clips_ is a std::map, not in the order the clips were added.
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace platform::audio
