// The built-in player's thermal vision, in the real hunt scene.
#include "HuntSceneTest.h"
#include "app/AutoplayDriver.h"
#include "app/AutoplayThermal.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSettings.h"

using platform::GameObject;
using platform::render::RenderSettings;

namespace {

// One case for the thermal test: the conditions set up in the scene and whether the player should
// then tap the button. The label also serves as the test's name.
struct Situation {
    const char* what;
    bool fog;
    float animalsAt;  // distance from the eye all animals are put at
    bool taps;
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const Situation& s, std::ostream* os) { *os << s.what; }

class AutoplayThermalUse : public HuntSceneTest, public testing::WithParamInterface<Situation> {};

// Takes the player through three stages: briefing, level running without the scope, and scope up.
// No tap may come in the first two, so a tap seen at the end was caused by the scope together with
// the fog or the distance.
TEST_P(AutoplayThermalUse, TapsTheButtonWhereItHelps) {
    const Situation& s = GetParam();
    loadLevel(5);
    GameObject* hands = engine().createObject("Autoplay");
    auto* thermal = hands->addComponent<AutoplayThermal>();
    frames(30);
    EXPECT_EQ(thermal->taps(), 0) << "not over the briefing";

    GamePlay_UI_Handler::instance->OnObjectiveOk();
    RenderSettings::setFog(s.fog);
    const glm::vec3 eye = engine().find("FPSCamera")->transform().position();
    // Dropping the vertical part and normalising below puts the animals level with the eye at
    // exactly animalsAt, however the camera is tilted.
    const glm::vec3 ahead = engine().find("FPSCamera")->transform().forward() * glm::vec3(1, 0, 1);
    for (const platform::ObjectRef& a : LevelsContoller::instance->Animals) {
        a->setActive(false);  // held where they are put
        a->transform().setPosition(eye + glm::normalize(ahead) * s.animalsAt);
        a->setActive(true);
    }
    frames(3);
    EXPECT_EQ(thermal->taps(), 0) << "not before the scope is up";
    platform::input::InputSystem::current()->scripted().tapButton("Fire2");
    frames(3);
    // The number of taps does not matter here, only whether there was one; the infrared state and
    // the stored "Pressed" value must agree with it.
    EXPECT_EQ(thermal->taps() > 0, s.taps);
    EXPECT_EQ(LevelsContoller::instance->isInfrared, s.taps);
    EXPECT_EQ(platform::Prefs::getInt("Pressed"), s.taps ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Situations, AutoplayThermalUse,
                         testing::Values(Situation{"FogHidesTheDistance", true, 40.0f, true},
                                         Situation{"ClearButTheAnimalsAreFar", false, 200.0f, true},
                                         Situation{"ClearAndNear", false, 40.0f, false}),
                         [](const testing::TestParamInfo<Situation>& item) { return item.param.what; });

// Covers a full cycle: the first use clears the fog, the effect runs out, and a second use
// follows. Shooting is turned off so that the driver only aims and waits.
TEST_F(HuntSceneTest, TheAutoplayLiftsTheFogAndUsesThePowerAgainWhenItComesBack) {
    loadLevel(17);
    GameObject* hands = engine().createObject("Autoplay");
    hands->addComponent<AutoplayDriver>()->fire = false;
    auto* thermal = hands->addComponent<AutoplayThermal>();
    ASSERT_TRUE(runUntil([] { return LevelsContoller::instance->isInfrared; }, 300));
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(thermal->taps(), 1);
    // 15 s later the button is back; with every animal far off it is used again.
    frames(15 * 60 + 2);
    EXPECT_FALSE(LevelsContoller::instance->isInfrared);
    const glm::vec3 eye = engine().find("FPSCamera")->transform().position();
    // Animals nearer than 150 are switched off, which leaves only distant ones as a reason to tap,
    // since the fog is already gone.
    for (const platform::ObjectRef& a : LevelsContoller::instance->Animals) {
        if (glm::distance(a->transform().position(), eye) < 150.0f) a->setActive(false);
    }
    frames(40);
    EXPECT_EQ(thermal->taps(), 2);
    EXPECT_TRUE(LevelsContoller::instance->isInfrared);
}

}  // namespace
