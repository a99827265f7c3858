#pragma once

#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
class CameraLookSc;
class InspectionViews;

namespace scenes {

// The armoury's stand by the hide, in front of the camera's home pose
// (0, 0, -2) facing +z: a pedestal with a glowing rim under a lamp's beam,
// and on it the turntable "GunsModels" (off) carrying the six rifles of the
// hunt's table, each made by the hunt's own rifle builder, all off, their
// long axis across the view (HuntBalance::rifles, as in the hunt). The camera gets CameraLookSc, spinning the
// turntable, with its five close-up views on the turntable (kept on the
// camera's side by InspectionViews).
struct ArmouryStandHandles {
    platform::GameObject* models = nullptr;     // "GunsModels", the turntable
    std::vector<platform::GameObject*> rifles;  // by rifle number
    CameraLookSc* look = nullptr;
    InspectionViews* views = nullptr;
};

class ArmouryStand {
public:
    // Below this the ground of the stand's surroundings lies.
    static constexpr float kFloor = -1.3f;

    static ArmouryStandHandles build(platform::Engine& engine, platform::GameObject& camera);
};

}  // namespace scenes
