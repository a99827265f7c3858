#pragma once

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "rifle/BulletCamPreset.h"
#include "rifle/HitReceiver.h"

// A bullet-camera behaviour that writes down every callback it is given:
// "Shoot", "FirstDetected Head", "TargetHited Body", "OnBulletDestroy".
class RecordingPreset : public platform::ComponentOf<RecordingPreset, BulletCamPreset> {
public:
    std::vector<std::string> calls;
    // How far ahead of the bullet the point of the last TargetDetected lay.
    float targetDetectedReach = -1.0f;

    void Shoot(platform::GameObject&) override { calls.push_back("Shoot"); }
    void FirstDetected(platform::GameObject&, HitReceiver& r, const glm::vec3&) override {
        calls.push_back("FirstDetected " + r.gameObject().name());
    }
    void TargetDetected(platform::GameObject& bullet, HitReceiver& r, const glm::vec3& point) override {
        calls.push_back("TargetDetected " + r.gameObject().name());
        targetDetectedReach = glm::distance(bullet.transform().position(), point);
    }
    void TargetHited(platform::GameObject&, HitReceiver& r, const glm::vec3&) override {
        calls.push_back("TargetHited " + r.gameObject().name());
    }
    void OnBulletDestroy() override { calls.push_back("OnBulletDestroy"); }

    std::size_t count(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};
