#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::audio {
class AudioSource;
}

// The menu's music: a looping source that is muted while the settings' music
// switch (SettingPanel::ismusic) is set. The sound switch, which pauses all
// audio, silences it too.
class MenuMusic : public platform::ComponentOf<MenuMusic> {
public:
    platform::Ref<platform::audio::AudioSource> source;

    void onStart() override;
    void onFrame() override;
};
