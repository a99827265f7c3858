#pragma once

#include "platform/core/ObjectRef.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

// The object tagged "Player", as the animals look it up every frame. A player
// once found is kept while it is still active in the scene and still carries
// the tag, so the scene is walked again only when it is gone.
class PlayerFinder {
public:
    platform::GameObject* find(platform::Engine& engine);

private:
    platform::ObjectRef player_;
};
