/*
 * Builds a self-contained outdoor scene from generated meshes and colours. Fog, ambient light and
 * sky are set first, then the sun and camera, the ground, the targets, the trees with rocks, and a
 * smoke emitter. One height function shapes the ground and also gives trees and rocks their
 * height, so they stay on the surface when it changes. Placement uses index arithmetic instead of
 * random numbers, so each build gives the same layout.
 */
#include "scenes/TestRangeScene.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

using namespace platform;
using namespace platform::render;

namespace {

glm::vec4 rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

// Pure function of x and z in world units; the ground mesh and the scattered objects must both use
// it, or trees would float or sink.
float groundHeight(float x, float z) {
    const float hills =
        2.2f * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 1.1f * std::sin(x * 0.057f + z * 0.043f);
    // Flat near the stand so the range reads clearly.
    const float d = std::sqrt(x * x + (z - 20.0f) * (z - 20.0f));
    // Distance is measured from (0, 20): up to 25 units the blend is 0 and the height exactly 0,
    // at 45 it is 0.5, from 65 on it is 1. The squared term then adds a rise of up to 6 units
    // towards the outside.
    const float blend = std::clamp((d - 25.0f) / 40.0f, 0.0f, 1.0f);
    return hills * blend + blend * blend * 6.0f * (0.5f + 0.5f * std::sin(x * 0.011f));
}

GameObject* place(Engine& engine, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                  const glm::vec3& at, float yaw = 0.0f) {
    GameObject* o = engine.createObject(name);
    o->transform().setPosition(at);
    o->transform().setEulerAngles({0.0f, yaw, 0.0f});
    o->addComponent<MeshRenderer>(mesh, material);
    return o;
}

// The parts overlap so no gap shows: at height 10 the trunk is 4 long and centred at 2, the lower
// cone starts at 3, and the upper one starts at 5.5 and is 4.5 high, ending at 10. Merging makes
// each tree a single mesh for one renderer.
MeshPtr treeMesh(float height) {
    const glm::mat4 trunk = glm::translate(glm::mat4(1.0f), {0.0f, height * 0.2f, 0.0f});
    const glm::mat4 low = glm::translate(glm::mat4(1.0f), {0.0f, height * 0.3f, 0.0f});
    const glm::mat4 high = glm::translate(glm::mat4(1.0f), {0.0f, height * 0.55f, 0.0f});
    return MeshFactory::merge({
        {MeshFactory::cylinder(0.18f, height * 0.4f, 6, rgb(104, 72, 46)), trunk},
        {MeshFactory::cone(height * 0.3f, height * 0.5f, 7, rgb(52, 108, 58)), low},
        {MeshFactory::cone(height * 0.22f, height * 0.45f, 7, rgb(66, 128, 64)), high},
    });
}

}  // namespace

