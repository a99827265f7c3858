/*
 * Each animate() call drops dead refs, advances the registered sources and hands the mixer one
 * listener and a flat list of voices built from them. Sources and listeners come and go through
 * the add and remove methods. The mixer is made on the first animate(), so before that
 * deviceOpen() is false and soundingVoices() is 0.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/internal/Mixer.h"
#include "platform/audio/internal/SilentMixer.h"
#include "platform/core/Engine.h"

namespace platform::audio {
namespace {

template <class T>
void addRef(std::vector<Ref<T>>& list, T& item) {
    // A second registration of the same item is ignored, so a source is not advanced twice in a
    // frame.
    const Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

template <class T>
void removeRef(std::vector<Ref<T>>& list, T& item) {
    const Ref<T> ref(&item);
    list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}

}  // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::AudioSystem(Backend backend) : backend_(backend) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::current() { return Engine::current().systemOrAdd<AudioSystem>(); }

void AudioSystem::addSource(AudioSource& source) { addRef(sources_, source); }

void AudioSystem::removeSource(AudioSource& source) { removeRef(sources_, source); }

void AudioSystem::addListener(AudioListener& listener) { addRef(listeners_, listener); }

void AudioSystem::removeListener(AudioListener& listener) { removeRef(listeners_, listener); }

bool AudioSystem::deviceOpen() const { return mixer_ && mixer_->deviceOpen(); }

std::size_t AudioSystem::soundingVoices() const { return mixer_ ? mixer_->soundingVoices() : 0; }

// The choice is made once and kept. When no device is wanted, or opening one yields no mixer, the
// silent one takes its place, so mixer_ is set from here on.
void AudioSystem::ensureMixer(Engine& engine) {
    if (mixer_) return;
    const bool wantDevice = backend_ == Backend::OpenAl || (backend_ == Backend::Auto && !engine.headless());
    if (wantDevice) mixer_ = openOpenAlMixer();
    if (!mixer_) mixer_ = std::make_unique<SilentMixer>();
}

void AudioSystem::animate(Engine& engine, float gameStep) {
    ensureMixer(engine);
    const auto dead = [](const auto& ref) { return !ref.alive(); };
    // Must come before the lists are used below, where refs are dereferenced without a check.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), dead), sources_.end());
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), dead), listeners_.end());

    MixListener listener;
    listener.gain = AudioListener::volume();
    // An overlay holding the game silences it, as a pause would.
    listener.paused = AudioListener::pause() || engine.gameHeld();
    // The listener registered longest ago wins; one disabled and enabled again goes to the back.
    // With none, MixListener's own defaults stand.
    if (!listeners_.empty()) {
        const Transform& t = listeners_.front()->transform();
        listener.position = t.position();
        listener.forward = t.forward();
        listener.up = t.up();
    }

    std::vector<MixVoice> voices;
    for (const Ref<AudioSource>& ref : sources_) {
        AudioSource* source = ref.get();
        // Advancing comes before voices() is read, so offsets include this step and sounds that
        // just ended are left out. While the listener is paused, voices are still passed on, with
        // unchanged offsets.
        if (!listener.paused) source->advance(gameStep);
        const glm::vec3 position = source->transform().position();
        for (const AudioSource::Voice& v : source->voices()) {
            MixVoice m;
            m.key = v.key;
            m.clip = v.clip;
            m.offset = v.position;
            // Muting only zeroes the gain, so playback time runs on. Volume 0.5 with scale 0.8
            // gives 0.4; a negative volume counts as 0.
            m.gain = source->mute ? 0.0f : std::max(source->volume, 0.0f) * v.volumeScale;
            m.pitch = source->pitch;
            m.loop = v.loop;
            m.spatial = source->spatialBlend >= 0.5f;
            m.position = position;
            m.minDistance = source->minDistance;
            m.maxDistance = source->maxDistance;
            voices.push_back(std::move(m));
        }
    }
    mixer_->update(listener, voices);
}

// Drops refs that died with the scene at once, without waiting for the next animate().
void AudioSystem::sceneUnloaded(Engine&) {
    const auto dead = [](const auto& ref) { return !ref.alive(); };
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), dead), sources_.end());
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), dead), listeners_.end());
}

}  // namespace platform::audio
