/*
 * Tracks playback as one main voice and a list of one-shots, whose positions move only in
 * advance(). Starting a sound just records a voice with a fresh key; advance() then steps or drops
 * it, and voices() returns copies of what remains. One paused flag covers the main voice and the
 * one-shots together.
 */
#include "platform/audio/AudioSource.h"

#include <atomic>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform::audio {
namespace {
std::atomic<std::uint64_t> gNextKey{1};
}

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnEnable(other.playOnEnable),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance) {}

std::uint64_t AudioSource::newKey() { return gNextKey++; }

// Playing needs an enabled source on an object active in the scene; its enable
// hook may still be pending (a creation hook that plays it), and registers it.
bool AudioSource::canPlay() const { return enabled() && gameObject().activeInHierarchy(); }

void AudioSource::play() {
    if (!clip || !canPlay()) return;
    // Replacing the whole voice restarts it at 0 under a new key. Clearing the pause below also
    // lets held one-shots go on.
    main_ = Voice{clip, 0.0f, 1.0f, loop, Time::frameCount(), newKey()};
    mainPlaying_ = true;
    paused_ = false;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !canPlay()) return;
    oneShots_.push_back(Voice{oneShot, 0.0f, volumeScale, false, Time::frameCount(), newKey()});
}

void AudioSource::stop() {
    mainPlaying_ = false;
    paused_ = false;
    main_ = Voice{};
    oneShots_.clear();
}

void AudioSource::pause() {
    // Ignored when nothing plays, so an idle source does not become paused.
    if (isPlaying()) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return !paused_ && (mainPlaying_ || !oneShots_.empty()); }

void AudioSource::onEnable() {
    engine().systemOrAdd<AudioSystem>().addSource(*this);
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
    if (AudioSystem* system = engine().system<AudioSystem>()) system->removeSource(*this);
}

bool AudioSource::step(Voice& voice, float seconds) {
    // Started during this frame's hooks: its game time begins with the next frame.
    if (voice.startFrame == Time::frameCount()) return true;
    // Position counts clip seconds, already scaled by pitch: at pitch 2 a 3-second clip ends after
    // 1.5 seconds of game time.
    const float length = voice.clip ? voice.clip->length() : 0.0f;
    voice.position += seconds;
    if (voice.position < length) return true;
    if (voice.loop && length > 0.0f) {
        // Keeps the overshoot so the loop stays in time: with length 2, 1.75 plus 0.5 gives 2.25
        // and wraps to 0.25. A step longer than the clip wraps correctly as well.
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    return false;
}

void AudioSource::advance(float gameStep) {
    if (paused_) return;
    // Negative pitch plays backwards at the same speed; 0 holds the sound.
    const float seconds = gameStep * std::abs(pitch);
    if (mainPlaying_) {
        // Copied again at each step, so switching loop off mid-play lets the current pass finish
        // and then ends it.
        main_.loop = loop;
        if (!step(main_, seconds)) {
            mainPlaying_ = false;
            main_ = Voice{};
        }
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        it = step(*it, seconds) ? it + 1 : oneShots_.erase(it);
    }
}

std::vector<AudioSource::Voice> AudioSource::voices() const {
    std::vector<Voice> out;
    if (paused_) return out;
    if (mainPlaying_) out.push_back(main_);
    out.insert(out.end(), oneShots_.begin(), oneShots_.end());
    return out;
}

}  // namespace platform::audio
