#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRenderTest.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTint.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/window/Presentation.h"

using namespace platform;
using namespace platform::render;

namespace {

class FramePlanTest : public HeadlessRenderTest {
protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        renderer_ = engine().system<NullRenderer>();
        ASSERT_NE(renderer_, nullptr);
        renderer_->setPlanning(true);
    }

    Camera* camera(const char* name, float depth = 0.0f) {
        auto* c = engine().createObject(name)->addComponent<Camera>();
        c->setDepth(depth);
        return c;
    }
    GameObject* object(const MeshPtr& mesh, const MaterialPtr& material, const glm::vec3& at, int layer = 0) {
        GameObject* o = engine().createObject("Thing");
        o->transform().setPosition(at);
        o->setLayer(layer);
        o->addComponent<MeshRenderer>(mesh, material);
        return o;
    }
    const FramePlan& plan() {
        engine().runFrame();
        return renderer_->lastPlan();
    }

    NullRenderer* renderer_ = nullptr;
};

std::size_t instancesOf(const std::vector<DrawBatch>& batches) {
    std::size_t n = 0;
    for (const DrawBatch& b : batches) n += b.instanceCount;
    return n;
}

TEST_F(FramePlanTest, TwoThousandObjectsSharingMeshesAndMaterialsBatchIntoFewDraws) {
    camera("Main");
    engine().createObject("Sun")->addComponent<Light>();
    std::vector<MeshPtr> meshes;
    for (int i = 0; i < 10; ++i) meshes.push_back(MeshFactory::sphere(0.5f, 4 + i, 3));
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 5; ++i) materials.push_back(Material::make("M", glm::vec4(float(i) / 5.0f)));
    for (int i = 0; i < 2000; ++i) {
        // NOLINTBEGIN(bugprone-integer-division): whole rows
        object(meshes[static_cast<std::size_t>(i % 10)], materials[static_cast<std::size_t>((i / 10) % 5)],
               {float(i % 40) - 20.0f, float(i / 40 % 10), 30.0f + float(i / 400)});
        // NOLINTEND(bugprone-integer-division)
    }
    const FramePlan& p = plan();
    ASSERT_EQ(p.passes.size(), 1u);
    EXPECT_EQ(p.visibleRenderers, 2000u);
    EXPECT_EQ(instancesOf(p.passes[0].opaque), 2000u);
    EXPECT_LE(p.passes[0].opaque.size(), 50u);
    EXPECT_EQ(renderer_->stats().drawCalls, p.passes[0].opaque.size() + 1) << "batches and the sky";
    for (const DrawBatch& b : p.passes[0].opaque) {
        for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
            const glm::vec3 at(p.instances[b.firstInstance + i][3]);
            ASSERT_GE(at.z, 30.0f);
        }
    }
}

TEST_F(FramePlanTest, CullsWhatIsOutsideTheViewOrOffTheMaskAndOrdersCamerasByDepth) {
    Camera* gun = camera("Gun", 1.0f);
    Camera* main = camera("Main", 0.0f);
    gun->setCullingMask(1u << 8);
    gun->setClearFlags(CameraClear::DepthOnly);
    main->setCullingMask(~(1u << 8));
    const MeshPtr cube = MeshFactory::box();
    const MaterialPtr mat = Material::make("M");
    object(cube, mat, {0, 0, 10});
    object(cube, mat, {0, 0, -10});   // behind both cameras
    object(cube, mat, {0, 0, 5}, 8);  // rifle layer
    object(cube, mat, {0, 0, 2000});  // beyond the far plane
    const FramePlan& p = plan();
    ASSERT_EQ(p.passes.size(), 2u);
    EXPECT_EQ(p.passes[0].camera, main);
    EXPECT_EQ(p.passes[1].camera, gun);
    EXPECT_EQ(instancesOf(p.passes[0].opaque), 1u);
    EXPECT_EQ(instancesOf(p.passes[1].opaque), 1u);
    EXPECT_FLOAT_EQ(p.instances[p.passes[1].opaque[0].firstInstance][3].z, 5.0f);

    main->setEnabled(false);
    gun->setEnabled(false);
    EXPECT_TRUE(plan().passes.empty());
}

