#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class Engine;
class GameObject;
}
class Gun;

// What tells one rifle model from another.
struct RifleTraits {
    std::string name = "Rifle";
    std::vector<float> zoomFOVs{60.0f, 30.0f, 15.0f, 7.0f};
    float fireRate = 0.2f;
    float kickPower = 10.0f;
    float cooldownTime = 0.8f;
    float boltTime = 0.35f;
    bool semiAuto = false;
    int clipSize = 30;
    int bulletNum = 1;
    int spread = 0;
    float mouseSensitive = 1.0f;
    // Damage of one bullet before the hit zone's multiplier.
    int damage = 10;
    // Lengths of the bolt and reload clips, in seconds.
    float boltSeconds = 0.9f;
    float reloadSeconds = 1.6f;
    glm::vec4 color{0.22f, 0.2f, 0.18f, 1.0f};
};

// The six rifles of the armoury, by rifle number 0 to 5.
std::vector<RifleTraits> defaultRifles();

// A rifle model below parent (the gun-view layer), named traits.name: a Gun
// with its clip player ("Idle", "Shoot", "Bolt", "Reload"), sound source and
// sounds, and the children "Model" (what the clips move: "Model/Bolt",
// "Model/Magazine"), "ShellSpawn" and "FireGlow". Scene references (bullet,
// cameras, aim markers, time manager) are left for the rig to set.
Gun* buildRifleModel(platform::Engine& engine, platform::GameObject* parent, const RifleTraits& traits);
// Where buildRifleModel rests a rifle in its parent's space (before the Gun
// lowers it for the sway to raise).
glm::vec3 rifleRestPosition();

// A cartridge case: a small body with a box collider on the ignore-raycast layer.
platform::GameObject* buildShellTemplate(platform::Engine& engine);
