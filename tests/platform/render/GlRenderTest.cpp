/*
 * Draws small scenes in a 160 x 90 window through the engine and judges them by the pixels read
 * back. A test places cameras and boxes with the fixture's helpers, calls frame() and compares
 * colours, either at a world point projected through a camera or across the picture. A change
 * shows only in a frame drawn after it, so the order of setters and frame() calls is part of each
 * test. Some tests look instead at a mesh's arrays, the renderer's count of GPU copies or a
 * written screenshot.
 */
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTint.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Presentation.h"
#include "support/TempDir.h"
#include "support/WindowTest.h"

using namespace platform;
using namespace platform::render;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
// A bit number for the culling masks: layer 8 is the bit 1u << 8, which is 256.
constexpr int kGunLayer = 8;

// Small pictures read back from a real window under a private X server.
class GlRenderTest : public WindowTest {
protected:
    void SetUp() override {
        startWindow(kWidth, kHeight);
        // Capture goes on once the window has started and before the first frame, because frame()
        // hands out the picture the renderer kept.
        renderer_->setCapture(true);
    }

    // Runs one whole engine frame and returns its picture by value, so a test can hold an earlier
    // picture while it draws the next.
    Image frame() {
        engine().runFrame();
        return renderer_->lastFrame();
    }

    // The background is blue whatever the clear mode, so blue in a SolidColor view means nothing
    // was drawn there. A camera with a greater depth draws later, over those with a smaller one.
    Camera* addCamera(const char* name, CameraClear clear, float depth = 0.0f) {
        GameObject* o = engine().createObject(name);
        auto* c = o->addComponent<Camera>();
        c->setClearFlags(clear);
        c->setBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
        c->setDepth(depth);
        return c;
    }

    // The unlit material lets a test expect the given colour as it stands, with no light in the
    // scene. The position is the box's centre: size 1 at z = 5 puts the near face at z = 4.5.
    GameObject* addBox(const glm::vec3& at, const glm::vec3& size, const glm::vec4& color, int layer = 0) {
        GameObject* o = engine().createObject("Box");
        o->transform().setPosition(at);
        o->setLayer(layer);
        o->addComponent<MeshRenderer>(MeshFactory::box(size),
                                      Material::make("Flat", color, MaterialKind::Unlit));
        return o;
    }

    // Projects the point with the camera as it is now, not as it was when the picture was drawn,
    // so move the camera only before the frame to be probed. The fraction is cut off, and the
    // point must fall inside the picture.
    glm::ivec4 pixelAt(const Image& img, const Camera& cam, const glm::vec3& world) const {
        const glm::vec3 s = cam.worldToScreenPoint(world);
        return img.pixel(int(s.x), int(s.y));
    }
};

// Compares red, green and blue only; alpha is ignored. The wanted colour is scaled and rounded to
// a byte first: 0.55 becomes 140.75 and then 140.
void expectColor(const glm::ivec4& got, const glm::vec3& want, int tolerance = 6) {
    // NOLINTBEGIN(bugprone-incorrect-roundings): 0 to 255
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], int(want[i] * 255.0f + 0.5f), tolerance) << "channel " << i;
    // NOLINTEND(bugprone-incorrect-roundings)
}

