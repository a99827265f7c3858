/*
 * Plays the clip as a one-shot from the start call, with no per-frame work.
 */
#include "wildlife/AnimaldieSound.h"

#include "platform/audio/AudioSource.h"

void AnimaldieSound::onStart() {
    auto* source = getComponent<platform::audio::AudioSource>();
    if (source && deadSound) source->playOneShot(deadSound);
}
