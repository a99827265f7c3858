/*
 * Returns the remembered player while it still qualifies, else searches by tag; a failed search is
 * repeated at the next call.
 */
#include "wildlife/PlayerFinder.h"

#include "platform/core/Engine.h"

platform::GameObject* PlayerFinder::find(platform::Engine& engine) {
    platform::GameObject* p = player_.get();
    if (p && p->activeInHierarchy() && p->compareTag("Player")) return p;
    p = engine.findWithTag("Player");
    player_ = platform::ObjectRef(p);
    return p;
}
