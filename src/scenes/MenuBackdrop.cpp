/*
 * Builds the valley behind the menus: fog, sky and sun, a generated terrain, scattered trees and
 * rocks, a hut, a wind pump, the armoury's stand and two cameras. ground() is the common source of
 * height. The terrain mesh is made from it, and the trees, rocks and pump ask it where to stand,
 * so a change to its formula moves them all together. Positions, turns and sizes of the scattered
 * things come from loop indices instead of random numbers, so the layout is the same on each
 * build. The cameras and the stand are returned in the handles, with cam1 on and cam2 off.
 */
#include "scenes/MenuBackdrop.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/Rotator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/ArmouryStand.h"
#include "scenes/hunt/HuntPalette.h"
#include "scenes/hunt/HuntShapes.h"

using platform::Engine;
using platform::GameObject;
using namespace platform::render;

namespace scenes {
namespace {

// Takes channels from 0 to 255 and returns them as 0 to 1 with full opacity; 51 becomes 0.2.
glm::vec4 rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

// A bowl of meadow ringed by hills, flat where the hide and the armoury's
// stand are (around the origin, at the stand's floor).
float ground(float x, float z) {
    const float d = std::sqrt(x * x + z * z);
    // 0 up to 30 units from the origin, 1 from 120 outwards. It is squared below, so the rise
    // starts gently: at 75 units rim is 0.5 and only a quarter of the ring's height applies.
    const float rim = std::clamp((d - 30.0f) / 90.0f, 0.0f, 1.0f);
    const float hills =
        3.0f * std::sin(x * 0.045f) * std::cos(z * 0.038f) + 1.4f * std::sin(x * 0.11f + z * 0.07f);
    // The waves fade in over the first 25 units, which leaves the origin exactly at kFloor. The
    // ring is between 12 and 32 high, with three peaks around the circle from the tripled angle.
    return ArmouryStand::kFloor + hills * std::clamp(d / 25.0f, 0.0f, 1.0f) +
           rim * rim * (22.0f + 10.0f * std::sin(std::atan2(z, x) * 3.0f));
}

// Creates an object for one mesh with a turn about y and an even scale. The values are local, so
// without a parent they are world values.
GameObject* place(Engine& engine, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                  const glm::vec3& at, float yaw = 0.0f, float scale = 1.0f, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    o->transform().setLocalScale(glm::vec3(scale));
    o->addComponent<MeshRenderer>(mesh, material);
    return o;
}

// A wind pump: a lattice tower and a six-bladed wheel spun by a Rotator
// about its own z axis (the wheel faces the valley).
void windPump(Engine& engine, const glm::vec3& at, const MaterialPtr& material) {
    GameObject* root = engine.createObject("WindPump");
    root->transform().setPosition(at);
    root->transform().setEulerAngles({0.0f, 200.0f, 0.0f});
    const glm::vec4 wood = rgb(112, 84, 60);
    // Merged into one mesh, so the tower needs a single renderer. Each leg is 9 high and lifted by
    // 4.5, which puts its foot at the root's height.
    const MeshPtr tower = MeshFactory::merge({
        {MeshFactory::box({0.25f, 9.0f, 0.25f}, wood), glm::translate(glm::mat4(1.0f), {-1.0f, 4.5f, -1.0f})},
        {MeshFactory::box({0.25f, 9.0f, 0.25f}, wood), glm::translate(glm::mat4(1.0f), {1.0f, 4.5f, -1.0f})},
        {MeshFactory::box({0.25f, 9.0f, 0.25f}, wood), glm::translate(glm::mat4(1.0f), {-1.0f, 4.5f, 1.0f})},
        {MeshFactory::box({0.25f, 9.0f, 0.25f}, wood), glm::translate(glm::mat4(1.0f), {1.0f, 4.5f, 1.0f})},
        {MeshFactory::box({2.6f, 0.5f, 2.6f}, rgb(90, 70, 52)),
         glm::translate(glm::mat4(1.0f), {0.0f, 9.2f, 0.0f})},
        {MeshFactory::box({0.6f, 0.6f, 2.4f}, rgb(150, 60, 44)),
         glm::translate(glm::mat4(1.0f), {0.0f, 9.8f, -0.6f})},
    });
    place(engine, "Tower", tower, material, {0, 0, 0}, 0.0f, 1.0f, root);
    // A separate object, so that the Rotator turns the wheel and not the tower. The head box ends
    // at z = -0.6 + 1.2 = 0.6, and at 0.8 the blades turn in front of it.
    GameObject* wheel = engine.createObject("Wheel", root);
    wheel->transform().setLocalPosition({0.0f, 9.8f, 0.8f});
    std::vector<MeshFactory::Part> blades;
    for (int i = 0; i < 6; ++i) {
        // The blade is first moved out along its own length and then turned, so all six radiate
        // from the hub. Each is 2.6 long and centred 1.5 out, covering 0.2 to 2.8; blade 2 stands
        // at 120 degrees.
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f * float(i)), {0, 0, 1});
        blades.push_back({MeshFactory::box({0.5f, 2.6f, 0.08f}, rgb(226, 218, 198)),
                          glm::translate(turn, {0.0f, 1.5f, 0.0f})});
    }
    // The hub, given a quarter turn so that its axis lies along z, the axis the wheel spins about.
    blades.push_back({MeshFactory::cylinder(0.25f, 0.4f, 8, rgb(60, 56, 52)),
                      glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0})});
    wheel->addComponent<MeshRenderer>(MeshFactory::merge(blades), material);
    wheel->addComponent<Rotator>()->speed = 45.0f;
}

}  // namespace

