/*
 * Static flags hold the chosen environment, and the creation hook turns them into a look: it
 * withdraws what is still locked, then calls apply once for each flag left. apply derives fog, sky
 * and one material for each of eight mesh groups from a single Look value. The frame hook only
 * raises the jungle flag, so that change waits for the next creation hook to become visible.
 */
#include "hunt/Game_Controller.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"

using platform::Prefs;
using platform::render::MaterialPtr;
using platform::render::RenderSettings;

bool LevelSelectionFlags::temp = false;
bool LevelSelectionFlags::temp1 = false;

bool Game_Controller::Snow = false;
bool Game_Controller::Forest = false;
bool Game_Controller::Jungle = false;
platform::Ref<Game_Controller> Game_Controller::instance;

namespace {
const platform::StaticState::Registration registration(&Game_Controller::resetStatics);

// Saved values that unlock the jungle and the snow.
constexpr int kJungleUnlocked = 10;
constexpr int kSnowUnlocked = 15;
// From this level on, starting a hunt unlocks the snow.
constexpr int kSnowLevel = 14;
// Compared for equality, so a saved value of 3 would not raise the jungle flag.
constexpr int kUnlockedGivesJungle = 2;

// Scales 0 to 255 channels to the 0 to 1 range with full opacity: 152 becomes about 0.596.
glm::vec4 rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

void setActive(const platform::ObjectRef& ref, bool on) {
    if (platform::GameObject* o = ref.get()) o->setActive(on);
}

// A null material returns before the loop, so the group keeps the materials it already has.
void dress(const Game_Controller::Renderers& group, const MaterialPtr& material) {
    if (!material) return;
    for (const auto& r : group) {
        if (platform::render::MeshRenderer* renderer = r.get()) renderer->setMaterial(material);
    }
}
}  // namespace

// Clears the flags held in memory only; the saved unlocks in Prefs stay as they are.
void Game_Controller::resetStatics() {
    Snow = false;
    Forest = false;
    Jungle = false;
    instance = nullptr;
    LevelSelectionFlags::temp = false;
    LevelSelectionFlags::temp1 = false;
}

void Game_Controller::onCreate() {
    instance = this;
    // Must run before the looks are applied below. Either the exact saved value or the selection
    // flag is enough to keep the choice.
    if (Prefs::getInt(progress::keys::temp) != kJungleUnlocked && !LevelSelectionFlags::temp) Jungle = false;
    if (Prefs::getInt(progress::keys::temp1) != kSnowUnlocked && !LevelSelectionFlags::temp1) Snow = false;
    // After the snow check: the level that first stores the unlock is not yet dressed as snow by it.
    if (GlobalScripts::CurrLevelIndex >= kSnowLevel) Prefs::setInt(progress::keys::temp1, kSnowUnlocked);

    // Separate ifs and not an else chain, so several looks can be applied in turn and the later
    // one overwrites fog, sky and materials.
    if (Snow) {
        setActive(water, false);
        setActive(Snowfalling, true);
        apply(Look::Snow);
    }
    // Forest has no unlock check and leaves the water as it is.
    if (Forest) apply(Look::Forest);
    if (Jungle) {
        platform::Log::info("True");
        setActive(water, false);
        apply(Look::Jungle);
    }
}

void Game_Controller::onFrame() {
    if (Prefs::getInt(progress::keys::Unlocked) == kUnlockedGivesJungle) Jungle = true;
}

void Game_Controller::apply(Look look) {
    const bool snow = look == Look::Snow;
    RenderSettings::setFog(true);
    // Only snow differs here; forest and jungle share the thinner, sand-coloured fog.
    RenderSettings::setFogDensity(snow ? 0.013f : 0.008f);
    RenderSettings::setFogColor(snow ? rgb(152, 152, 152) : rgb(198, 164, 89));
    // The order of the Look enumerators is the index into skyboxes, so reordering one means
    // reordering the other. With only two skies, jungle (2) fails the size test and the current
    // sky stays.
    const auto sky = static_cast<std::size_t>(look);
    if (sky < skyboxes.size() && skyboxes[sky]) RenderSettings::setSkybox(skyboxes[sky]);

    // Each row lists its materials in the order of the groups array below; pointers avoid copying
    // the material handles.
    const std::array<const MaterialPtr*, 8> materials =
        look == Look::Snow
            ? std::array<const MaterialPtr*, 8>{&SnowCliff,    &SnowDirtEdge, &SnowGroudBrush, &SnowTrees,
                                                &SnowWallRoof, &SnowPiper,    &SnowTerrain,    &SnowTexFased}
        : look == Look::Forest
            ? std::array<const MaterialPtr*, 8>{&ForestCliff,   &ForestDirtEdge, &ForestGroudBrush,
                                                &ForestTrees,   &ForestWallRoof, &ForestPiper,
                                                &ForestTerrain, &ForestTexFased}
            : std::array<const MaterialPtr*, 8>{&JungleCliff,   &JungleEdge,     &JungleGroudBrush,
                                                &JungleTrees,   &JungleWallRoof, &JunglePiper,
                                                &JungleTerrain, &JungleTexFased};
    // Paired with materials by position: index 3 joins TreeMesh with SnowTrees, ForestTrees or
    // JungleTrees. A new group needs an entry at the same place in all four lists.
    const std::array<const Renderers*, 8> groups = {&CliffMesh,   &DirtEdgeMesh, &GroundBrushMesh,
                                                    &TreeMesh,    &WallMesh,     &PipeMesh,
                                                    &TerrainMesh, &TexFasedMesh};
    for (std::size_t g = 0; g < groups.size(); ++g) dress(*groups[g], *materials[g]);
}
