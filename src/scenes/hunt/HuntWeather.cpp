/*
 * Builds the hunt's snow and rain as one fixed grid of particle emitters, differing only in effect
 * settings and height. Each public call fills a ParticleEffect, then hands it to the shared grid
 * builder, which hangs the emitters under a single root and returns that root switched off.
 * Activating the root is therefore enough to start the whole grid.
 */
#include "scenes/hunt/HuntWeather.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"

using platform::GameObject;
using platform::render::ParticleEffect;

namespace {

// Emitters over the ground in front of the eye, each pointing down.
GameObject* emitterGrid(platform::Engine& engine, const char* name, const glm::vec3& eye, float yaw,
                        float height, const ParticleEffect& effect) {
    GameObject* root = engine.createObject(name);
    root->transform().setPosition(eye + glm::vec3(0.0f, height, 0.0f));
    root->transform().setEulerAngles({0.0f, yaw, 0.0f});
    int n = 0;
    // Three rows by four columns make 12 emitters, 16 units apart in depth and 14 across. The
    // offsets are local, so the root's yaw turns the whole grid with the view.
    for (const float z : {-6.0f, 10.0f, 26.0f}) {
        for (const float x : {-21.0f, -7.0f, 7.0f, 21.0f}) {
            GameObject* e = engine.createObject(std::string(name) + "Emitter" + std::to_string(n++), root);
            e->transform().setLocalPosition({x, 0.0f, z});
            e->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            e->addComponent<ParticleEffect>(effect);
        }
    }
    root->setActive(false);
    return root;
}

}  // namespace

GameObject* HuntWeather::snowfall(platform::Engine& engine, const glm::vec3& eye, float yaw) {
    ParticleEffect flakes;
    flakes.looping = true;
    flakes.duration = 5.0f;
    flakes.rateOverTime = 35.0f;
    flakes.lifetime = {11.0f, 14.0f};
    flakes.speed = {1.0f, 3.0f};
    flakes.coneAngle = 85.0f;
    // White dots laid over the picture (not added to it, which would vanish
    // against the grey), big enough to read at a phone's size.
    flakes.startSize = 0.22f;
    flakes.endSize = 0.16f;
    flakes.startColor = {1.0f, 1.0f, 1.0f, 0.95f};
    flakes.endColor = {0.96f, 0.97f, 1.0f, 0.6f};
    flakes.gravity = {0.3f, -0.7f, 0.0f};
    // At 35 flakes a second living at most 14 seconds, some 490 are alive at once, so the cap
    // leaves the flow unbroken. Raise it along with the rate or lifetime.
    flakes.maxParticles = 500;
    flakes.prewarmSeconds = 14.0f;  // already falling when the hunt opens
    flakes.material =
        platform::render::Material::make("Snowflake", glm::vec4(1.0f), platform::render::MaterialKind::Unlit);
    flakes.material->blend = platform::render::BlendMode::Transparent;
    return emitterGrid(engine, "Snowfalling", eye, yaw, 22.0f, flakes);
}

GameObject* HuntWeather::rain(platform::Engine& engine, const glm::vec3& eye, float yaw) {
    ParticleEffect drops;
    drops.looping = true;
    drops.duration = 2.0f;
    drops.rateOverTime = 120.0f;
    drops.lifetime = {1.0f, 1.4f};
    drops.speed = {6.0f, 9.0f};
    drops.coneAngle = 35.0f;
    drops.startSize = 0.06f;
    drops.endSize = 0.05f;
    drops.startColor = {0.7f, 0.75f, 0.8f, 0.6f};
    drops.endColor = {0.7f, 0.75f, 0.8f, 0.3f};
    drops.gravity = {0.0f, -20.0f, 0.0f};
    // 120 a second for at most 1.4 seconds is 168 drops, below the cap.
    drops.maxParticles = 200;
    return emitterGrid(engine, "Raining", eye, yaw, 16.0f, drops);
}
