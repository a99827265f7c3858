#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/nav/NavMeshSettings.h"

namespace platform::nav {

// A built navmesh, immutable once built: it may be shared between threads and
// installed into any number of engines (NavigationSystem::install). A failed
// build gives a NavMeshData that is not valid() and says why in error().
class NavMeshData {
public:
    // The backend's mesh; defined inside the navigation backend only.
    struct Native;

    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    static std::shared_ptr<NavMeshData> failed(std::string error, const NavMeshSettings& settings = {});

    bool valid() const { return native_ != nullptr; }
    const std::string& error() const { return error_; }
    const NavMeshSettings& settings() const { return settings_; }
    int tileCount() const { return tileCount_; }
    int polygonCount() const { return polygonCount_; }
    // Bounds of the input geometry.
    const glm::vec3& boundsMin() const { return boundsMin_; }
    const glm::vec3& boundsMax() const { return boundsMax_; }
    double buildSeconds() const { return buildSeconds_; }

    Native* native() const { return native_.get(); }

private:
    friend class NavMeshBuilder;
    NavMeshData();

    std::unique_ptr<Native> native_;
    std::string error_;
    NavMeshSettings settings_;
    int tileCount_ = 0;
    int polygonCount_ = 0;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    double buildSeconds_ = 0.0;
};

}  // namespace platform::nav