MenuBackdropHandles MenuBackdrop::build(Engine& engine) {
    const EnvironmentLook look = HuntPalette::make(Environment::Forest);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFog(true);
    // By the usual exponential-squared formula, about 70 percent of an object's colour is left at
    // 100 units and about 31 percent at 180, so the far hills melt into the fog colour.
    RenderSettings::setFogDensity(0.006f);
    RenderSettings::setFogColor(rgb(214, 176, 112));
    RenderSettings::setSkybox(look.sky);
    RenderSettings::setAmbientLight({0.5f, 0.48f, 0.46f});

    GameObject* sun = engine.createObject("Sun");
    sun->transform().setEulerAngles({30.0f, 25.0f, 0.0f});
    sun->addComponent<Light>()->setColor({1.0f, 0.86f, 0.66f});

    const MaterialPtr plain = Material::make("MenuShapes");
    // 360 units in 72 steps makes cells of 5 units, and 4 by 4 chunks of 90 units each.
    const auto chunks = MeshFactory::heightfieldChunks(
        {360.0f, 360.0f}, 72, 72, 4, 4, ground, [](const glm::vec3& c, const glm::vec3& n) {
            const float shade = 0.9f + 0.1f * std::sin(c.x * 1.3f + c.z * 1.9f);
            const glm::vec4 grass = rgb(128, 156, 72) * shade, rock = rgb(150, 134, 112) * shade;
            // Colours by slope. Normals with y above 0.9 are pure grass, below that rock blends
            // in, and from 0.7 down it is all rock; 0.8 gives an even mix.
            return n.y > 0.9f ? grass : glm::mix(grass, rock, std::clamp((0.9f - n.y) * 5.0f, 0.0f, 1.0f));
        });
    for (const MeshFactory::Chunk& chunk : chunks) place(engine, "Ground", chunk.mesh, plain, chunk.offset);

    // These references point into look, which lives until this function returns.
    const MaterialPtr& trees = look.materials[static_cast<std::size_t>(MeshGroup::Tree)];
    const MaterialPtr& stones = look.materials[static_cast<std::size_t>(MeshGroup::Cliff)];
    const MaterialPtr& walls = look.materials[static_cast<std::size_t>(MeshGroup::Wall)];
    const MeshPtr tree[] = {HuntShapes::conifer(9.0f), HuntShapes::broadleaf(8.0f),
                            HuntShapes::conifer(12.0f)};
    const MeshPtr rock = HuntShapes::rock(3);
    for (int i = 0; i < 140; ++i) {
        // The golden angle in radians, about 137.5 degrees. Together with the square root in the
        // radius it spreads the trees evenly in a spiral without visible rows, from 16 units out
        // to about 157.
        const float a = float(i) * 2.39996f;
        const float r = 16.0f + std::sqrt(float(i)) * 12.0f;
        const float x = std::cos(a) * r, z = std::sin(a) * r;
        // Keep the meadow in front of the hide open.
        if (z > 4.0f && std::abs(x) < z * 0.8f && r < 70.0f) continue;
        // Sunk by 0.2 so that the foot of the trunk does not hang over sloping ground. The scale
        // steps through 0.8, 0.9, 1.0, 1.1 and 1.2.
        place(engine, "Tree", tree[i % 3], trees, {x, ground(x, z) - 0.2f, z}, float(i) * 37.0f,
              0.8f + 0.4f * float(i % 5) / 4.0f);
        // Each fifth tree gets a rock 2.5 units beside it, at the ground height of the rock's own
        // spot. A tree skipped for the open meadow takes its rock with it.
        if (i % 5 == 0)
            place(engine, "Rock", rock, stones, {x + 2.5f, ground(x + 2.5f, z), z}, float(i), 1.3f);
    }
    place(engine, "Hide", HuntShapes::hut(), walls, {-6.0f, ArmouryStand::kFloor, -3.0f}, 150.0f);
    // About 67 units out and inside the wedge kept free of trees, so no tree is planted on its
    // spot.
    windPump(engine, {34.0f, ground(34.0f, 58.0f), 58.0f}, plain);

    MenuBackdropHandles handles;

    // cam1 rides a pivot whose own z axis points up, so that the Rotator's
    // spin about z is a slow turn about the valley's centre.
    GameObject* pivot = engine.createObject("Cam1Pivot");
    pivot->transform().setPosition({0.0f, 0.0f, 20.0f});
    pivot->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    pivot->addComponent<Rotator>()->speed = 3.0f;
    handles.cam1 = engine.createObject("cam1", pivot);
    // The pivot's tilt turns local y into world -z and local z into up, so cam1 starts at (0, 10,
    // -28) and circles the point (0, 0, 20) at a radius of 48.
    handles.cam1->transform().setLocalPosition({0.0f, 48.0f, 10.0f});  // 48 back, 10 up
    // The 90 cancels the pivot's tilt; the remaining 9 degrees look down into the valley.
    handles.cam1->transform().setLocalEulerAngles({90.0f + 9.0f, 0.0f, 0.0f});
    handles.cam1->setTag("MainCamera");
    handles.cam1->addComponent<Camera>()->setFieldOfView(55.0f);

    // cam2 at the armoury camera's home pose, over the stand to the valley.
    handles.cam2 = engine.createObject("cam2");
    handles.cam2->transform().setPosition({0.0f, 0.0f, -2.0f});
    handles.cam2->setTag("MainCamera");
    handles.cam2->addComponent<Camera>()->setFieldOfView(50.0f);
    handles.armoury = ArmouryStand::build(engine, *handles.cam2);
    // Both cameras carry the MainCamera tag, so only one of them starts active.
    handles.cam2->setActive(false);
    return handles;
}

}  // namespace scenes
