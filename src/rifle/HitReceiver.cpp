/*
 * Gives hit zones their shared reactions: finding the animal they belong to, leaving a decay
 * effect and playing a hit sound. Both spawned objects are handed to the engine for timed
 * destruction, so nothing here keeps track of them.
 */
#include "rifle/HitReceiver.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/RaycastHit.h"
#include "rifle/BulletFlight.h"
#include "rifle/HitSoundPlayer.h"

void HitReceiver::onCreate() {
    if (RootObject) return;
    platform::GameObject* root = &gameObject();
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    RootObject = root;
}

void HitReceiver::OnHit(const platform::physics::RaycastHit& hit, BulletFlight& bullet) {
    const platform::GameObject* fx = DecayFX.get();
    if (!fx) return;
    // Tilts the bullet's heading downward: a level forward of (0, 0, 1) becomes (0, -0.2, 1),
    // about 11 degrees below the horizon.
    const glm::quat facing =
        BulletFlight::lookRotation(bullet.transform().forward() - 0.2f * glm::vec3(0, 1, 0));
    platform::GameObject* decay = engine().instantiate(*fx, nullptr, &hit.point, &facing);
    engine().destroy(decay, DecayDuration);
}

void HitReceiver::AddAudio(glm::vec3 point) {
    platform::GameObject* sound = engine().createObject("SoundHit");
    sound->transform().setPosition(point);
    auto* source = sound->addComponent<platform::audio::AudioSource>();
    source->spatialBlend = 1.0f;
    auto* player = sound->addComponent<HitSoundPlayer>();
    // HitSoundPlayer reads these fields in its onStart, so they must be filled before that runs.
    player->audiosource = source;
    player->Sounds = Sounds;
    engine().destroy(sound, 3.0f);
}
