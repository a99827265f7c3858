#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Slider;
}

// The settings panel: graphics quality, music and sound. Nothing is saved;
// the quality level, the paused audio listener and both flags hold for the
// rest of the process.
class SettingPanel : public platform::ComponentOf<SettingPanel> {
public:
    // True while all game audio is paused by the sound switch.
    static bool issound;
    // Flipped by the music switch; true silences the menu's music.
    static bool ismusic;

    platform::Ref<platform::ui::Slider> MySLider;

    // The engine's quality level := the slider's value truncated toward zero.
    void QualityFun();
    void Musicfun();
    // Pauses the audio listener, or resumes it when it was paused here.
    void Soundfun();

    static void resetStatics();
};
