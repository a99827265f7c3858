/*
 * Holds the shared kill-cam switch, which resetStatics puts back to false. Both hooks raise it
 * before passing their arguments on, so the BulletCamPreset code already finds it up.
 */
#include "rifle/follow.h"

#include "platform/core/StaticState.h"

bool follow::followChk = false;

namespace {
const platform::StaticState::Registration registration(&follow::resetStatics);
}  // namespace

void follow::resetStatics() { followChk = false; }

void follow::FirstDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point) {
    followChk = true;
    BulletCamPreset::FirstDetected(bullet, receiver, point);
}

void follow::TargetDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point) {
    followChk = true;
    BulletCamPreset::TargetDetected(bullet, receiver, point);
}
