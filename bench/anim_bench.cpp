// Clip players and tweens per frame. A herd of animals, each a player of two
// looping clips over eight parts, half of them cross-fading, is measured
// against the same poses computed and written with GLM directly (the work a
// player cannot avoid); tweens are measured per running tween.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ClipPose.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

using platform::GameObject;
using platform::anim::ClipPlayer;
using platform::anim::ClipPose;
using platform::anim::WrapMode;

constexpr int kAnimals = 200;
constexpr int kParts = 8;
constexpr float kStep = 1.0f / 60.0f;
const char* const kPartNames[kParts] = {"Head", "Neck", "Body", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"};

// t is a phase, not seconds: the sine has period 1 in t, so a loop from 1 back to 0 joins without
// a jump. The part index shifts the phase and sets x, so part 3 sits at x 0.3. The swing in y is
// 0.05 at gait 1 and 0.01 at gait 0.2.
glm::vec3 partPosition(int part, float t, float gait) {
    return {0.1f * static_cast<float>(part),
            std::sin(6.2831853f * t + static_cast<float>(part)) * 0.05f * gait, 0.0f};
}

glm::quat partRotation(int part, float t, float gait) {
    return platform::Transform::euler(
        {std::sin(6.2831853f * t + static_cast<float>(part)) * 20.0f * gait, 0.0f, 0.0f});
}

// The returned clip holds a sampler that runs after this function has ended, so it must capture
// gait by value. It addresses parts by name, so an animal needs children named as in kPartNames.
platform::anim::AnimationClip gaitClip(const char* name, float length, float gait) {
    return {name, length, WrapMode::Loop, [gait](float t, ClipPose& pose) {
                for (int p = 0; p < kParts; ++p) {
                    pose.setLocalPosition(kPartNames[p], partPosition(p, t, gait));
                    pose.setLocalRotation(kPartNames[p], partRotation(p, t, gait));
                }
            }};
}

std::vector<GameObject*> herd(platform::Engine& engine) {
    std::vector<GameObject*> animals;
    for (int i = 0; i < kAnimals; ++i) {
        GameObject* a = engine.createObject("Animal");
        for (const char* part : kPartNames) engine.createObject(part, a);
        animals.push_back(a);
    }
    return animals;
}

}  // namespace

int main() {
    platform::Log::setEcho(false);

    double playerUs = 0.0;
    {
        // Each measurement builds its engine in a block of its own, so one herd is gone before the
        // next engine exists.
        platform::Engine engine;
        std::vector<ClipPlayer*> players;
        for (GameObject* a : herd(engine)) {
            auto* p = a->addComponent<ClipPlayer>();
            p->addClip(gaitClip("Run", 0.8f, 1.0f));
            p->addClip(gaitClip("Idle", 2.0f, 0.2f));
            p->play("Run");
            players.push_back(p);
        }
        // One untimed frame runs first, to keep start-up work out of the samples.
        engine.runFrame();
        int frame = 0;
        playerUs = medianSeconds(600,
                                 [&] {
                                     // Half the herd swaps gait every 30 frames with a 0.3 s fade: a
                                     // cross-fade is nearly always under way somewhere.
                                     if (++frame % 30 == 0) {
                                         for (std::size_t i = 0; i < players.size(); i += 2) {
                                             // Run at more than half weight fades to Idle, and
                                             // anything else fades back to Run. At frame 30 Run
                                             // has full weight, so Idle comes in; the fade takes
                                             // 18 frames of 1/60 s, so by frame 60 Run has faded
                                             // out and is chosen again.
                                             players[i]->crossFade(players[i]->isPlaying("Run") &&
                                                                           players[i]->weight("Run") > 0.5f
                                                                       ? "Idle"
                                                                       : "Run");
                                         }
                                     }
                                     // Players are advanced directly instead of through runFrame,
                                     // so the figure leaves out the rest of an engine frame. It
                                     // covers the whole herd, not one animal.
                                     for (ClipPlayer* p : players) p->advance(kStep);
                                 }) *
                   1e6;
    }

    double rawUs = 0.0;
    {
        platform::Engine engine;
        std::vector<std::vector<platform::Transform*>> parts;
        for (GameObject* a : herd(engine)) {
            std::vector<platform::Transform*> list;
            // Transforms are looked up before timing, so the raw loop pays for no search by name.
            for (const char* name : kPartNames) list.push_back(a->transform().find(name));
            parts.push_back(list);
        }
        double time = 0.0;
        int frame = 0;
        rawUs = medianSeconds(
                    600,
                    [&] {
                        time += kStep;
                        ++frame;
                        // The divisor 18 is 0.3 s in frames of 1/60 s. Frame 9 gives 0.5 and frame
                        // 20 gives 1.11, which the min below cuts to 1; frame 30 starts again at
                        // 0.
                        const float w = static_cast<float>((frame % 30) / 18.0);  // a fade in progress
                        // Phase within the 0.8 s loop: at 1.0 s, 1.25 loops have passed, which
                        // leaves 0.25.
                        const float run = static_cast<float>(std::fmod(time / 0.8, 1.0));
                        const float idle = static_cast<float>(std::fmod(time / 2.0, 1.0));
                        for (std::size_t i = 0; i < parts.size(); ++i) {
                            // Odd animals keep weight 0, which blends to the plain run pose.
                            const float k = i % 2 == 0 ? std::min(1.0f, w) : 0.0f;
                            for (int p = 0; p < kParts; ++p) {
                                const glm::vec3 pos =
                                    glm::mix(partPosition(p, run, 1.0f), partPosition(p, idle, 0.2f), k);
                                const glm::quat rot =
                                    glm::slerp(partRotation(p, run, 1.0f), partRotation(p, idle, 0.2f), k);
                                parts[i][static_cast<std::size_t>(p)]->setLocalPosition(pos);
                                parts[i][static_cast<std::size_t>(p)]->setLocalRotation(rot);
                            }
                        }
                    }) *
                1e6;
    }

    double tweenNs = 0.0;
    {
        platform::Engine engine;
        constexpr int kTweens = 2000;
        std::vector<GameObject*> objects;
        for (int i = 0; i < kTweens / 2; ++i) objects.push_back(engine.createObject("Mover"));
        auto& system = engine.systemOrAdd<platform::tween::TweenSystem>();
        // Two tweens per object make up kTweens. They last 1000 s while the 600 timed steps cover
        // only 10 s, so none ends during the measurement and the divisor below stays right.
        const auto restart = [&] {
            for (GameObject* o : objects) {
                platform::tween::Tween::moveTo(*o, {10, 0, 10}, 1000.0f);
                platform::tween::Tween::lookAt(*o, {0, 5, 20}, 1000.0f);
            }
        };
        restart();
        tweenNs = medianSeconds(600, [&] { system.animate(engine, kStep); }) * 1e9 / kTweens;
    }

    std::printf("figure: anim_herd_frame_us %.1f us\n", playerUs);
    std::printf("figure: anim_herd_raw_glm_frame_us %.1f us\n", rawUs);
    // Above 1, the players cost more than the direct writes: 300 us against 200 us prints 1.50.
    std::printf("figure: anim_player_vs_raw_ratio %.2f\n", playerUs / rawUs);
    std::printf("figure: tween_step_ns %.1f ns\n", tweenNs);
    return 0;
}
