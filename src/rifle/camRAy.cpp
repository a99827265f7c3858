#include "rifle/camRAy.h"

#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "rifle/HitReceiver.h"
#include "rifle/follow.h"

void camRAy::onFrame() {
    platform::physics::RaycastHit hit;
    if (!platform::physics::Physics::raycast(transform().position(), transform().forward(), 2000.0f, hit,
                                             ignoreWalkThru)) {
        return;
    }
    const platform::GameObject* object = hit.object.get();
    const bool zone = object && object->getComponent<HitReceiver>();
    if (platform::ui::Image* aim = simpleAim.get()) aim->color = zone ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
    if (zone) follow::followChk = true;
}
