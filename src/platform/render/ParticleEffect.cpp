/*
 * Simulates one effect's particles: play() rewinds the emission state, and simulate() moves and
 * ages what is alive, drops the dead, then emits from bursts and rate through emit(), which draws
 * on random01(). While enabled, the effect sits in RenderWorld, whose animate calls simulate and
 * uses stopHandled_ to carry out the stop action once per run. simulate walks the bursts with
 * nextBurst_ and relies on the time order play() sorts them into.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {
namespace {

std::uint64_t gSeedCounter = 0;
void resetSeeds() { gSeedCounter = 0; }
const StaticState::Registration kReset(&resetSeeds);

std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

float ParticleEffect::random01() {
    // Seeded on first use; the | 1 matters because a xorshift state of zero would stay zero for
    // good.
    if (rng_ == 0) rng_ = splitmix(++gSeedCounter) | 1u;
    // xorshift64*
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 of the 64 bits fit a float exactly, so the result is at least 0 and below 1.
    return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1u << 24);
}

void ParticleEffect::play() {
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
    emitting_ = true;
    stopHandled_ = false;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
    constexpr float kPrewarmStep = 0.1f;
    for (float t = 0.0f; t < prewarmSeconds; t += kPrewarmStep)
        simulate(std::min(kPrewarmStep, prewarmSeconds - t));
}

void ParticleEffect::stop() { emitting_ = false; }

void ParticleEffect::clear() { particles_.clear(); }

float ParticleEffect::size(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleEffect::color(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

void ParticleEffect::emit(int count) {
    if (count <= 0) return;
    const glm::vec3 origin = transform().position();
    const glm::quat rotation = transform().rotation();
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform in the cosine, which spreads directions evenly over the cone's cap: coneAngle
        // 180 gives cosMax -1 and covers the whole sphere.
        const float cosT = 1.0f - random01() * (1.0f - cosMax);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = random01() * glm::two_pi<float>();
        const glm::vec3 dir = rotation * glm::vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
        Particle p;
        p.position = origin;
        p.velocity = dir * (speed.x + (speed.y - speed.x) * random01());
        p.lifetime = std::max(1e-3f, lifetime.x + (lifetime.y - lifetime.x) * random01());
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    // Frozen game time (time scale 0) neither ages nor emits.
    if (!(dt > 0.0f)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_) return;
    elapsed_ += dt;
    const float span = std::max(duration, 1e-3f);
    // One step may span several loops. Looping with duration 1 and elapsed_ at 2.5, the first two
    // passes fire the bursts left up to time 1, and the third those up to 0.5. Bursts timed after
    // duration never fire.
    for (;;) {
        const float limit = std::min(elapsed_, span);
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= limit)
            emit(bursts[nextBurst_++].count);
        if (elapsed_ < span) break;
        if (!looping) {
            emitting_ = false;
            break;
        }
        elapsed_ -= span;
        nextBurst_ = 0;
    }
    // The fraction of a particle carries over: at 10 per second and steps of 0.25 s, the first
    // step emits 2 and keeps 0.5, the second emits 3.
    emitDebt_ += std::max(rateOverTime, 0.0f) * dt;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
}

void ParticleEffect::onEnable() {
    engine().systemOrAdd<RenderWorld>().add(*this);
    if (playOnEnable) play();
}

void ParticleEffect::onDisable() {
    engine().systemOrAdd<RenderWorld>().remove(*this);
    emitting_ = false;
    particles_.clear();
}

}  // namespace platform::render
