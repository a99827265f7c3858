#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform::audio {

// Plays clips from its object's position. Playback is tracked in game time:
// a non-looping clip stops by itself once length / pitch seconds of game time
// have passed since play(), with or without a sound device; time scale 0 and
// the listener's pause hold it. One-shots play beside the main clip and count
// towards isPlaying(). Disabling the component stops it; a copy of a source
// starts stopped.
//
// spatialBlend 0 plays flat (2D); 1 places the sound at the object, fading
// with distance between minDistance and maxDistance.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> c) : clip(std::move(c)) {}
    AudioSource(const AudioSource& other);

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Starts clip from its beginning (restarts it when playing). Ignored on a
    // disabled source or an inactive object.
    void play();
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool paused() const { return paused_; }
    // Seconds into the main clip (at pitch 1 terms), 0 when stopped.
    float time() const { return mainPlaying_ ? main_.position : 0.0f; }

    void onEnable() override;
    void onDisable() override;

    // Driven by the AudioSystem: advances playback by gameStep seconds.
    void advance(float gameStep);

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float position = 0.0f;
        float volumeScale = 1.0f;
        bool loop = false;
        std::uint64_t startFrame = 0;  // an advance in the frame of the start skips it
        std::uint64_t key = 0;         // unique per (re)start, so the mixer restarts it
    };
    // What should be sounding now: the main clip first (when playing), then
    // one-shots; empty while this source is paused.
    std::vector<Voice> voices() const;

private:
    static bool step(Voice& voice, float seconds);
    bool canPlay() const;
    std::uint64_t newKey();

    bool mainPlaying_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace platform::audio
