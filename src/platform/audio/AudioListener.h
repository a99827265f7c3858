#pragma once

#include "platform/core/Component.h"

namespace platform::audio {

// The ears of the scene: the AudioSystem places the listener at the object of
// the first active, enabled AudioListener (if any). Master volume and pause
// are process-wide, survive scene loads and are reset with the other statics.
// While paused no source advances or sounds; sources keep their state and go
// on where they were on resume.
class AudioListener : public ComponentOf<AudioListener> {
public:
    // Clamped to 0..1.
    static void setVolume(float volume);
    static float volume();
    static void setPause(bool paused);
    static bool pause();
    static void resetStatics();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform::audio
