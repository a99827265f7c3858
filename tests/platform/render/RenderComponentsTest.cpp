/*
 * Drives the render components through an engine without a window and checks the state they leave,
 * since no pixels are drawn. Settings are static and outlive single objects, so tests put them
 * back with StaticState::resetAll. Cameras, mesh renderers and lines are components, and the
 * render world lists those that are active. Particle tests advance game time by running frames and
 * then count or compare the particles.
 */
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRenderTest.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/window/Presentation.h"

using namespace platform;
using namespace platform::render;

namespace {

class RenderComponentsTest : public HeadlessRenderTest {
protected:
    // Dereferences the system without a check, so the fixture's engine must already hold a
    // RenderWorld.
    RenderWorld& world() { return *engine().system<RenderWorld>(); }
};

TEST_F(RenderComponentsTest, NullRendererKeepsEverySettingAndDrawsNothing) {
    Renderer* r = engine().system<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->drawsPixels());
    RenderSettings::setFog(true);
    RenderSettings::setFogDensity(0.013f);
    RenderSettings::setFogColor({152 / 255.0f, 152 / 255.0f, 152 / 255.0f, 1.0f});
    const MaterialPtr sky = Material::makeSky("Snow", {{1, 1, 1}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.5f, 0.5f}});
    RenderSettings::setSkybox(sky);
    QualitySettings::setQualityLevel(0);
    auto* cam = engine().createObject("FPSCamera")->addComponent<Camera>();
    cam->setFieldOfView(17.0f);
    frames(5);
    EXPECT_EQ(r->stats().frames, 5u);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.013f);
    EXPECT_EQ(RenderSettings::skybox(), sky);
    EXPECT_EQ(RenderSettings::activeSkyColors().top, glm::vec3(1.0f));
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 17.0f);
    // Without a window the request is refused at once and logged a single time, with the file name
    // in the message.
    EXPECT_FALSE(window::Presentation::requestScreenshot(engine(), "shot.png", 1));
    EXPECT_EQ(Log::count("Screenshot needs a window; not taken: shot.png"), 1u);

    // The reset must bring back defaults: quality was set to 0 above, so reading 1 afterwards
    // shows a real reset and not a leftover value.
    StaticState::resetAll();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
}

TEST_F(RenderComponentsTest, QualityLevelsAreNamedAndClamped) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // Requests outside 0 to 2 go to the nearest end: -3 gives 0 and 7 gives 2.
    const struct { int asked, got; } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 2}};
    for (const auto& c : cases) {
        QualitySettings::setQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::getQualityLevel(), c.got) << c.asked;
    }
    EXPECT_TRUE(QualitySettings::level(2).shadows);
    EXPECT_GT(QualitySettings::level(2).msaaSamples, 0);
    EXPECT_LT(QualitySettings::level(0).resolutionScale, 1.0f);
}

TEST_F(RenderComponentsTest, CameraMapsBetweenWorldAndScreen) {
    Screen::setSize(1280, 720);
    GameObject* o = engine().createObject("Cam");
    o->setTag("MainCamera");
    // The camera is moved off the origin and turned about two axes, so the round trip below
    // depends on both its position and its rotation.
    o->transform().setPosition({3, 2, 1});
    o->transform().setEulerAngles({10, 30, 0});
    auto* cam = o->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // (640, 360) is the middle of the 1280 by 720 screen, so the ray must run along the camera's
    // forward direction.
    const Ray centre = cam->screenPointToRay({640, 360});
    EXPECT_NEAR(glm::dot(centre.direction, o->transform().forward()), 1.0f, 1e-5f);
    for (const glm::vec3 s : {glm::vec3(640, 360, 0), glm::vec3(10, 20, 5), glm::vec3(1200, 700, 40)}) {
        const glm::vec3 w = cam->screenToWorldPoint(s);
        const glm::vec3 back = cam->worldToScreenPoint(w);
        // At depth 0 every screen point falls on the camera's own position, so x and y cannot be
        // recovered. That case is left out of the round trip and checked by itself after the loop.
        if (s.z > 0) {
            EXPECT_NEAR(glm::length(back - s), 0.0f, 1e-2f) << s.x << "," << s.y;
        }
    }
    EXPECT_NEAR(glm::length(cam->screenToWorldPoint({640, 360, 0}) - o->transform().position()), 0.0f, 1e-5f);
    // Camera::main passes over a disabled camera even though its object still carries the tag.
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderComponentsTest, RenderersRegisterWhileEnabledAndCopiesRegisterOnTheirOwn) {
    GameObject* tpl = engine().createTemplate("Rock");
    tpl->addComponent<MeshRenderer>(MeshFactory::box(), Material::make("Stone"));
    EXPECT_TRUE(world().meshRenderers().empty()) << "templates do not draw";
    GameObject* a = engine().instantiate(*tpl);
    GameObject* b = engine().instantiate(*tpl);
    EXPECT_EQ(world().meshRenderers().size(), 2u);
    // Deactivating the object takes its renderer off the list without a frame being run, and
    // activating it later puts it back just as directly.
    a->setActive(false);
    EXPECT_EQ(world().meshRenderers().size(), 1u);
    EXPECT_EQ(world().meshRenderers()[0], b->getComponent<MeshRenderer>());
    engine().destroy(b);
    // The frame lets the destruction be carried out before the list is read.
    frames(1);
    EXPECT_TRUE(world().meshRenderers().empty());
    a->setActive(true);
    EXPECT_EQ(world().meshRenderers().size(), 1u);
}

