#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"

namespace platform::audio {

// What should sound this frame, in the engine's axes (Y up, +Z forward).
struct MixVoice {
    std::uint64_t key = 0;  // stable while the voice keeps playing; a restart gets a new key
    std::shared_ptr<AudioClip> clip;
    float offset = 0.0f;  // seconds into the clip, where a newly seen voice starts
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

struct MixListener {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float gain = 1.0f;
    bool paused = false;
};

// The sound output behind the AudioSystem. update() is given the whole set of
// voices every frame: voices not seen before start, voices no longer listed
// stop.
class Mixer {
public:
    virtual ~Mixer() = default;
    virtual bool deviceOpen() const = 0;
    virtual void update(const MixListener& listener, const std::vector<MixVoice>& voices) = 0;
    // Voices sounding now (none while paused).
    virtual std::size_t soundingVoices() const = 0;
};

// OpenAL Soft on the default device; nullptr (with one log line) when no device opens.
[[nodiscard]] std::unique_ptr<Mixer> openOpenAlMixer();

}  // namespace platform::audio
