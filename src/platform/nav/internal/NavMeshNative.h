#pragma once

#include <DetourNavMesh.h>

#include "platform/nav/NavMeshData.h"

namespace platform::nav {

// Backend-only: the Detour mesh behind a NavMeshData.
struct NavMeshData::Native {
    Native() = default;
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native() { dtFreeNavMesh(mesh); }

    dtNavMesh* mesh = nullptr;
};

}  // namespace platform::nav
