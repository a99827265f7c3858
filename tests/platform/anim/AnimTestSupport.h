#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ClipPose.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "support/EngineTest.h"

// A model with one child "Part", on an engine stepping 0.1 s a frame so that
// times and weights come out in round numbers.
class AnimTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine_.reset();
        engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{true, 0.1f});
        model = engine().createObject("Model");
        part = engine().createObject("Part", model);
        part->transform().setLocalPosition({0.0f, 5.0f, 0.0f});
        player = model->addComponent<platform::anim::ClipPlayer>();
    }

    glm::vec3 partPosition() const { return part->transform().localPosition(); }

    // A clip holding "Part" at a fixed position and yaw.
    static platform::anim::AnimationClip still(
        const char* name, glm::vec3 position, float yaw = 0.0f, float length = 1.0f,
        platform::anim::WrapMode mode = platform::anim::WrapMode::Loop) {
        return {name, length, mode, [position, yaw](float, platform::anim::ClipPose& pose) {
                    pose.setLocalPosition("Part", position);
                    pose.setLocalEulerAngles("Part", {0.0f, yaw, 0.0f});
                }};
    }
    // A clip moving "Part" to x = t (normalised time), y = 0.
    static platform::anim::AnimationClip ramp(const char* name, float length, platform::anim::WrapMode mode) {
        return {name, length, mode, [](float t, platform::anim::ClipPose& pose) {
                    pose.setLocalPosition("Part", {t, 0.0f, 0.0f});
                }};
    }

    platform::GameObject* model = nullptr;
    platform::GameObject* part = nullptr;
    platform::anim::ClipPlayer* player = nullptr;
};
