/*
 * Turns float samples into 16-bit ones and back. Both ways of making a clip end in the private
 * constructor, which sets name, rate and id; the float one then fills in the converted samples.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::audio {
namespace {
std::atomic<std::uint64_t> gNextId{1};
}

// A rate of 0 or less becomes 1, so length() never divides by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> pcm)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      pcm_(std::move(pcm)),
      id_(gNextId++) {}

AudioClip::AudioClip(std::string name, int sampleRate, const std::vector<float>& samples)
    : AudioClip(std::move(name), sampleRate, std::vector<std::int16_t>(samples.size())) {
    // Halves round away from zero: 0.5 gives 16383.5 and is stored as 16384, and -1 becomes
    // -32767. The finite check is needed because clamp would let NaN through to lround; infinities
    // become 0 too.
    std::transform(samples.begin(), samples.end(), pcm_.begin(), [](float s) {
        return static_cast<std::int16_t>(std::isfinite(s) ? std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)
                                                          : 0);
    });
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int sampleRate,
                                             const std::vector<float>& samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, samples);
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int sampleRate,
                                                std::vector<std::int16_t> samples) {
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

float AudioClip::length() const { return static_cast<float>(pcm_.size()) / static_cast<float>(sampleRate_); }

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(pcm_.size());
    std::transform(pcm_.begin(), pcm_.end(), out.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32767.0f; });
    return out;
}

}  // namespace platform::audio
