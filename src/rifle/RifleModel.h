#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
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
    // The model's proportions in metres: the long axis is z, the action's
    // front end at z = 0.175 (the barrel starts there, the stock ends 0.275
    // behind it).
    float barrelLength = 0.55f;
    float stockLength = 0.3f;
    float scopeLength = 0.28f;
    float scopeWidth = 0.045f;
    float magazineDepth = 0.09f;
};

// The six rifles of the armoury, by rifle number 0 to 5 (their damage is
// set by the hunt's balance table, HuntBalance::rifles, which the hunt's
// rifles and the armoury's models and cards are made from).
std::vector<RifleTraits> defaultRifles();

// Seconds from one shot to the next with the trigger held and rounds in the
// magazine: the fire rate for a semi-automatic; for a bolt action the
// cool-down after the shot and the bolt's clip up to the moment it chambers
// the next round (Gun::kChamberedAt of the clip).
float shotInterval(const RifleTraits& traits);

// The look of a rifle below model, every part on layer: "Stock" with its
// "ButtPlate", "Body", "Grip", "TriggerGuard", "Barrel", "Scope" with its
// "ScopeBell" and "ScopeMount", "Bolt" and "Magazine", in the proportions of
// traits.
// The hunt's rifle and the armoury's model on its stand are both made by it.
void buildRifleParts(platform::Engine& engine, platform::GameObject& model, const RifleTraits& traits,
                     int layer);

// The muzzle in the model's space.
glm::vec3 muzzlePoint(const RifleTraits& traits);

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