// A full-screen camera over another (a kill-cam over the eye's markers)
// leaves nothing of it to see: the lower one is not drawn at all, unless the
// upper one keeps what is under it or covers only part of it.
TEST_F(FramePlanTest, ACameraWhollyPaintedOverByALaterOneIsNotDrawn) {
    struct Case {
        CameraClear upperClear;
        glm::vec4 upperRect;
        bool lowerDrawn;
    };
    const Case cases[] = {
        {CameraClear::Sky, {0, 0, 1, 1}, false},         // its sky over every pixel
        {CameraClear::SolidColor, {0, 0, 1, 1}, false},  // its colour over every pixel
        {CameraClear::DepthOnly, {0, 0, 1, 1}, true},    // draws over what is there
        {CameraClear::Nothing, {0, 0, 1, 1}, true},
        {CameraClear::Sky, {0, 0, 0.5f, 1}, true},  // the left half alone
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Camera* lower = camera("Lower", 0.0f);
        lower->setClearFlags(CameraClear::DepthOnly);
        Camera* upper = camera("Upper", 3.0f);
        upper->setClearFlags(c.upperClear);
        upper->setRect(c.upperRect);
        object(MeshFactory::box(), Material::make("M"), {0, 0, 10});
        const FramePlan& p = plan();
        ASSERT_EQ(p.passes.size(), c.lowerDrawn ? 2u : 1u) << int(c.upperClear);
        EXPECT_EQ(p.passes.back().camera, upper);
        EXPECT_EQ(p.triangles, (c.lowerDrawn ? 2u : 1u) * 12u) << int(c.upperClear);
    }
}

TEST_F(FramePlanTest, BlendedSurfacesComeFarToNearAndTintRidesWithItsCamera) {
    Camera* cam = camera("FPSCamera");
    auto* tint = cam->gameObject().addComponent<ColorTint>(glm::vec3(0.2f, 1.0f, 0.3f), 0.7f);
    const MaterialPtr glass = Material::make("Glass", {1, 1, 1, 0.5f});
    glass->blend = BlendMode::Transparent;
    const MeshPtr cube = MeshFactory::box();
    for (float z : {8.0f, 20.0f, 12.0f}) object(cube, glass, {0, 0, z});
    const FramePlan& p = plan();
    ASSERT_EQ(p.passes.size(), 1u);
    ASSERT_EQ(p.passes[0].blended.size(), 3u);
    EXPECT_TRUE(p.passes[0].opaque.empty());
    float last = 1e9f;
    for (const DrawBatch& b : p.passes[0].blended) {
        const float z = p.instances[b.firstInstance][3].z;
        EXPECT_LT(z, last);
        last = z;
    }
    EXPECT_TRUE(p.passes[0].tinted);
    EXPECT_FLOAT_EQ(p.passes[0].tintStrength, 0.7f);
    tint->setEnabled(false);
    EXPECT_FALSE(plan().passes[0].tinted);
}

TEST_F(FramePlanTest, SkinnedPartsFollowTheirBonesAndSwappedMaterials) {
    camera("Main");
    GameObject* animal = engine().createObject("Deer");
    animal->transform().setPosition({0, 0, 10});
    GameObject* bone = engine().createObject("Head", animal);
    bone->transform().setLocalPosition({1, 2, 0});
    auto* skin = animal->addComponent<SkinnedMeshRenderer>();
    skin->addPart(MeshFactory::sphere(0.3f), bone->ref());
    skin->addPart(MeshFactory::box(), ObjectRef(), 1);
    const MaterialPtr fur = Material::make("Fur"), thermal = Material::make("Thermal", {1, 0.3f, 0, 1});
    skin->setMaterials({fur});

    const FramePlan& p = plan();
    ASSERT_EQ(instancesOf(p.passes[0].opaque), 2u);
    bool sawBone = false;
    for (const DrawBatch& b : p.passes[0].opaque) {
        EXPECT_EQ(b.material, fur) << "slot 1 beyond the list takes the last material";
        const glm::vec3 at(p.instances[b.firstInstance][3]);
        if (b.mesh == skin->parts()[0].mesh) {
            EXPECT_EQ(at, glm::vec3(1, 2, 10));
            sawBone = true;
        } else {
            EXPECT_EQ(at, glm::vec3(0, 0, 10));
        }
    }
    EXPECT_TRUE(sawBone);

    skin->setMaterial(thermal);
    engine().destroy(bone);
    engine().runFrame();
    const FramePlan& after = plan();
    ASSERT_EQ(instancesOf(after.passes[0].opaque), 2u);
    for (const DrawBatch& b : after.passes[0].opaque) {
        EXPECT_EQ(b.material, thermal);
        EXPECT_EQ(glm::vec3(after.instances[b.firstInstance][3]), glm::vec3(0, 0, 10))
            << "a lost bone draws at the object";
    }
}

