#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {
class GameObject;
namespace render {
class MeshRenderer;
}
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace platform

// Set-up of the hunt scene. Creation: the level's animal count and time limit
// from the per-level tables (the countdown must have been created first).
// Start: the spawn points and player positions are collected and one copy of
// the level's animal template is placed per animal on a random free point.
//
// It also runs the level's thermal vision: the thermal button (Infra_Active)
// locks itself, turns the tint of "FPSCamera" on, the fog off for the rest of
// the level, shows the organ markers (first child of each organ object) of
// the animals and, in levels with a material slot, dresses the animals'
// models in DummyMaterials of the slot. 15 s of game time later (drained in
// the frame hook, so pausing halts it) the tint goes, the slot's
// StandredMaterial comes back and the button is usable again; the fog stays
// off and the markers stay on.
//
// When every spawn point is taken, an animal is not spawned: one error line
// is logged for it, its entry of Animals stays empty, and the level's kill
// target on the flow controller is lowered to the number of animals really
// spawned, so the level can still be won.
class LevelsContoller : public platform::ComponentOf<LevelsContoller> {
public:
    static platform::Ref<LevelsContoller> instance;
    // Unused by the game; kept with the scene's fields.
    static bool Played_once;
    static bool isReached;

    // Per spawn point: 0 free, 1 taken.
    std::vector<int> isallocated;
    platform::ObjectRef Targets_Root;
    platform::ObjectRef Player_Root;
    int Total_TargetCount = 0;
    platform::ObjectRef MainPlayer;
    // Time limit per level, seconds (levels 0 to 40).
    std::vector<float> TimeCount;
    // Animal count per level (levels 0 to 39; level 40 keeps Total_TargetCount).
    std::vector<int> TargetCount;
    std::vector<platform::render::MaterialPtr> DummyMaterials;
    std::vector<platform::render::MaterialPtr> StandredMaterial;
    std::vector<platform::ObjectRef> Animals;
    std::vector<platform::ObjectRef> AnimalLungs, AnimalBrain, AnimalHeart;
    // Its children are the animal templates, one per level.
    platform::ObjectRef TargetsObject;
    std::vector<platform::ObjectRef> RandomPostions;
    std::vector<platform::ObjectRef> PlayerPostions;
    int PlayerPosNo = 0;

    platform::Ref<platform::ui::Image> infraimg;
    bool isInfrared = false;
    float infraTime = 15.0f;
    platform::Ref<platform::ui::Button> infra_btn;

    // Seconds of thermal vision per press.
    static constexpr float kInfraSeconds = 15.0f;
    // The slot of DummyMaterials / StandredMaterial the level's animals wear
    // (levels 10 and 12 to 20), or -1 when they keep their own material.
    static int materialSlot(int level);
    // The thermal button's press, the button passing itself.
    void Infra_Active(platform::ui::Button* btn);
    // The tint at once, thermal vision itself 1 s later (Fliteroff).
    void Fliter();
    void Fliteroff();
    // Applies isInfrared: on (tint, fog off, slot materials, markers) or off
    // (tint off, normal slot materials).
    void Infrared();
    // An animal that gave way to another form of it (ChangeAi): the copy takes
    // its entry of Animals and of the organ lists, and looks as the animal
    // did under thermal vision (slot skin while it runs, markers once lit).
    void replaceAnimal(const platform::GameObject& animal, platform::GameObject& copy);

    std::vector<platform::ObjectRef> Targets_Position_Holder, Player_PositionHolder;
    platform::ObjectRef fpscamera;
    int EnvironmentNo = 0;
    int index = 0;
    platform::Ref<platform::render::MeshRenderer> TerrainMesh;
    platform::render::MaterialPtr ForestTerrain, SnowTerrain, TransparentTerrain;
    bool isExist = false;

    static constexpr int kLastLevel = 40;
    // Levels 0 to 4 draw among the first this many spawn points.
    static constexpr int kFirstLevelsPoints = 4;

    void AssignedTarget_RandomPostion(int ignored);
    void AssignedPlayer_RandomPostion(int ignored);
    void Target_Instantiater();
    void EnemyGenerator(int animalCount);
    void ActiveMainPlayer(platform::GameObject* player);

    // The child of TargetsObject the level's animals are copied from: the
    // level's own, except levels 13 and 14, which reuse those of levels 0 and 1.
    static int templateIndex(int level);
    // Animals placed by the last Target_Instantiater.
    int spawnedCount() const { return spawned_; }

    void onCreate() override;
    void onStart() override;
    // Drains thermal vision by the frame's game time and ends it at 0.
    void onFrame() override;
    void onDestroy() override;

    static void resetStatics();

private:
    // The free spawn point for draw r: r itself, else the first free above,
    // else the nearest free below; -1 when every point is taken.
    int freePointFor(int r) const;
    void collectOrgans();

    int spawned_ = 0;
    // The skin each entry of Animals wore when thermal vision dressed it, put
    // back when it ends: StandredMaterial for the level's own animals, the
    // aggressive form's own (red-eyed) skin for an animal that turned.
    std::vector<platform::render::MaterialPtr> ownSkins_;
};
