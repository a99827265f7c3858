#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace platform::audio {
class AudioClip;
}

// On a dead-body template: plays deadSound once on the body's sound source
// when the body is placed. Nothing without a source or a clip.
class AnimaldieSound : public platform::ComponentOf<AnimaldieSound> {
public:
    std::shared_ptr<platform::audio::AudioClip> deadSound;

    void onStart() override;
};