TEST_F(FramePlanTest, HighQualityPlansShadowCasters) {
    camera("Main");
    engine().createObject("Sun")->addComponent<Light>()->transform().setEulerAngles({50, 0, 0});
    object(MeshFactory::box(), Material::make("M"), {0, 0, 10});
    object(MeshFactory::box(), Material::make("M"), {0, 0, 12})
        ->getComponent<MeshRenderer>()
        ->setCastShadows(false);
    EXPECT_FALSE(plan().shadows);
    QualitySettings::setQualityLevel(2);
    const FramePlan& p = plan();
    EXPECT_TRUE(p.shadows);
    EXPECT_EQ(instancesOf(p.shadowCasters), 1u);
}

// Stand-ins by distance (measured as a 60 degree view would see it), nothing
// for a null one, and surfaces wholly in the fog drawn apart in its colour.
TEST_F(FramePlanTest, StandInsByDistanceAndFullyFoggedSurfacesApart) {
    Camera* cam = camera("Main");
    cam->setFarClipPlane(2000.0f);
    const MeshPtr full = MeshFactory::box({2, 2, 2});
    const MeshPtr mid = MeshFactory::box({2, 2, 2});
    const MaterialPtr lit = Material::make("Lit");
    GameObject* o = object(full, lit, {0, 0, 0});
    o->getComponent<MeshRenderer>()->setLods({{mid, 100.0f}, {nullptr, 500.0f}});
    struct Case {
        float distance;
        float fov;
        const Mesh* drawn;  // null: not drawn
    };
    const Case cases[] = {
        {50.0f, 60.0f, full.get()},  {150.0f, 60.0f, mid.get()}, {600.0f, 60.0f, nullptr},
        {150.0f, 20.0f, full.get()}, {600.0f, 20.0f, mid.get()}, {150.0f, 90.0f, mid.get()},
    };
    for (const Case& c : cases) {
        cam->setFieldOfView(c.fov);
        cam->transform().setPosition({0, 0, -c.distance - 1.0f});
        const FramePlan& p = plan();
        ASSERT_EQ(p.passes.size(), 1u);
        const std::vector<DrawBatch>& drawn = p.passes[0].opaque;
        if (!c.drawn) {
            EXPECT_TRUE(drawn.empty()) << c.distance << " " << c.fov;
        } else {
            ASSERT_EQ(drawn.size(), 1u) << c.distance << " " << c.fov;
            EXPECT_EQ(drawn[0].mesh.get(), c.drawn) << c.distance << " " << c.fov;
        }
    }

    // Exponential squared fog of density 0.01 keeps 1/1024 of a colour at about 263.
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogDensity(0.01f);
    EXPECT_NEAR(FramePlan::fullFogDistance(), 263.3f, 0.5f);
    o->getComponent<MeshRenderer>()->setLods({});
    cam->setFieldOfView(60.0f);
    for (const float distance : {200.0f, 300.0f}) {
        cam->transform().setPosition({0, 0, -distance - 1.0f});
        const FramePlan& p = plan();
        const bool lost = distance > 263.3f;
        EXPECT_EQ(p.passes[0].opaque.size(), lost ? 0u : 1u) << distance;
        EXPECT_EQ(p.passes[0].fogged.size(), lost ? 1u : 0u) << distance;
    }
    RenderSettings::setFog(false);
    EXPECT_EQ(FramePlan::fullFogDistance(), std::numeric_limits<float>::infinity());
}

