#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::render {
class Camera;
}
class LevelsContoller;

namespace scenes {

// What the hunt scene's thermal vision needs around the level set-up:
//   - "ThermalButton" on the HUD (right, above the touch zoom button): a
//     button that passes itself to LevelsContoller::Infra_Active, its
//     "THERMAL" caption, the draining gauge "ThermalGauge" (the set-up's
//     infraimg) and a pulse (its animation) that invites the first press;
//     ThermalKey lets T press it on a desktop;
//   - the thermal tint (ColorTint in Thermal mode, off) on the main camera;
//   - "ThermalCamera" under the main camera, drawing only the organ markers'
//     layer over the tinted view, its field of view kept equal to the main
//     camera's by ThermalCamView, so the markers show inside the bodies;
//   - DummyMaterials / StandredMaterial for the material slots: the thermal
//     and the normal skin of each slot level's animal (slot 2 stays empty);
//     for the animal of the level being played the normal skin is the very
//     one its template wears, so that switching back restores it exactly.
// Build it after the set-up's templates and the rifle rig (its HUD and main
// camera), inside the scene build.
class ThermalVisionRig {
public:
    static void build(platform::Engine& engine, LevelsContoller& setup, platform::render::Camera& mainCamera,
                      platform::GameObject& hud);
};

}  // namespace scenes
