/*
 * The two switches act differently: the music switch only flips a flag, which MenuMusic reads each
 * frame, while the sound switch pauses or resumes the audio listener directly.
 */
#include "frontend/SettingPanel.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/StaticState.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"

bool SettingPanel::issound = false;
bool SettingPanel::ismusic = false;

namespace {
const platform::StaticState::Registration registration(&SettingPanel::resetStatics);
}

void SettingPanel::resetStatics() {
    issound = false;
    ismusic = false;
}

void SettingPanel::QualityFun() {
    if (platform::ui::Slider* slider = MySLider.get()) {
        platform::render::QualitySettings::setQualityLevel(static_cast<int>(slider->value()), true);
    }
}

void SettingPanel::Musicfun() { ismusic = !ismusic; }

void SettingPanel::Soundfun() {
    // Here issound set means silent: the first press pauses and sets it, the second resumes and
    // clears it.
    if (!issound) {
        issound = true;
        platform::audio::AudioListener::setPause(true);
    } else {
        platform::audio::AudioListener::setPause(false);
        issound = false;
    }
}