// Fog brings stand-ins nearer; what it takes wholly is drawn in its colour
// against the sky, and left out below the horizon where the sky is the
// fog's colour (and kept where it is not).
TEST_F(FramePlanTest, FogBringsStandInsNearerAndLeavesOutWhatItHidesBelowTheHorizon) {
    Camera* cam = camera("Main");
    cam->setFarClipPlane(2000.0f);
    const MeshPtr full = MeshFactory::box({2, 2, 2}), mid = MeshFactory::box({2, 2, 2});
    GameObject* o = object(full, Material::make("Lit"), {0, 0, 0});
    o->getComponent<MeshRenderer>()->setLods({{mid, 100.0f}});
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogDensity(0.01f);
    const glm::vec4 fog(0.6f, 0.5f, 0.4f, 1.0f);
    RenderSettings::setFogColor(fog);
    SkyColors sky;
    sky.horizon = sky.bottom = glm::vec3(fog);
    RenderSettings::setSkyColors(sky);
    struct Case {
        bool fog;
        float distance, eyeHeight;
        bool skyBelowIsFog;
        int opaque, fogged;
        const Mesh* drawn;
    };
    const Case cases[] = {
        {false, 80.0f, 0.0f, true, 1, 0, full.get()},
        {true, 80.0f, 0.0f, true, 1, 0, mid.get()},  // keeps 0.53 of its colour: seen from 152
        {true, 40.0f, 0.0f, true, 1, 0, full.get()},
        {true, 300.0f, 0.0f, true, 0, 1, nullptr},   // in the fog, reaching above the eye
        {true, 300.0f, 5.0f, true, 0, 0, nullptr},   // wholly below the eye, over fog-coloured sky
        {true, 300.0f, 5.0f, false, 0, 1, nullptr},  // below the eye, over a sky of another colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.distance << " units, fog " << c.fog << ", eye at " << c.eyeHeight);
        RenderSettings::setFog(c.fog);
        sky.bottom = c.skyBelowIsFog ? glm::vec3(fog) : glm::vec3(0.2f, 0.3f, 0.2f);
        RenderSettings::setSkyColors(sky);
        cam->transform().setPosition({0, c.eyeHeight, -c.distance - 1.0f});
        const FramePlan& p = plan();
        ASSERT_EQ(p.passes.size(), 1u);
        EXPECT_EQ(p.passes[0].opaque.size(), std::size_t(c.opaque));
        EXPECT_EQ(p.passes[0].fogged.size(), std::size_t(c.fogged));
        if (c.drawn && !p.passes[0].opaque.empty()) {
            EXPECT_EQ(p.passes[0].opaque[0].mesh.get(), c.drawn);
        }
    }
}

// An animated model's stand-ins come by its size on screen alone: the fog
// that brings a still object's stand-in in at 80 units leaves it whole.
TEST_F(FramePlanTest, FogLeavesAnAnimatedModelItsFullShape) {
    Camera* cam = camera("Main");
    cam->setFarClipPlane(2000.0f);
    const MeshPtr full = MeshFactory::box({2, 2, 2}), mid = MeshFactory::box({2, 2, 2});
    GameObject* animal = engine().createObject("Deer");
    auto* skin = animal->addComponent<SkinnedMeshRenderer>();
    skin->addPart(full, ObjectRef(), 0, {{mid, 100.0f}});
    skin->setMaterials({Material::make("Fur")});
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogDensity(0.01f);
    RenderSettings::setFog(true);
    for (const auto& [distance, drawn] : {std::pair{80.0f, full.get()}, std::pair{120.0f, mid.get()}}) {
        SCOPED_TRACE(testing::Message() << distance << " units");
        cam->transform().setPosition({0, 0, -distance - 1.0f});
        const FramePlan& p = plan();
        ASSERT_EQ(p.passes.size(), 1u);
        ASSERT_EQ(p.passes[0].opaque.size(), 1u);
        EXPECT_EQ(p.passes[0].opaque[0].mesh.get(), drawn);
    }
}

