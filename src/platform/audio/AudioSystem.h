#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform::audio {

class AudioSource;
class AudioListener;
class Mixer;

// Drives every AudioSource: advances playback in game time each frame (after
// routines, with the clip players) and hands what should sound to the mixer.
// The mixer is OpenAL Soft on one device and context with a pool of sources,
// or, headless or when no device opens (logged once), a silent mixer that
// keeps the same state. Listener pose comes from the first live AudioListener.
class AudioSystem : public EngineSystem {
public:
    // Auto: OpenAL unless the engine is headless.
    enum class Backend { Auto, Silent, OpenAl };

    AudioSystem();
    explicit AudioSystem(Backend backend);
    ~AudioSystem() override;

    static AudioSystem& current();

    void animate(Engine& engine, float gameStep) override;
    void sceneUnloaded(Engine& engine) override;

    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    // False for the silent mixer.
    bool deviceOpen() const;
    // Voices handed to the mixer in the last frame (none while the listener
    // is paused); the silent mixer counts them too.
    std::size_t soundingVoices() const;

private:
    void ensureMixer(Engine& engine);

    Backend backend_ = Backend::Auto;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace platform::audio
