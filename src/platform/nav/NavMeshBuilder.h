#pragma once

#include <functional>
#include <memory>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSettings.h"

namespace platform::nav {

// Builds a navmesh from static geometry. Pure: it reads only its arguments,
// touches no engine or scene state and logs nothing, so a scene's preparation
// can run it off the main thread; install the result on the main thread with
// NavigationSystem::install. report, when given, is called on the calling
// thread with progress 0..1. Never returns null: a failure gives data that is
// not valid(), with the reason.
class NavMeshBuilder {
public:
    static std::shared_ptr<NavMeshData> build(const NavGeometry& geometry,
                                              const NavMeshSettings& settings = {},
                                              const std::function<void(float)>& report = {});
};

}  // namespace platform::nav
