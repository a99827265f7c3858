/*
 * Places its object relative to a target each late frame, writing the position before the rotation
 * because lookAt aims from the position just set.
 */
#include "rifle/CameraFollowRotate.h"

#include "platform/core/GameObject.h"

void CameraFollowRotate::onLateFrame() {
    const platform::GameObject* followed = target.get();
    if (!followed) return;
    const platform::Transform& t = followed->transform();
    transform().setPosition(offsetPositionSpace == Space::Self ? t.transformPoint(offsetPosition)
                                                               : t.position() + offsetPosition);
    if (lookAt) {
        transform().lookAt(t.position());
    } else {
        transform().setRotation(t.rotation());
    }
}
