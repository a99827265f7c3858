/*
 * Each frame casts a ray along the object's forward axis and turns the result into marker colour,
 * labels and follow::followChk. The resting check comes first in onFrame and runs again in
 * onLateFrame, so a camera switched off between the two still loses its labels in that frame.
 */
#include "rifle/camRAy.h"

#include <cmath>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rifle/HitReceiver.h"
#include "rifle/follow.h"

namespace {
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

std::string camRAy::distanceText(float distance) { return std::to_string(std::lround(distance)) + "M"; }

void camRAy::hideLabels() {
    if (platform::ui::Text* label = BodyDetectiontext.get()) label->setEnabled(false);
    if (platform::ui::Text* distance = showDistance.get()) distance->setEnabled(false);
}

// An object without a camera component counts as not resting, so its ray goes on working.
bool camRAy::resting() {
    const auto* view = getComponent<platform::render::Camera>();
    if (!view || view->enabled()) return false;
    hideLabels();
    return true;
}

void camRAy::onLateFrame() { (void)resting(); }

void camRAy::onFrame() {
    // While the kill-cam has the view the aim ray rests: the marker and its
    // labels are hidden, and raising follow::followChk would undo a detector
    // that lowered it.
    if (resting()) return;
    platform::ui::Text* label = BodyDetectiontext.get();
    platform::ui::Text* distance = showDistance.get();
    platform::physics::RaycastHit hit;
    // A miss returns before anything is touched: marker, labels and followChk keep their last
    // state.
    if (!platform::physics::Physics::raycast(transform().position(), transform().forward(), 2000.0f, hit,
                                             ignoreWalkThru)) {
        return;
    }
    const platform::GameObject* object = hit.object.get();
    // A hit whose object reference is empty counts as no zone, which also keeps the later uses of
    // object from meeting null.
    const bool zone = object && object->getComponent<HitReceiver>();
    if (platform::ui::Image* aim = simpleAim.get()) {
        aim->color = zone ? kGreen : kRed;
        if (auto* marker = aim->gameObject().getComponent<platform::anim::AnimatorController>()) {
            marker->setEnabled(zone);
        }
    }
    if (!zone) {
        hideLabels();
        return;
    }
    // The ray only raises the switch; aiming off a zone does not lower it here.
    follow::followChk = true;
    if (label) {
        label->setEnabled(true);
        label->setText(object->compareTag("Head") ? "HEAD" : "BODY");
    }
    if (distance) {
        distance->setEnabled(true);
        distance->setText(
            distanceText(glm::distance(transform().position(), object->transform().position())));
    }
}
