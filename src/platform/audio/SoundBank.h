#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform::audio {

// The game's sounds, synthesised in code when the bank is first used (no
// sound files are shipped). The synthesis is seeded, so every run makes the
// same samples. Clip names:
//   "shot", "bolt", "reload", "empty", "hit", "player_hit", "death",
//   "deer_call", "bear_growl", "dog_bark", "roar", "lion_roar", "bite",
//   "button_click", "wind", "forest_ambience", "heartbeat"
// "wind" and "forest_ambience" are meant to loop.
class SoundBank {
public:
    static constexpr int kSampleRate = 22050;

    static const SoundBank& shared();

    // nullptr for an unknown name.
    std::shared_ptr<AudioClip> clip(std::string_view name) const;
    std::vector<std::string> names() const;

    SoundBank();

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace platform::audio
