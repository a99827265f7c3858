/*
 * Mutes the source instead of stopping it, so the loop runs on silently; reading the flag each
 * frame makes a switch take effect without any call from the settings.
 */
#include "frontend/MenuMusic.h"

#include "frontend/SettingPanel.h"
#include "platform/audio/AudioSource.h"

void MenuMusic::onStart() {
    if (platform::audio::AudioSource* music = source.get()) {
        music->loop = true;
        music->mute = SettingPanel::ismusic;
        music->play();
    }
}

void MenuMusic::onFrame() {
    if (platform::audio::AudioSource* music = source.get()) music->mute = SettingPanel::ismusic;
}