void TestRangeScene::build(Engine& engine) {
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    // Squared exponential fog leaves exp(-(0.008 * d)^2) of a colour: about 53 percent at 100
    // units.
    RenderSettings::setFogDensity(0.008f);
    RenderSettings::setFogColor(rgb(198, 164, 89));
    RenderSettings::setAmbientLight({0.46f, 0.47f, 0.50f});
    RenderSettings::setSkybox(Material::makeSky(
        "ForestSky", {{0.36f, 0.56f, 0.84f}, {0.86f, 0.80f, 0.62f}, {0.55f, 0.50f, 0.38f}}));

    GameObject* sun = engine.createObject("Sun");
    sun->transform().setEulerAngles({48.0f, -35.0f, 0.0f});
    sun->addComponent<Light>()->setColor({1.0f, 0.95f, 0.84f});

    GameObject* eye = engine.createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->transform().setPosition({0.0f, 1.9f, 1.0f});
    eye->transform().setEulerAngles({4.0f, 0.0f, 0.0f});
    eye->addComponent<Camera>()->setFieldOfView(55.0f);

    const MaterialPtr terrain = Material::make("ForestTerrain");
    const auto ground = MeshFactory::heightfieldChunks(
        {420.0f, 420.0f}, 84, 84, 7, 7, groundHeight, [](const glm::vec3& c, const glm::vec3& n) {
            const float shade = 0.92f + 0.08f * std::sin(c.x * 1.7f + c.z * 2.3f);
            const glm::vec4 grass = rgb(122, 158, 74) * shade, rock = rgb(140, 128, 110) * shade;
            // n.y is 1 on level ground and falls as the slope steepens. Below 0.93 rock is mixed
            // in: 0.85 gives 0.08 * 6 = 0.48, and below about 0.76 it is all rock.
            return n.y > 0.93f ? grass : glm::mix(grass, rock, std::clamp((0.93f - n.y) * 6.0f, 0.0f, 1.0f));
        });
    for (const MeshFactory::Chunk& chunk : ground) place(engine, "Ground", chunk.mesh, terrain, chunk.offset);

    const MaterialPtr plain = Material::make("RangeShapes");
    const MeshPtr post = MeshFactory::box({0.25f, 1.0f, 0.25f}, rgb(120, 96, 70));
    const MeshPtr shapes[] = {
        MeshFactory::box(glm::vec3(1.2f), rgb(214, 84, 62)),
        MeshFactory::sphere(0.7f, 12, 8, rgb(236, 190, 64)),
        MeshFactory::cylinder(0.55f, 1.4f, 10, rgb(80, 160, 206)),
        MeshFactory::cone(0.7f, 1.5f, 9, rgb(150, 98, 196)),
        MeshFactory::capsule(0.45f, 1.6f, 10, rgb(84, 190, 132)),
    };
    // The five stands lie 3.2 units apart, from x = -6.4 to 6.4, alternating between z = 14 and
    // 18. All fall inside the flat area, so the fixed heights need no groundHeight call. Posts
    // reach y = 1; the cone is placed right there, the other shapes at 1.75.
    for (int i = 0; i < 5; ++i) {
        const float x = (float(i) - 2.0f) * 3.2f;
        const float z = 14.0f + float(i % 2) * 4.0f;
        place(engine, "Post", post, plain, {x, 0.5f, z});
        place(engine, "Target", shapes[i], plain, {x, i == 3 ? 1.0f : 1.75f, z}, float(i) * 20.0f);
    }

    const MaterialPtr trees = Material::make("ForestTrees");
    const MeshPtr tree[] = {treeMesh(6.0f), treeMesh(8.0f), treeMesh(10.0f)};
    const MeshPtr rock = MeshFactory::sphere(1.0f, 6, 4, rgb(128, 124, 116));
    for (int i = 0; i < 90; ++i) {
        // The angle advances about 2.4 radians per step while the radius grows from 22 to 173.3,
        // which scatters the trees in a widening spiral around (0, 20).
        const float a = float(i) * 2.39996f;
        const float r = 22.0f + float(i) * 1.7f;
        const float x = std::cos(a) * r, z = 20.0f + std::sin(a) * r;
        // Keeps the area behind the camera open; a skipped index also loses its rock.
        if (z < 0.0f && std::abs(x) < 30.0f) continue;
        // Sunk by 0.1 so that the trunk's foot does not show a gap on sloping ground.
        place(engine, "Tree", tree[i % 3], trees, {x, groundHeight(x, z) - 0.1f, z}, float(i) * 37.0f);
        if (i % 4 == 0) {
            // The height is sampled again at the shifted x, since the ground there differs from
            // the tree's. The centre lies on the surface, so the flattened sphere is half buried.
            GameObject* stone =
                place(engine, "Rock", rock, plain, {x + 3.0f, groundHeight(x + 3.0f, z), z}, float(i));
            stone->transform().setLocalScale({1.4f, 0.7f, 1.1f});
        }
    }

    GameObject* smoke = engine.createObject("Smoke");
    smoke->transform().setPosition({7.0f, 0.3f, 24.0f});
    smoke->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* fx = smoke->addComponent<ParticleEffect>();
    fx->looping = true;
    fx->rateOverTime = 30.0f;
    fx->lifetime = {1.5f, 2.5f};
    fx->speed = {0.8f, 1.6f};
    fx->startSize = 0.5f;
    fx->endSize = 1.4f;
    fx->startColor = {0.9f, 0.9f, 0.9f, 0.5f};
    fx->endColor = {0.7f, 0.7f, 0.7f, 0.0f};
    fx->material = Material::make("Smoke", glm::vec4(1.0f), MaterialKind::Unlit);
    // The particles fade from alpha 0.5 to 0, which needs a blended material to be visible as a
    // fade.
    fx->material->blend = BlendMode::Transparent;
}

// Sets no build index, so the scene is found by name; the wrapper drops the payload argument,
// which build does not take.
SceneDefinition TestRangeScene::definition() {
    SceneDefinition d;
    d.name = kName;
    d.build = [](Engine& engine, const std::shared_ptr<void>&) { build(engine); };
    return d;
}
