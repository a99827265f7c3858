#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform::render {
class MeshRenderer;
}

// The selection screen's class-level flags LevelSelection.temp and
// LevelSelection.temp1, kept here below the front end so that the hunt can
// read them: temp is set when the jungle (or snow with it) was chosen on the
// environment panel and lets the jungle flag stand without the jungle unlock;
// temp1 would do the same for snow. LevelSelection owns and writes them.
struct LevelSelectionFlags {
    static bool temp;
    static bool temp1;
};

// Dresses the hunt scene as snow, forest or jungle when the scene is created:
// it first withdraws a jungle or snow choice that progress has not unlocked
// (saved "temp" / "temp1", unless the selection flags above allow it),
// records the snow unlock once a level of index 14 or more starts, then for
// each flag still set, in the order snow, forest, jungle, turns the weather
// objects, fog and sky to that environment and gives every renderer of the
// eight mesh groups that environment's material. When several flags are set
// the last one applied decides fog, sky and materials; when none is, the
// scene keeps the look it was built with. Absent objects, renderers,
// materials and sky entries are skipped.
class Game_Controller : public platform::ComponentOf<Game_Controller> {
public:
    static bool Snow;
    static bool Forest;
    static bool Jungle;
    static platform::Ref<Game_Controller> instance;

    platform::ObjectRef Snowfalling;
    // Rain effect; nothing switches it.
    platform::ObjectRef Raining;
    platform::ObjectRef water;

    platform::render::MaterialPtr SnowCliff, ForestCliff, JungleCliff;
    platform::render::MaterialPtr SnowDirtEdge, ForestDirtEdge, JungleEdge;
    platform::render::MaterialPtr SnowGroudBrush, ForestGroudBrush, JungleGroudBrush;
    platform::render::MaterialPtr SnowTrees, ForestTrees, JungleTrees;
    platform::render::MaterialPtr SnowWallRoof, ForestWallRoof, JungleWallRoof;
    platform::render::MaterialPtr SnowPiper, ForestPiper, JunglePiper;
    platform::render::MaterialPtr SnowTerrain, ForestTerrain, JungleTerrain;
    platform::render::MaterialPtr SnowTexFased, ForestTexFased, JungleTexFased;

    using Renderers = std::vector<platform::Ref<platform::render::MeshRenderer>>;
    Renderers CliffMesh, DirtEdgeMesh, GroundBrushMesh, TreeMesh, WallMesh, PipeMesh, TerrainMesh,
        TexFasedMesh;

    // Sky materials: 0 snow, 1 forest, 2 jungle.
    std::vector<platform::render::MaterialPtr> skyboxes;

    void onCreate() override;
    // While the saved "Unlocked" is 2 the jungle flag is set again (it shows
    // at the next hunt load, where the creation hook may withdraw it).
    void onFrame() override;

    static void resetStatics();

private:
    enum class Look { Snow, Forest, Jungle };
    void apply(Look look);
};