TEST_F(GlRenderTest, FogTurnsDistantPixelsToFogColourAndKeepsNearOnes) {
    Camera* cam = addCamera("Main", CameraClear::SolidColor);
    const glm::vec3 nearAt(-1.5f, 0.0f, 5.0f), farAt(0.0f, 0.0f, 400.0f);
    addBox(nearAt, glm::vec3(1.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    addBox(farAt, glm::vec3(150.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    const Image clear = frame();
    // The near face of the far box is at 400 - 75 = 325. Seeing it red first shows that it is in
    // view, so the later change of colour comes from the fog.
    expectColor(pixelAt(clear, *cam, farAt - glm::vec3(0, 0, 75)), {1, 0, 0});

    const glm::vec3 fog(0.6f, 0.55f, 0.35f);
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogDensity(0.013f);
    RenderSettings::setFogColor(glm::vec4(fog, 1.0f));
    const Image foggy = frame();
    // At 325 units (0.013 x 325)^2 is about 17.9, and exp(-17.9) leaves nothing visible of the
    // red.
    expectColor(pixelAt(foggy, *cam, farAt - glm::vec3(0, 0, 75)), fog);
    // At 5 units exp(-(0.013 * 5)^2) keeps 99.6 % of the surface.
    expectColor(pixelAt(foggy, *cam, nearAt - glm::vec3(0, 0, 0.5f)), {1, 0, 0}, 8);
}

TEST_F(GlRenderTest, AScopeNarrowerThanTheFogReferenceSeesFarSurfacesThroughLessHaze) {
    Camera* cam = addCamera("Main", CameraClear::SolidColor);
    // The probed face is at 300 - 30 = 270, so the far plane is set well behind it.
    cam->setFarClipPlane(1000.0f);
    addBox({0.0f, 0.0f, 300.0f}, glm::vec3(60.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    const glm::vec3 fog(0.6f, 0.6f, 0.6f);
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogDensity(0.013f);
    RenderSettings::setFogColor(glm::vec4(fog, 1.0f));
    RenderSettings::setFogReferenceFieldOfView(60.0f);
    // Without zoom (0.013 x 270)^2 is about 12.3, so the face is pure fog colour. This is the
    // baseline for the scoped view.
    expectColor(frame().pixel(kWidth / 2, kHeight / 2), fog, 3);
    // At 7 degrees the face 270 away looks 29 away: exp(-(0.013 x 29)^2) keeps 87 % of the red.
    cam->setFieldOfView(7.0f);
    const glm::ivec4 scoped = frame().pixel(kWidth / 2, kHeight / 2);
    // The 29 comes from the half angles: tan 3.5 / tan 30 is about 0.106, and 0.106 x 270 is about
    // 29. The mix expects roughly 242, 20, 20 in bytes.
    expectColor(scoped, glm::mix(fog, glm::vec3(1, 0, 0), 0.87f), 8);
    // A reference of 0 switches the scaling off: the same 7 degree view is back to full haze.
    RenderSettings::setFogReferenceFieldOfView(0.0f);
    expectColor(frame().pixel(kWidth / 2, kHeight / 2), fog, 3);
}

// A mesh that may live on the GPU alone goes up with its renderer, in view
// or not, and draws on without its arrays.
TEST_F(GlRenderTest, GpuOnlyMeshesDropTheirArraysAndKeepDrawing) {
    Camera* cam = addCamera("Main", CameraClear::SolidColor);
    const glm::vec3 at(0.0f, 0.0f, 5.0f);
    GameObject* shown = addBox(at, glm::vec3(1.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    // Behind the camera, which looks along +z, so this mesh is not drawn in the first frames.
    GameObject* behind = addBox({0.0f, 0.0f, -5.0f}, glm::vec3(1.0f), {0.0f, 1.0f, 0.0f, 1.0f});
    const MeshPtr mesh = shown->getComponent<MeshRenderer>()->mesh();
    const MeshPtr unseen = behind->getComponent<MeshRenderer>()->mesh();
    // The flags must be set before the first frame, since that frame uploads the meshes and drops
    // their arrays.
    mesh->releaseAfterUpload = true;
    unseen->releaseAfterUpload = true;
    // Taken while the indices still exist, to compare with the count the mesh reports once they
    // are gone.
    const std::size_t triangles = mesh->triangleCount();
    expectColor(pixelAt(frame(), *cam, at), {1, 0, 0});
    EXPECT_TRUE(mesh->positions.empty() && mesh->normals.empty() && mesh->colors.empty() &&
                mesh->uvs.empty() && mesh->indices.empty());
    EXPECT_TRUE(unseen->positions.empty());
    EXPECT_EQ(mesh->triangleCount(), triangles);
    // This frame starts with empty arrays, so the red can only come from the GPU copy.
    expectColor(pixelAt(frame(), *cam, at), {1, 0, 0});
    // Half a turn brings the green box into view. Its arrays went before it was ever drawn, so its
    // upload did not depend on being seen.
    cam->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    expectColor(pixelAt(frame(), *cam, {0.0f, 0.0f, -5.0f}), {0, 1, 0});
}

// Indices go up in 16 bits while they can: the last vertex of a mesh of
// 65536 vertices and of 65537 is drawn from a submesh past the first, whose
// byte offset follows the width chosen.
TEST_F(GlRenderTest, AMeshsHighestIndexDrawsAtEitherIndexWidth) {
    Camera* cam = addCamera("Main", CameraClear::SolidColor);
    const MaterialPtr red = Material::make("Red", {1.0f, 0.0f, 0.0f, 1.0f}, MaterialKind::Unlit);
    // Both sides are drawn, so the winding of the handmade triangle does not matter.
    red->doubleSided = true;
    const glm::vec3 center(0.0f, 0.0f, 5.0f);
    // The highest index is 65535 in the first pass, the largest that 16 bits hold, and 65536 in
    // the second, which needs 32.
    for (const std::uint32_t vertices : {65536u, 65537u}) {
        auto mesh = std::make_shared<Mesh>();
        // Every vertex but the last three lies far below the view.
        mesh->positions.assign(vertices, glm::vec3(0.0f, -50.0f, 5.0f));
        const std::uint32_t last = vertices - 1;
        mesh->positions[last - 2] = {-1.0f, -1.0f, 5.0f};
        mesh->positions[last - 1] = {1.0f, -1.0f, 5.0f};
        mesh->positions[last] = {0.0f, 1.0f, 5.0f};
        // The first triangle has its three corners at one point and covers nothing. Red at the
        // centre therefore proves that the second submesh was drawn, and with the right corners.
        mesh->indices = {0, 1, 2, last - 2, last - 1, last};
        // The second submesh starts at index 3, which is byte 6 with 16 bit indices and byte 12
        // with 32 bit ones.
        mesh->submeshes = {{0, 3}, {3, 3}};
        // Comes after the arrays and submeshes are filled, so that what the mesh works out from
        // them matches.
        mesh->markChanged();
        GameObject* o = engine().createObject("Edge");
        o->addComponent<MeshRenderer>(mesh, std::vector<MaterialPtr>{red, red});
        SCOPED_TRACE(vertices);
        expectColor(pixelAt(frame(), *cam, center), {1, 0, 0});
        engine().destroy(o);
        // A frame runs after the destroy so that the next pass has to earn its red with its own
        // mesh.
        frame();
    }
}

// Its only copy goes with the renderer: whoever keeps the mesh can tell it
// must be made again for another window.
TEST_F(GlRenderTest, AGpuOnlyMeshIsLostWithTheRendererThatHeldIt) {
    addCamera("Main", CameraClear::SolidColor);
    GameObject* box = addBox({0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    const MeshPtr mesh = box->getComponent<MeshRenderer>()->mesh();
    // The counterpart: it does not ask for release, so it keeps its arrays through the same
    // upload.
    const MeshPtr kept = MeshFactory::box(glm::vec3(1.0f));
    engine().createObject("Kept")->addComponent<MeshRenderer>(kept, Material::make("Kept"));
    mesh->releaseAfterUpload = true;
    {
        // The inner scope ends this renderer's life before the last checks. It is called directly
        // and no engine frame runs, so the GPU copy is made by it and not by the window's
        // renderer.
        GlRenderer other(kWidth, kHeight);
        other.render(engine());
        // Released means the arrays are gone; lost means the GPU copy is gone too. While this
        // renderer lives only the first holds.
        EXPECT_TRUE(mesh->released());
        EXPECT_FALSE(mesh->lost());
    }
    EXPECT_TRUE(mesh->lost());
    EXPECT_FALSE(kept->lost()) << "a mesh with its arrays can go up again";
}

// A scene load lets the old scene's GPU copies go before the new scene's
// go up: a windowed load never holds both.
TEST_F(GlRenderTest, ASceneLoadFreesTheOldScenesGpuCopiesAtOnce) {
    engine().scenes().registerScene(
        {"Busy", 1, [this](Engine&, const std::shared_ptr<void>&) {
             addCamera("Main", CameraClear::SolidColor);
             for (int i = 0; i < 3; ++i) {
                 addBox({float(i) - 1.0f, 0.0f, 5.0f}, glm::vec3(0.5f), {1, 0, 0, 1});
             }
         }});
    engine().scenes().registerScene({"Quiet", 2, [this](Engine&, const std::shared_ptr<void>&) {
                                         addCamera("Main", CameraClear::SolidColor);
                                         addBox({0.0f, 0.0f, 5.0f}, glm::vec3(0.5f), {0, 1, 0, 1});
                                     }});
    EXPECT_TRUE(engine().scenes().loadSceneNow("Busy"));
    frame();
    // Each addBox call makes a mesh of its own, so three boxes count as three GPU copies.
    EXPECT_EQ(renderer_->gpuMeshes(), 3u);
    EXPECT_TRUE(engine().scenes().loadSceneNow("Quiet"));
    // Checked before another frame runs: the copies must go during the load itself, not when the
    // next picture is drawn.
    EXPECT_EQ(renderer_->gpuMeshes(), 0u);
    frame();
    EXPECT_EQ(renderer_->gpuMeshes(), 1u);
}

TEST_F(GlRenderTest, TintChangesThePictureAndOffRestoresIt) {
    Camera* cam = addCamera("FPSCamera", CameraClear::Sky);
    engine().createObject("Sun")->addComponent<Light>();
    addBox({0, -1, 6}, {3, 1, 3}, {0.9f, 0.9f, 0.9f, 1.0f});
    auto* tint =
        cam->gameObject().addComponent<ColorTint>(glm::vec3(0.0f, 1.0f, 0.0f), 1.0f, TintMode::Multiply);
    // The tint is off for the first picture, which serves as the reference for both comparisons
    // below.
    tint->setEnabled(false);
    const Image plain = frame();
    tint->setEnabled(true);
    const Image tinted = frame();
    ASSERT_EQ(plain.rgba.size(), tinted.rgba.size());
    EXPECT_NE(plain.rgba, tinted.rgba);
    // Multiplying by pure green leaves no red or blue anywhere.
    for (std::size_t i = 0; i < tinted.rgba.size(); i += 4) {
        ASSERT_LE(tinted.rgba[i], 1);
        ASSERT_LE(tinted.rgba[i + 2], 1);
    }
    tint->setEnabled(false);
    // Exact equality also needs the scene to hold still from frame to frame.
    EXPECT_EQ(frame().rgba, plain.rgba);
}

// Weighted brightness in whole numbers. The weights add up to 10000, so white stays 255, while
// full blue gives only 18.
int brightness(const glm::ivec4& p) { return (2126 * p.r + 7152 * p.g + 722 * p.b) / 10000; }

TEST_F(GlRenderTest, ThermalTintShowsWarmSurfacesBrighterThanColdOnesAndTheSkyColdest) {
    Camera* cam = addCamera("FPSCamera", CameraClear::Sky);
    // Returns the position it was given, so that the caller keeps it as the point to probe.
    const auto flat = [&](const glm::vec3& at, const glm::vec4& color, float heat) {
        GameObject* o = addBox(at, {1.2f, 1.2f, 1.2f}, color);
        o->getComponent<MeshRenderer>()->material()->heat = heat;
        return at;
    };
    const glm::vec4 brown(0.5f, 0.4f, 0.3f, 1.0f);
    const glm::vec3 warm = flat({-1.6f, 0.0f, 6.0f}, brown, 1.0f);
    // Same brown as the warm box, so heat is the only difference between the two.
    const glm::vec3 cold = flat({0.0f, 0.0f, 6.0f}, brown, 0.0f);
    const glm::vec3 paleCold = flat({1.6f, 0.0f, 6.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, 0.0f);
    auto* tint = cam->gameObject().addComponent<ColorTint>(glm::vec3(1.0f), 1.0f, TintMode::Thermal);
    tint->setEnabled(false);
    const Image plain = frame();
    // Without the thermal view heat changes nothing.
    EXPECT_EQ(pixelAt(plain, *cam, warm), pixelAt(plain, *cam, cold));

    tint->setEnabled(true);
    const Image thermal = frame();
    const int w = brightness(pixelAt(thermal, *cam, warm));
    const int c = brightness(pixelAt(thermal, *cam, cold));
    const int p = brightness(pixelAt(thermal, *cam, paleCold));
    // Row 2 is near the edge of the picture, clear of the boxes, which lie around the middle rows.
    const int sky = brightness(thermal.pixel(kWidth / 2, 2));
    EXPECT_GT(w, p + 40) << "a warm surface outshines a pale cold one";
    // Neither surface has heat, so here the paler colour alone reads brighter.
    EXPECT_GT(p, c);
    EXPECT_GT(c, sky);
    EXPECT_LT(sky, 40) << "the sky reads coldest";
    const glm::ivec4 hot = pixelAt(thermal, *cam, warm);
    EXPECT_GT(hot.r, hot.b + 60) << "warmth reads red to yellow";

    tint->setEnabled(false);
    EXPECT_EQ(frame().rgba, plain.rgba);
}

TEST_F(GlRenderTest, ThermalTintGradesOnlyItsCamerasViewport) {
    addCamera("Back", CameraClear::SolidColor, 0.0f);  // blue
    Camera* right = addCamera("Right", CameraClear::DepthOnly, 1.0f);
    // The right half of the window, columns 80 to 159, where DepthOnly keeps the blue drawn by the
    // first camera.
    right->setRect({0.5f, 0.0f, 0.5f, 1.0f});
    GameObject* box = addBox({0.0f, 0.0f, 5.0f}, glm::vec3(1.0f), {0.5f, 0.4f, 0.3f, 1.0f});
    box->getComponent<MeshRenderer>()->material()->heat = 1.0f;
    right->gameObject().addComponent<ColorTint>(glm::vec3(1.0f), 1.0f, TintMode::Thermal);
    const Image img = frame();
    expectColor(img.pixel(kWidth / 4, 4), {0, 0, 1});
    expectColor(img.pixel(kWidth / 4, kHeight / 2), {0, 0, 1});
    // What the right camera kept from beneath counts as cold: dark, no longer blue.
    const glm::ivec4 kept = img.pixel(kWidth - 4, 4);
    // The blue limit is what shows the grading: untouched blue has a brightness of only 18 and
    // would pass the next check.
    EXPECT_LT(kept.b, 60);
    EXPECT_LT(brightness(kept), 30);
    const glm::ivec4 hot = img.pixel(kWidth * 3 / 4, kHeight / 2);
    EXPECT_GT(brightness(hot), 120) << "the warm box at the middle of the right half";
}

TEST_F(GlRenderTest, DisabledCameraDrawsNothing) {
    Camera* cam = addCamera("Main", CameraClear::SolidColor);
    addBox({0, 0, 5}, glm::vec3(2.0f), {1, 1, 1, 1});
    const Image on = frame();
    expectColor(on.pixel(kWidth / 2, kHeight / 2), {1, 1, 1});
    cam->setEnabled(false);
    const Image off = frame();
    for (std::size_t i = 0; i < off.rgba.size(); i += 4) {
        // Black, not the camera's blue: a disabled camera does not even clear, and nothing of the
        // frame before is left.
        ASSERT_EQ(off.rgba[i] + off.rgba[i + 1] + off.rgba[i + 2], 0) << "pixel " << i / 4;
    }
}

TEST_F(GlRenderTest, GunViewCameraDrawsOverTheMainCamera) {
    Camera* main = addCamera("Main", CameraClear::SolidColor, 0.0f);
    // Each layer belongs to one camera only: the main camera sees all but layer 8, the gun camera
    // nothing else.
    main->setCullingMask(~(1u << kGunLayer));
    Camera* gun = addCamera("GunView", CameraClear::DepthOnly, 1.0f);
    gun->setCullingMask(1u << kGunLayer);
    // The wall is nearer than the rifle, yet the later camera starts from fresh depth.
    addBox({0, 0, 2}, {1.2f, 1.2f, 0.2f}, {1, 0, 0, 1});
    addBox({0, 0, 5}, {1.0f, 1.0f, 1.0f}, {0, 1, 0, 1}, kGunLayer);
    const Image both = frame();
    expectColor(both.pixel(kWidth / 2, kHeight / 2), {0, 1, 0});
    // The corner is still blue, so the second camera cleared depth without touching the colour.
    expectColor(both.pixel(2, 2), {0, 0, 1});

    gun->setEnabled(false);
    expectColor(frame().pixel(kWidth / 2, kHeight / 2), {1, 0, 0});
}

// A camera whose seen part is the middle third draws there what it draws
// over its whole viewport, and nothing beside it.
TEST_F(GlRenderTest, SeenPartOfTheViewportIsDrawnAsTheWholeWouldBeAndNothingBeside) {
    Camera* cam = addCamera("Main", CameraClear::Sky);
    // Nine boxes in a row, with red rising from 0.1 to 0.9, so a picture shifted or squeezed into
    // the seen part would not match.
    for (int i = -4; i <= 4; ++i)
        addBox({float(i) * 1.4f, 0.0f, 8.0f}, glm::vec3(1.0f), {0.1f * float(i + 5), 0.5f, 0.2f, 1});
    const Image whole = frame();
    cam->setSeenRect({1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 1.0f});
    // Beside the seen part the picture keeps what an earlier camera left: black.
    Camera* cover = addCamera("Cover", CameraClear::SolidColor, -1.0f);
    cover->setBackgroundColor({0, 0, 0, 1});
    // An empty mask draws no objects: this camera only clears the window to black, and its depth
    // of -1 puts it first.
    cover->setCullingMask(0);
    const Image seen = frame();
    int inside = 0, beside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The seen part runs from 53.3 to 106.7, so its edges cut through pixels. Columns 52
            // to 54 and 105 to 107 are left out; 55 to 104 count as inside.
            if (x > kWidth / 3 + 1 && x < 2 * kWidth / 3 - 1) {
                EXPECT_EQ(seen.pixel(x, y), whole.pixel(x, y)) << x << ", " << y;
                ++inside;
            } else if (x < kWidth / 3 - 1 || x > 2 * kWidth / 3 + 1) {
                EXPECT_EQ(seen.pixel(x, y), glm::ivec4(0, 0, 0, 255)) << x << ", " << y;
                ++beside;
            }
        }
    }
    // Guards against a loop that compares nothing. The columns chosen give 4500 pixels inside and
    // 9360 beside.
    EXPECT_GT(inside, 1000);
    EXPECT_GT(beside, 1000);
}

TEST_F(GlRenderTest, ScreenshotOfFrameNIsWrittenAndQuits) {
    addCamera("Main", CameraClear::Sky);
    addBox({0, 0, 5}, glm::vec3(1.0f), {1, 0.5f, 0, 1});
    TempDir dir;
    const auto path = dir.path() / "shot.png";
    ASSERT_TRUE(window::Presentation::requestScreenshot(engine(), path, 3));
    // Ten frames are allowed, but the screenshot ends the run after frame 3.
    EXPECT_EQ(engine().run(10), 3u);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    // A PNG starts with an 8 byte signature, then the length and type of its first chunk, so width
    // is at byte 16 and height at byte 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, header));
    // PNG stores numbers with the highest byte first: a width of 160 is 0, 0, 0, 160.
    const int width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    const int height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_TRUE(Log::contains("Screenshot written: " + path.string()));
}

}  // namespace
