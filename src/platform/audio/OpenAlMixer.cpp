/*
 * Plays the frame's voices through OpenAL, on one device and context that the opening function
 * creates and the mixer then owns. Each update sends the listener's pose, stops voices whose key
 * is no longer listed, then starts new ones and refreshes their settings. Voices borrow OpenAL
 * sources from a pool, and clips share buffers cached by clip id. Stopping comes before starting,
 * so a source given up in a frame can serve a voice that starts in that same frame.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/internal/AlsaMessages.h"
#include "platform/audio/internal/Mixer.h"
#include "platform/core/Log.h"

namespace platform::audio {
namespace {

// Cap on the sources in existence, playing and free together.
constexpr std::size_t kMaxSources = 64;

// OpenAL is right-handed with -Z forward; the engine has +Z forward.
void alVector(ALenum param, ALuint source, glm::vec3 v) { alSource3f(source, param, v.x, v.y, -v.z); }

class OpenAlMixer final : public Mixer {
public:
    // Takes ownership of both handles. The context must already be current, since alDistanceModel
    // acts on the current one.
    OpenAlMixer(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenAlMixer() override {
        // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source. The context has to stay current until both are gone.
        for (auto& [key, voice] : playing_) alDeleteSources(1, &voice.source);
        if (!free_.empty()) alDeleteSources(static_cast<ALsizei>(free_.size()), free_.data());
        for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        // The context is released before it is destroyed, and the device closes last, since
        // closing fails while a context remains on it.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool deviceOpen() const override { return true; }

    void update(const MixListener& listener, const std::vector<MixVoice>& voices) override {
        alListenerf(AL_GAIN, listener.gain);
        alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
        const ALfloat orientation[6] = {listener.forward.x, listener.forward.y, -listener.forward.z,
                                        listener.up.x,      listener.up.y,      -listener.up.z};
        alListenerfv(AL_ORIENTATION, orientation);

        // Stop what is no longer asked for.
        for (auto it = playing_.begin(); it != playing_.end();) {
            const bool wanted = std::any_of(voices.begin(), voices.end(),
                                            [&](const MixVoice& v) { return v.key == it->first; });
            if (wanted) {
                ++it;
                continue;
            }
            release(it->second.source);
            it = playing_.erase(it);
        }

        for (const MixVoice& v : voices) {
            if (!v.clip || v.clip->sampleCount() == 0) continue;
            auto it = playing_.find(v.key);
            if (it == playing_.end()) {
                const ALuint source = acquire();
                // No entry is made, so a voice still listed next frame tries again then, from that
                // frame's offset.
                if (source == 0) continue;  // every pooled source is busy
                alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(*v.clip)));
                alSourcef(source, AL_SEC_OFFSET, v.offset);
                // Entered as not started, so that the first play comes after the settings below.
                it = playing_.emplace(v.key, Playing{source, false}).first;
            }
            const ALuint s = it->second.source;
            alSourcef(s, AL_GAIN, v.gain);
            // OpenAL needs a pitch above zero: 0 becomes 0.01, and 6 is cut to 4.
            alSourcef(s, AL_PITCH, std::clamp(v.pitch, 0.01f, 4.0f));
            alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
            // A voice that is not spatial sits at the listener's own position, so distance and
            // direction have no effect on it.
            alSourcei(s, AL_SOURCE_RELATIVE, v.spatial ? AL_FALSE : AL_TRUE);
            alVector(AL_POSITION, s, v.spatial ? v.position : glm::vec3(0.0f));
            alSourcef(s, AL_REFERENCE_DISTANCE, std::max(v.minDistance, 0.01f));
            // Keeps the far limit from falling below the near one: minimum 5 with maximum 2 gives
            // 5.
            alSourcef(s, AL_MAX_DISTANCE, std::max(v.maxDistance, v.minDistance));
            if (listener.paused) {
                // A voice first listed during a pause stays unstarted, and the first update after
                // the pause plays it.
                if (it->second.started) alSourcePause(s);
            } else {
                ALint state = AL_INITIAL;
                alGetSourcei(s, AL_SOURCE_STATE, &state);
                // A source that ran to its end is stopped, not paused, so it is not replayed; a
                // restart needs a new key.
                if (!it->second.started || state == AL_PAUSED) alSourcePlay(s);
                it->second.started = true;
            }
        }
        paused_ = listener.paused;
    }

    std::size_t soundingVoices() const override { return paused_ ? 0 : playing_.size(); }

private:
    struct Playing {
        ALuint source;
        bool started;
    };

    // Reuses a returned source before generating one. With free_ empty, the sources in existence
    // are those in playing_, so its size is enough to test the cap. 0 tells update() that none
    // could be had.
    ALuint acquire() {
        if (!free_.empty()) {
            const ALuint s = free_.back();
            free_.pop_back();
            return s;
        }
        if (playing_.size() >= kMaxSources) return 0;
        ALuint s = 0;
        alGenSources(1, &s);
        return alGetError() == AL_NO_ERROR ? s : 0;
    }

    void release(ALuint source) {
        // The stop comes first because the buffer of a playing source cannot be changed.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        free_.push_back(source);
    }

    ALuint bufferFor(const AudioClip& clip) {
        auto it = buffers_.find(clip.id());
        if (it != buffers_.end()) return it->second;
        ALuint name = 0;
        alGenBuffers(1, &name);
        const std::vector<std::int16_t>& pcm = clip.pcm16();
        alBufferData(name, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.sampleRate());
        // One buffer per distinct clip, kept for the device's life: the game
        // makes its clips once, at start.
        buffers_.emplace(clip.id(), name);
        return name;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::map<std::uint64_t, Playing> playing_;
    std::vector<ALuint> free_;
    std::map<std::uint64_t, ALuint> buffers_;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<Mixer> openOpenAlMixer() {
    // OpenAL prints its own errors (a device it cannot open) to standard
    // error; the outcome reaches the game's log below. A level the player set
    // stands.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Has to come before the device is opened, as that is when ALSA complains. The summary is
    // taken right after, whether or not opening worked.
    AlsaMessages::capture();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (const std::string alsa = AlsaMessages::takeSummary(); !alsa.empty()) Log::info(alsa);
    if (device == nullptr) {
        Log::info("audio: no sound device could be opened; sound is silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        // A context can exist and still fail to become current, so it is destroyed before its
        // device is closed.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::info("audio: no sound context could be created; sound is silent");
        return nullptr;
    }
    return std::make_unique<OpenAlMixer>(device, context);
}

}  // namespace platform::audio
