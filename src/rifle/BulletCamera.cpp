#include "rifle/BulletCamera.h"

#include "platform/Engine.h"
#include "platform/Random.h"
#include "rifle/BulletCamPreset.h"

platform::Ref<BulletCamPreset> BulletCamera::handOut() const {
    if (presets.empty()) return {};
    const int n = static_cast<int>(presets.size());
    if (randomPreset || presetIndex < 0 || presetIndex >= n) return presets[platform::Random::range(0, n)];
    return presets[presetIndex];
}

BulletCamera* BulletCamera::sceneCamera() {
    platform::Engine* e = platform::Engine::currentOrNull();
    return e ? e->findObjectOfType<BulletCamera>() : nullptr;
}
