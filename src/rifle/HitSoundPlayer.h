#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::audio {
class AudioClip;
class AudioSource;
}  // namespace platform::audio

// Plays one of Sounds once at start; its pitch follows the time scale, never
// below 0.5, so a hit heard in slow motion plays low and rises with time.
class HitSoundPlayer : public platform::ComponentOf<HitSoundPlayer> {
public:
    platform::Ref<platform::audio::AudioSource> audiosource;
    std::vector<std::shared_ptr<platform::audio::AudioClip>> Sounds;

    void onStart() override;
    void onFrame() override;

    static float pitchFor(float timeScale) { return timeScale < 0.5f ? 0.5f : timeScale; }
};
