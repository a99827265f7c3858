/*
 * Special members are defined here, where Native is complete, because unique_ptr must delete it;
 * failed leaves native_ null, so valid() is false.
 */
#include "platform/nav/NavMeshData.h"

#include "platform/nav/internal/NavMeshNative.h"

namespace platform::nav {

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() = default;

std::shared_ptr<NavMeshData> NavMeshData::failed(std::string error, const NavMeshSettings& settings) {
    std::shared_ptr<NavMeshData> data(new NavMeshData());
    data->error_ = std::move(error);
    data->settings_ = settings;
    return data;
}

}  // namespace platform::nav
