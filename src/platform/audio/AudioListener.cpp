/*
 * Keeps the process-wide volume and pause flag, and enters or leaves the AudioSystem's listener
 * list as the component is enabled or disabled.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"

namespace platform::audio {
namespace {
float gVolume = 1.0f;
bool gPaused = false;
const StaticState::Registration kReset(&AudioListener::resetStatics);
}  // namespace

void AudioListener::setVolume(float volume) {
    // clamp would hand NaN back unchanged, so it is turned into silence first.
    gVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::volume() { return gVolume; }

void AudioListener::setPause(bool paused) { gPaused = paused; }

bool AudioListener::pause() { return gPaused; }

void AudioListener::resetStatics() {
    gVolume = 1.0f;
    gPaused = false;
}

void AudioListener::onEnable() { engine().systemOrAdd<AudioSystem>().addListener(*this); }

void AudioListener::onDisable() {
    // Looks the system up without creating one, as there is nothing to leave when none exists.
    if (AudioSystem* system = engine().system<AudioSystem>()) system->removeListener(*this);
}

}  // namespace platform::audio
