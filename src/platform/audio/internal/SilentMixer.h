#pragma once

#include "platform/audio/internal/Mixer.h"

namespace platform::audio {

// Keeps the count and sounds nothing: headless runs and machines without a device.
class SilentMixer final : public Mixer {
public:
    bool deviceOpen() const override { return false; }
    void update(const MixListener& listener, const std::vector<MixVoice>& voices) override {
        sounding_ = listener.paused ? 0 : voices.size();
    }
    std::size_t soundingVoices() const override { return sounding_; }

private:
    std::size_t sounding_ = 0;
};

}  // namespace platform::audio
