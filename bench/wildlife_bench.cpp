// Roaming animals on the hunt-sized map: the build of every animal template,
// and one frame of a herd of 24 copies (two of each kind, the most a level
// spawns) on a hilly heightfield, wandering (Enemy moving each capsule, the
// zones following the clips' bones) against the same herd standing still
// with the wandering switched off (clips and zone sync only), in the same run.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/HeightfieldCollider.h"
#include "scenes/animals/AnimalTemplates.h"
#include "wildlife/Enemy.h"

namespace {

constexpr float kHalfMap = 200.0f;
constexpr int kFrames = 600;

float hills(float x, float z) { return 3.0f * std::sin(x / 25.0f) * std::cos(z / 30.0f); }

void layHills(platform::Engine& engine) {
    const int n = static_cast<int>(2.0f * kHalfMap) + 1;
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            heights.push_back(hills(-kHalfMap + static_cast<float>(c), -kHalfMap + static_cast<float>(r)));
    }
    platform::GameObject* ground = engine.createObject("Terrain");
    ground->transform().setPosition({-kHalfMap, 0.0f, -kHalfMap});
    ground->addComponent<platform::physics::HeightfieldCollider>()->setHeights(n, n, 1.0f,
                                                                               std::move(heights));
}

// Milliseconds per frame of a fresh herd, wandering or standing.
double herdFrame(bool wandering) {
    platform::Random::seed(1);
    platform::Engine engine;
    layHills(engine);
    std::vector<Enemy*> herd;
    for (int i = 0; i < 24; ++i) {
        const AnimalKind kind = kAllAnimalKinds[static_cast<std::size_t>(i % 12)];
        platform::GameObject* tpl = AnimalTemplates::build(engine, kind);
        const float x = -100.0f + 9.0f * static_cast<float>(i);
        const glm::vec3 at(x, hills(x, 20.0f) + 0.5f, 20.0f);
        const glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
        herd.push_back(engine.instantiate(*tpl, nullptr, &at, &facing)->getComponent<Enemy>());
    }
    for (int i = 0; i < 60; ++i) engine.runFrame();  // land and settle
    for (Enemy* e : herd) e->setEnabled(wandering);
    const double seconds = medianSeconds(5, [&] {
        for (int i = 0; i < kFrames / 5; ++i) engine.runFrame();
    });
    return seconds / (kFrames / 5) * 1000.0;  // NOLINT(bugprone-integer-division): whole frames per run
}

}  // namespace

int main() {
    platform::Log::setEcho(false);
    const double build = medianSeconds(5, [] {
        platform::Engine engine;
        for (AnimalKind kind : kAllAnimalKinds) AnimalTemplates::build(engine, kind);
    });
    std::printf("figure: animal_templates_build_all %.2f ms\n", build * 1000.0);
    const double wandering = herdFrame(true);
    const double standing = herdFrame(false);
    std::printf("figure: herd24_frame_wandering %.3f ms\n", wandering);
    std::printf("figure: herd24_frame_standing %.3f ms\n", standing);
    std::printf("figure: herd24_wandering_over_standing %.2f\n", wandering / standing);
    return 0;
}
