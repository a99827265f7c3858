/*
 * Checks how the hunt's controller dresses a level as snow, forest, jungle or the scene's own
 * look. Menu flags, saved unlock numbers and the level are set before a small scene is built,
 * because the controller does its work as the scene's hooks are released; the result is read from
 * materials, water, snowfall, fog and sky. Flags and saved numbers outlive a scene, which the
 * tests with two loads rely on. A table covers the combinations of choice and unlock, and separate
 * tests cover the snow unlock, the per-frame jungle flag and missing references.
 */
#include <array>
#include <string>
#include <vector>

#include "hunt/Game_Controller.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "progress/GlobalScripts.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::Prefs;
using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::MeshRenderer;
using platform::render::RenderSettings;

namespace {

// The order matches the groups and the slot columns in load(), so one index means the same mesh
// group in all three. Every name starts with one of the capitals that look() cuts at.
constexpr const char* kGroups[8] = {"Cliff", "DirtEdge", "GroudBrush", "Trees", "WallRoof", "Piper", "Terrain",
                                    "TexFased"};

// A small hunt scene: two renderers per mesh group wearing the scene's own
// "Built" material, the pond, the snowfall (off) and the controller wired to
// all of it, with the 24 materials named as the environment names them.
class Game_ControllerTest : public EngineTest {
protected:
    struct Scene {
        Game_Controller* controller = nullptr;
        GameObject* water = nullptr;
        GameObject* snowfall = nullptr;
        std::vector<MeshRenderer*> renderers;
    };

    Scene load() {
        Scene s;
        // Component hooks are held back until this leaves scope at the end of load(). Without it
        // the controller would start as soon as it is added, before its water, meshes and
        // materials are set. The look is therefore applied by the time load() returns, with no
        // frame needed.
        platform::Engine::HookDeferral defer(engine());
        s.water = engine().createObject("water");
        s.snowfall = engine().createObject("Snowfalling");
        s.snowfall->setActive(false);
        auto* gc = engine().createObject("Game_Controller")->addComponent<Game_Controller>();
        gc->water = s.water;
        gc->Snowfalling = s.snowfall;
        std::array<Game_Controller::Renderers*, 8> groups = {&gc->CliffMesh, &gc->DirtEdgeMesh, &gc->GroundBrushMesh,
                                                             &gc->TreeMesh,  &gc->WallMesh,     &gc->PipeMesh,
                                                             &gc->TerrainMesh, &gc->TexFasedMesh};
        const auto mesh = platform::render::MeshFactory::box();
        for (auto* group : groups) {
            for (int i = 0; i < 2; ++i) {
                auto* r = engine().createObject("Piece")->addComponent<MeshRenderer>(mesh, built_);
                group->emplace_back(r);
                s.renderers.push_back(r);
            }
        }
        // Rows follow envs and columns follow kGroups: slots[2][1] is JungleEdge and receives the
        // material named JungleDirtEdge.
        std::array<std::array<MaterialPtr*, 8>, 3> slots = {{
            {&gc->SnowCliff, &gc->SnowDirtEdge, &gc->SnowGroudBrush, &gc->SnowTrees, &gc->SnowWallRoof, &gc->SnowPiper,
             &gc->SnowTerrain, &gc->SnowTexFased},
            {&gc->ForestCliff, &gc->ForestDirtEdge, &gc->ForestGroudBrush, &gc->ForestTrees, &gc->ForestWallRoof,
             &gc->ForestPiper, &gc->ForestTerrain, &gc->ForestTexFased},
            {&gc->JungleCliff, &gc->JungleEdge, &gc->JungleGroudBrush, &gc->JungleTrees, &gc->JungleWallRoof,
             &gc->JunglePiper, &gc->JungleTerrain, &gc->JungleTexFased},
        }};
        const char* envs[3] = {"Snow", "Forest", "Jungle"};
        for (int e = 0; e < 3; ++e) {
            for (int g = 0; g < 8; ++g) *slots[e][g] = Material::make(std::string(envs[e]) + kGroups[g]);
            gc->skyboxes.push_back(Material::makeSky(std::string(envs[e]) + "Sky", {}));
        }
        s.controller = gc;
        return s;
    }

