/*
 * Picks a random clip at start, plays it without looping, then rewrites the pitch each frame so
 * the sound keeps up with changes of the time scale.
 */
#include "rifle/HitSoundPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

void HitSoundPlayer::onStart() {
    if (!audiosource) audiosource = getComponent<platform::audio::AudioSource>();
    platform::audio::AudioSource* source = audiosource.get();
    if (!source || Sounds.empty()) return;
    // Set before play() so that a hit in slow motion is already low when it begins: a time scale
    // of 0.1 gives 0.5, and 0.8 gives 0.8.
    source->pitch = pitchFor(platform::Time::timeScale());
    source->clip =
        Sounds[static_cast<std::size_t>(platform::Random::range(0, static_cast<int>(Sounds.size())))];
    source->loop = false;
    source->play();
}

void HitSoundPlayer::onFrame() {
    platform::audio::AudioSource* source = audiosource.get();
    if (source && !Sounds.empty()) source->pitch = pitchFor(platform::Time::timeScale());
}
