#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RegistrySlot.h"

namespace platform::render {

// What an effect does once it has stopped and its last particle has died.
enum class StopAction { None, Disable, Destroy };

// Billboard particles simulated in world space by game time (slow motion
// slows them; time scale 0 freezes them). Emission runs for duration seconds
// (looping restarts it) at rateOverTime particles per second plus the bursts
// at their times; each particle starts at the object's position inside the
// emission cone (angle around the object's forward, 0 = straight, 180 = all
// around), with a random lifetime and speed in their ranges, and moves under
// gravity; its size and colour go from start to end over its life.
//
// An effect plays when enabled if playOnEnable is set (the default). stop()
// ends emission; live particles finish their lives. The simulation comes
// from its own seeded source, so effects never change the game's random
// sequence.
class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    struct Burst {
        float time = 0.0f;
        int count = 10;
    };
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    float duration = 1.0f;
    bool looping = false;
    bool playOnEnable = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    glm::vec2 lifetime{0.5f, 1.0f};
    glm::vec2 speed{1.0f, 2.0f};
    float coneAngle = 25.0f;
    float startSize = 0.2f;
    float endSize = 0.05f;
    glm::vec4 startColor{1.0f, 0.9f, 0.6f, 1.0f};
    glm::vec4 endColor{1.0f, 0.4f, 0.1f, 0.0f};
    // World acceleration in units per second squared.
    glm::vec3 gravity{0.0f};
    int maxParticles = 500;
    // Game seconds the effect is run ahead, in 0.1 s steps, each time it
    // starts playing: weather starts already falling.
    float prewarmSeconds = 0.0f;
    StopAction stopAction = StopAction::None;
    // Null draws soft round dots with additive blending.
    MaterialPtr material;

    void play();
    void stop();
    // Drops every live particle.
    void clear();
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    float size(const Particle& p) const;
    glm::vec4 color(const Particle& p) const;

    // Advances by dt game seconds (called by the render world each frame).
    void simulate(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    void emit(int count);
    float random01();

    bool emitting_ = false;
    bool stopHandled_ = true;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::size_t nextBurst_ = 0;
    std::vector<Particle> particles_;
    std::uint64_t rng_ = 0;
    RegistrySlot slot_;
};

}  // namespace platform::render