    // The environment every group shows: "Snow", "Forest", "Jungle" or "Built".
    static std::string look(const Scene& s) {
        const std::string first = s.renderers.front()->material()->name;
        // Cuts the group name off: SnowCliff stops at C and leaves Snow. Built contains none of
        // these capitals, so the search finds nothing and substr keeps the whole name.
        const std::string env = first.substr(0, first.find_first_of("CDGTWP"));
        for (std::size_t i = 0; i < s.renderers.size(); ++i) {
            const std::string name = s.renderers[i]->material()->name;
            // One renderer that differs makes the scene mixed, so a group left undressed cannot
            // pass. Built must match whole, an environment by its prefix.
            if (env == "Built" ? name != "Built" : name.rfind(env, 0) != 0) return "mixed";
        }
        return env;
    }

    void nextLoad(Scene& s) {
        // The old objects are destroyed and a frame is run so that they are gone before the new
        // set is built. Static flags and saved numbers are left alone, and s ends up pointing at
        // the new objects.
        for (GameObject* o : {s.water, s.snowfall, &s.controller->gameObject()}) engine().destroy(o);
        for (MeshRenderer* r : s.renderers) engine().destroy(&r->gameObject());
        frames(1);
        s = load();
    }

    MaterialPtr built_ = Material::make("Built");
};

struct Choice {
    // Also becomes the test's name once spaces and punctuation are dropped, so two rows must still
    // differ after that.
    const char* what;
    bool snow, forest, jungle;
    bool selectionTemp;  // LevelSelection.temp
    // Zero means the value is not stored at all. In the rows, a saved temp of 10 unlocks jungle
    // and a saved temp1 of 15 unlocks snow.
    int savedTemp, savedTemp1;
    int level;
    // Then
    const char* look;
    // Water stays when neither snow nor jungle takes effect; snowfall follows the snow flag even
    // where another look wins the materials.
    bool water, snowfall;
    int savedTemp1After;
    // A choice that is still locked has its flag withdrawn during the load, so these can differ
    // from snow and jungle above.
    bool snowAfter, jungleAfter;
};

// Where snow meets jungle or forest, the other one decides materials, sky and fog, while snow
// still brings its snowfall.
const Choice kChoices[] = {
    {"jungle chosen before it is unlocked", false, false, true, true, 0, 0, 3, "Jungle", false, false, 0, false,
     true},
    {"jungle flag left by the menu without the choice", false, false, true, false, 0, 0, 3, "Built", true, false, 0,
     false, false},
    {"jungle unlocked", false, false, true, false, 10, 0, 3, "Jungle", false, false, 0, false, true},
    {"snow before any late level", true, false, false, false, 10, 0, 3, "Built", true, false, 0, false, false},
    {"snow unlocked", true, false, false, false, 0, 15, 3, "Snow", false, true, 15, true, false},
    {"forest", false, true, false, false, 0, 0, 0, "Forest", true, false, 0, false, false},
    {"snow and jungle: snowfall, jungle look", true, false, true, false, 10, 15, 20, "Jungle", false, true, 15, true,
     true},
    {"snow and forest: forest decides", true, true, false, false, 0, 15, 3, "Forest", false, true, 15, true, false},
    {"nothing chosen", false, false, false, false, 10, 15, 3, "Built", true, false, 15, false, false},
    {"first late level stores the snow unlock, not yet snow", true, false, false, false, 0, 0, 14, "Built", true,
     false, 15, false, false},
};

class Game_ControllerChoices : public Game_ControllerTest, public testing::WithParamInterface<Choice> {};

TEST_P(Game_ControllerChoices, DressesTheHunt) {
    const Choice& c = GetParam();
    Game_Controller::Snow = c.snow;
    Game_Controller::Forest = c.forest;
    Game_Controller::Jungle = c.jungle;
    LevelSelectionFlags::temp = c.selectionTemp;
    if (c.savedTemp) Prefs::setInt("temp", c.savedTemp);
    if (c.savedTemp1) Prefs::setInt("temp1", c.savedTemp1);
    GlobalScripts::CurrLevelIndex = c.level;
    // Fog is global render state; starting from off gives the check on an undressed scene its
    // meaning.
    RenderSettings::setFog(false);

    const Scene s = load();

    EXPECT_EQ(Game_Controller::instance.get(), s.controller);
    EXPECT_EQ(look(s), c.look);
    EXPECT_EQ(s.water->activeSelf(), c.water);
    EXPECT_EQ(s.snowfall->activeSelf(), c.snowfall);
    EXPECT_EQ(Prefs::getInt("temp1"), c.savedTemp1After);
    EXPECT_EQ(Game_Controller::Snow, c.snowAfter);
    EXPECT_EQ(Game_Controller::Jungle, c.jungleAfter);
    EXPECT_EQ(platform::Log::contains("True"), std::string(c.look) == "Jungle");
    const std::string look = c.look;
    if (look == "Built") {
        EXPECT_FALSE(RenderSettings::fog());
        EXPECT_EQ(RenderSettings::skybox(), nullptr);
        return;
    }
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::skybox()->name, look + "Sky");
    const glm::vec4 fog = RenderSettings::fogColor();
    if (look == "Snow") {
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.013f);
        // Scaling to 0..255 and rounding compares the colour in whole steps, so small float errors
        // do not matter. Forest and jungle share the other fog.
        EXPECT_EQ(glm::ivec3(glm::round(glm::vec3(fog) * 255.0f)), glm::ivec3(152, 152, 152));
    } else {
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.008f);
        EXPECT_EQ(glm::ivec3(glm::round(glm::vec3(fog) * 255.0f)), glm::ivec3(198, 164, 89));
    }
    EXPECT_FLOAT_EQ(fog.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Choices, Game_ControllerChoices, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<Choice>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p) {
                                 // A parameterised test's name may hold no spaces or punctuation.
                                 // The cast is needed because isalnum is undefined for negative
                                 // char values.
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

TEST_F(Game_ControllerTest, TheFirstLateLevelUnlocksSnowForTheNextLoad) {
    Game_Controller::Snow = true;
    GlobalScripts::CurrLevelIndex = 14;
    Scene s = load();
    // Level 14 stores 15 but is judged on what was stored before, so this load keeps the scene's
    // own look and clears the snow flag.
    EXPECT_EQ(look(s), "Built");
    EXPECT_EQ(Prefs::getInt("temp1"), 15);

    // The menu sets the snow flag again; any level now shows snow.
    Game_Controller::Snow = true;
    GlobalScripts::CurrLevelIndex = 2;
    nextLoad(s);
    EXPECT_EQ(look(s), "Snow");
    EXPECT_TRUE(s.snowfall->activeSelf());
    EXPECT_FALSE(s.water->activeSelf());
}

TEST_F(Game_ControllerTest, UnlockedTwoSetsTheJungleFlagEveryFrame) {
    Scene s = load();
    frames(2);
    EXPECT_FALSE(Game_Controller::Jungle);
    // 3 must not set the flag: the check is for the value 2, not for at least 2.
    Prefs::setInt("Unlocked", 3);
    frames(1);
    EXPECT_FALSE(Game_Controller::Jungle);
    Prefs::setInt("Unlocked", 2);
    frames(1);
    EXPECT_TRUE(Game_Controller::Jungle);
    // Only the flag: the look waits for the next load, where the unlock check may withdraw it.
    EXPECT_EQ(look(s), "Built");
    nextLoad(s);
    EXPECT_EQ(look(s), "Built");
    // No frame has run since the second load. One more would set the flag again, because Unlocked
    // still holds 2.
    EXPECT_FALSE(Game_Controller::Jungle);
}

TEST_F(Game_ControllerTest, AbsentObjectsMaterialsAndSkiesAreSkipped) {
    GameObject* gone = engine().createObject("Gone");
    // Gives a reference whose object is destroyed below, the state of a list entry whose renderer
    // has left the scene.
    const platform::Ref<MeshRenderer> removed(gone->addComponent<MeshRenderer>());
    engine().destroy(gone);
    frames(1);
    ASSERT_FALSE(removed);

    Game_Controller::Jungle = true;
    LevelSelectionFlags::temp = true;
    MeshRenderer* kept = nullptr;
    Game_Controller* gc = nullptr;
    {
        platform::Engine::HookDeferral defer(engine());
        gc = engine().createObject("Game_Controller")->addComponent<Game_Controller>();
        kept = engine().createObject("Piece")->addComponent<MeshRenderer>(platform::render::MeshFactory::box(), built_);
        gc->TreeMesh = {kept, removed};
        gc->water = platform::ObjectRef(removed.objectHandle());
    }
    // No jungle material and no sky: the renderer keeps its own, the sky stays; fog still applies.
    EXPECT_EQ(Game_Controller::instance.get(), gc);
    EXPECT_EQ(kept->material(), built_);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.008f);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

}  // namespace
