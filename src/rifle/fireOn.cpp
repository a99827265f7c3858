/*
 * Copies the bullet template at this object's position; the identity quaternion has w first, as
 * glm expects.
 */
#include "rifle/fireOn.h"

#include "platform/core/Engine.h"

void fireOn::fire() {
    const platform::GameObject* original = bullet.get();
    if (!original) return;
    const glm::vec3 at = transform().position();
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    engine().instantiate(*original, nullptr, &at, &none);
}
