#pragma once

#include <memory>

namespace platform::audio {
class AudioClip;
}

namespace scenes {

// The menu's music: a calm 16-second loop (a pad over A minor, F, C and G,
// a plucked tune and a soft pulse), synthesised once per process.
class MenuTheme {
public:
    static constexpr float kSeconds = 16.0f;
    static std::shared_ptr<platform::audio::AudioClip> clip();
};

}  // namespace scenes
