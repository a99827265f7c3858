/*
 * Deactivates its whole object through a delayed call made at start.
 */
#include "rifle/camoff.h"

#include "platform/core/GameObject.h"

void camoff::onStart() {
    invoke("Off", kDelay, [this] { Off(); });
}

void camoff::Off() { gameObject().setActive(false); }
