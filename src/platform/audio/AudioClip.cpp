#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::audio {
namespace {
std::atomic<std::uint64_t> gNextId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      samples_(std::move(samples)),
      id_(gNextId++) {
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0.0f;
    }
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int sampleRate, std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int sampleRate,
                                                const std::vector<std::int16_t>& samples) {
    std::vector<float> f(samples.size());
    std::transform(samples.begin(), samples.end(), f.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return create(std::move(name), sampleRate, std::move(f));
}

float AudioClip::length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

std::vector<std::int16_t> AudioClip::pcm16() const {
    std::vector<std::int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

}  // namespace platform::audio