// A merged far piece and the part it stands for, measured from the piece:
// exactly one of them is drawn from any distance, the change-over brought
// nearer by fog (a surface keeping a share k of its colour counts as 1 / k
// times as far) and pushed out by a narrow view.
TEST_F(FramePlanTest, DrawRangesMeasuredFromOneRendererChangeOverTogether) {
    Camera* cam = camera("Main");
    cam->setFarClipPlane(2000.0f);
    const MaterialPtr lit = Material::make("Lit");
    const MeshPtr partMesh = MeshFactory::box({1, 1, 1});
    const MeshPtr pieceMesh = MeshFactory::box({8, 1, 8});
    auto* part = object(partMesh, lit, {3, 0, 3})->getComponent<MeshRenderer>();
    auto* piece = object(pieceMesh, lit, {0, 0, 0})->getComponent<MeshRenderer>();
    piece->setDrawRange(100.0f, std::numeric_limits<float>::infinity());
    part->setDrawRange(0.0f, 100.0f, piece);
    struct Case {
        float distance, fov, density;
        const Mesh* drawn;
    };
    // The piece's near face is 4 units before its centre.
    const Case cases[] = {
        {50.0f, 60.0f, 0.0f, partMesh.get()},
        {99.0f, 60.0f, 0.0f, partMesh.get()},
        {101.0f, 60.0f, 0.0f, pieceMesh.get()},
        {300.0f, 20.0f, 0.0f, partMesh.get()},
        // exp(-(0.01 x 70)^2) = 0.61: 70 units look like 114.
        {70.0f, 60.0f, 0.01f, pieceMesh.get()},
        {40.0f, 60.0f, 0.01f, partMesh.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.distance << " units, " << c.fov << " degrees, fog " << c.density);
        RenderSettings::setFog(c.density > 0.0f);
        RenderSettings::setFogDensity(c.density);
        cam->setFieldOfView(c.fov);
        cam->transform().setPosition({0, 0, -c.distance - 4.0f});
        const FramePlan& p = plan();
        ASSERT_EQ(p.passes.size(), 1u);
        ASSERT_EQ(p.passes[0].opaque.size(), 1u);
        EXPECT_EQ(p.passes[0].opaque[0].mesh.get(), c.drawn);
    }
    // With the piece gone the part measures from itself.
    engine().destroy(&piece->gameObject());
    RenderSettings::setFog(false);
    cam->setFieldOfView(60.0f);
    cam->transform().setPosition({3, 0, -50.0f});
    const FramePlan& p = plan();
    ASSERT_EQ(p.passes[0].opaque.size(), 1u);
    EXPECT_EQ(p.passes[0].opaque[0].mesh.get(), partMesh.get());
}

// With a reference field of view, a narrower camera measures fog at the
// distance it magnifies things to; wider ones and no reference keep true distance.
TEST_F(FramePlanTest, NarrowCamerasSeeFogAtTheDistanceTheyMagnifyTo) {
    Camera* cam = camera("Main");
    cam->setFarClipPlane(2000.0f);
    object(MeshFactory::box({2, 2, 2}), Material::make("Lit"), {0, 0, 0});
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogDensity(0.01f);  // colour all but gone from about 263 units
    cam->transform().setPosition({0, 0, -401.0f});
    struct Case {
        float reference, fov;
        float scale;
        bool lost;
    };
    const Case cases[] = {
        {0.0f, 15.0f, 1.0f, true},       // no reference: true distance
        {60.0f, 60.0f, 1.0f, true},      // the reference itself
        {60.0f, 90.0f, 1.0f, true},      // wider: no extra fog
        {60.0f, 30.0f, 0.4641f, false},  // tan 15 / tan 30: 400 looks like 186
        {60.0f, 7.0f, 0.1059f, false},
    };
    for (const Case& c : cases) {
        RenderSettings::setFogReferenceFieldOfView(c.reference);
        cam->setFieldOfView(c.fov);
        const FramePlan& p = plan();
        ASSERT_EQ(p.passes.size(), 1u);
        EXPECT_NEAR(p.passes[0].fogScale, c.scale, 1e-3f) << c.reference << " " << c.fov;
        EXPECT_EQ(p.passes[0].fogged.size(), c.lost ? 1u : 0u) << c.reference << " " << c.fov;
        EXPECT_EQ(p.passes[0].opaque.size(), c.lost ? 0u : 1u) << c.reference << " " << c.fov;
    }
}

}  // namespace