TEST_F(RenderComponentsTest, LinePointsFollowTheObjectOutsideWorldSpace) {
    GameObject* o = engine().createObject("laser");
    o->transform().setPosition({0, 1, 0});
    auto* line = o->addComponent<LineRenderer>();
    line->setPoints({{0, 0, 0}, {0, 0, 5}});
    EXPECT_EQ(line->worldPoints()[1], glm::vec3(0, 0, 5));
    // The stored points stay as they are and are now read as local: (0, 0, 5) plus the object's
    // position (0, 1, 0) gives (0, 1, 5).
    line->setUseWorldSpace(false);
    EXPECT_EQ(line->worldPoints()[1], glm::vec3(0, 1, 5));
    EXPECT_EQ(world().lines().size(), 1u);
}

// Makes an effect whose particle count can be told exactly. With no steady rate only the bursts
// emit, 12 at once and 8 at 0.1 s. The shortest life, 0.3 s, is longer than the 0.2 s duration, so
// no particle dies while the effect is emitting. The last one is gone by about 0.1 + 0.5 = 0.6 s.
ParticleEffect* burstEffect(Engine& engine, StopAction action) {
    GameObject* o = engine.createObject("Blood");
    auto* fx = o->addComponent<ParticleEffect>();
    fx->rateOverTime = 0.0f;
    fx->bursts = {{0.0f, 12}, {0.1f, 8}};
    fx->duration = 0.2f;
    fx->lifetime = {0.3f, 0.5f};
    fx->stopAction = action;
    return fx;
}

TEST_F(RenderComponentsTest, ParticlesBurstLiveOutTheirLivesAndCarryOutTheStopAction) {
    ParticleEffect* fx = burstEffect(engine(), StopAction::Destroy);
    // Taken before the frames run, because the stop action destroys the object and fx must not be
    // used after that.
    const ObjectRef owner = fx->gameObject().ref();
    frames(1);
    EXPECT_EQ(fx->particleCount(), 12u);
    // Seven frames in all end after the second burst but inside the 0.2 s duration, hence 12 + 8
    // particles and an effect that is still playing.
    frames(6);  // past 0.1 s
    EXPECT_EQ(fx->particleCount(), 20u);
    EXPECT_TRUE(fx->isPlaying());
    frames(60);
    EXPECT_FALSE(owner.alive()) << "removed once stopped and empty";

    // Time is stopped before the effect is made, so even the burst due at time 0 has to wait.
    Time::setTimeScale(0.0f);
    ParticleEffect* frozen = burstEffect(engine(), StopAction::Disable);
    frames(30);
    EXPECT_EQ(frozen->particleCount(), 0u) << "no game time, no emission";
    Time::setTimeScale(1.0f);
    frames(60);
    // Disable keeps the object and the component, so the pointer can still be read here, unlike
    // after Destroy.
    EXPECT_FALSE(frozen->enabled());
    EXPECT_FALSE(frozen->isPlaying());
}

TEST_F(RenderComponentsTest, ParticlesRepeatExactlyAndLeaveTheGameRandomAlone) {
    auto positions = [this] {
        // Both runs begin from the same static state.
        StaticState::resetAll();
        ParticleEffect* fx = burstEffect(engine(), StopAction::None);
        // A wide cone spreads the directions, so equal positions mean that the same directions
        // were chosen in both runs.
        fx->coneAngle = 60.0f;
        frames(3);
        std::vector<glm::vec3> out;
        for (const auto& p : fx->particles()) out.push_back(p.position);
        // The positions are copied out first. The effect is then removed, so that the second run
        // does not find the first one's particles.
        engine().destroy(&fx->gameObject());
        frames(1);
        return out;
    };
    Random::seed(5);
    const auto first = positions();
    const float next = Random::value();
    Random::seed(5);
    EXPECT_EQ(positions(), first);
    EXPECT_EQ(Random::value(), next);
}

}  // namespace
