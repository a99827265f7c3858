// Thermal vision in the real hunt scene, pressed through its button as a
// player presses it.
#include <string>
#include <vector>

#include "HuntSceneTest.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTint.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "wildlife/ChangeAi.h"

using platform::GameObject;
using platform::ObjectRef;
using platform::render::MaterialPtr;
using platform::render::RenderSettings;

namespace {

// Presses the thermal button in a loaded level and follows a run of its power through tint, fog,
// skins, organ markers, gauge and button lock. play() loads the level and keeps the controller and
// button that the helpers read, so it comes first; a test that skips it has to set both itself.
// The tests move time on with frames(), 1/60 s a step, and so count the 15 s of power in frames.
// Skins are compared as material pointers, which shows whether an animal wears the very material
// expected.
class ThermalVisionTest : public HuntSceneTest {
protected:
    // The level loaded and its briefing confirmed: the hunt runs at time scale 1.
    void play(int level) {
        loadLevel(level);
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        frames(1);
        // Another load leaves this pointer and button_ behind, so both are taken afresh on each
        // call; one test plays a level twice.
        setup_ = LevelsContoller::instance.get();
        ASSERT_NE(setup_, nullptr);
        button_ = engine().find("ThermalButton")->getComponent<platform::ui::Button>();
        ASSERT_NE(button_, nullptr);
    }

    static glm::vec2 centreOf(const GameObject& o) {
        const platform::ui::Rect r = o.getComponent<platform::ui::UiRect>()->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    // A finger on the thermal button.
    void tapButton() {
        platform::input::InputSystem::current()->scripted().tapAt(centreOf(button_->gameObject()));
        // After a press, the power has drained for one of these two frames; the gauge checks count
        // on that.
        frames(2);
    }

    static const platform::render::ColorTint* tint() {
        return platform::Engine::current().find("FPSCamera")->getComponent<platform::render::ColorTint>();
    }

    // The skinned mesh is expected on the animal's first child, so the order of the children
    // matters.
    static MaterialPtr skinOf(const ObjectRef& animal) {
        return animal->transform()
            .child(0)
            .gameObject()
            .getComponent<platform::render::SkinnedMeshRenderer>()
            ->material();
    }

    // Organ markers switched on, over every organ list.
    int markersOn() const {
        int on = 0;
        for (const auto* list : {&setup_->AnimalBrain, &setup_->AnimalHeart, &setup_->AnimalLungs}) {
            for (const ObjectRef& organ : *list) {
                // A reference to a destroyed organ tests false and is passed over. The marker is
                // the organ's first child.
                if (organ && organ->transform().child(0).gameObject().activeSelf()) ++on;
            }
        }
        return on;
    }

    // While the power runs, 1.5 s off infraTime takes 0.1 off the gauge.
    float gauge() const { return setup_->infraimg->fillAmount(); }

    // 15 s of game time at the headless step.
    void runOut() { frames(15 * 60 + 2); }

    LevelsContoller* setup_ = nullptr;
    platform::ui::Button* button_ = nullptr;
};

// The gaps are checked as well as the slots: level 10 gives 0, 11 gives -1, 12 gives 1 and 13 goes
// on with 3, so no level here uses slot 2.
TEST(ThermalSlots, LevelsTenAndTwelveToTwentyHaveAMaterialSlot) {
    const int slots[41] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,  -1, 1,  3,  4,  5,  6,  7,  8,  9, 10,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int level = 0; level <= 40; ++level)
        EXPECT_EQ(LevelsContoller::materialSlot(level), slots[level]) << level;
}

// One slot number indexes both DummyMaterials, the thermal skins, and StandredMaterial, the normal
// ones.
struct SlotCase {
    int level;
    int slot;  // -1: the animals keep their own skin
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << "level " << c.level << ", slot " << c.slot; }

class ThermalVisionLevels : public ThermalVisionTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(ThermalVisionLevels, TheButtonLightsTheHuntForFifteenSecondsAndLeavesTheFogOffAndTheMarkersOn) {
    const SlotCase c = GetParam();
    play(c.level);
    const std::size_t animals = setup_->Animals.size();
    ASSERT_GT(animals, 0u);
    std::vector<MaterialPtr> own;
    // Taken before the first press, because the thermal skin replaces the material read here.
    for (const ObjectRef& a : setup_->Animals) own.push_back(skinOf(a));
    // Fog must be on at the start, or finding it off later would prove nothing.
    ASSERT_TRUE(RenderSettings::fog());
    EXPECT_FALSE(tint()->enabled());
    EXPECT_EQ(markersOn(), 0);
    auto* pulse = button_->gameObject().getComponent<platform::anim::AnimatorController>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->enabled());

    tapButton();
    EXPECT_TRUE(setup_->isInfrared);
    EXPECT_EQ(setup_->infra_btn.get(), button_) << "the button passed itself";
    EXPECT_FALSE(button_->interactable()) << "locked while the power runs";
    EXPECT_FALSE(pulse->enabled());
    EXPECT_EQ(platform::Prefs::getInt("Pressed"), 1);
    EXPECT_TRUE(tint()->enabled());
    EXPECT_EQ(tint()->mode(), platform::render::TintMode::Thermal);
    EXPECT_FALSE(RenderSettings::fog());
    // One frame is 1/900 of the charge, about 0.0011, so a gauge still at 1 would just miss the
    // tolerance of 0.001.
    EXPECT_NEAR(gauge(), 1.0f - 1.0f / 60.0f / 15.0f, 1e-3f) << "full at the press, then draining";
    // Each animal has a brain, a heart and a lungs marker.
    EXPECT_EQ(markersOn(), static_cast<int>(animals) * 3);
    for (std::size_t i = 0; i < animals; ++i) {
        const MaterialPtr expected =
            c.slot >= 0 ? setup_->DummyMaterials[static_cast<std::size_t>(c.slot)] : own[i];
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(skinOf(setup_->Animals[i]), expected) << "animal " << i;
    }

    // A second tap on the locked button changes nothing.
    frames(60);
    const float left = setup_->infraTime;
    tapButton();
    // A restart would put infraTime back near 15; only the tap's own two frames, about 0.033 s,
    // may be gone.
    EXPECT_NEAR(setup_->infraTime, left - 2.0f / 60.0f, 1e-4f);

    runOut();
    EXPECT_FALSE(setup_->isInfrared);
    // The charge is full again as soon as the run ends, while the gauge stays empty until the next
    // press.
    EXPECT_FLOAT_EQ(setup_->infraTime, 15.0f);
    EXPECT_TRUE(button_->interactable());
    EXPECT_FLOAT_EQ(gauge(), 0.0f);
    EXPECT_FALSE(tint()->enabled());
    EXPECT_FALSE(RenderSettings::fog()) << "the fog does not come back";
    EXPECT_EQ(markersOn(), static_cast<int>(animals) * 3) << "the markers stay";
    for (std::size_t i = 0; i < animals; ++i) {
        const MaterialPtr expected =
            c.slot >= 0 ? setup_->StandredMaterial[static_cast<std::size_t>(c.slot)] : own[i];
        EXPECT_EQ(skinOf(setup_->Animals[i]), expected) << "animal " << i;
        // Together with the check above, this ties the slot table to the level: the slot's normal
        // material must be the one the animals started with.
        EXPECT_EQ(skinOf(setup_->Animals[i]), own[i]) << "back in its own skin, animal " << i;
    }

    // Usable again, as often as the player likes.
    tapButton();
    EXPECT_TRUE(setup_->isInfrared);
    EXPECT_TRUE(tint()->enabled());
    EXPECT_NEAR(gauge(), 1.0f - 1.0f / 60.0f / 15.0f, 1e-3f);
}

// Levels 17 and 16 as the slot table has them; 11 and 5 have no slot.
INSTANTIATE_TEST_SUITE_P(Levels, ThermalVisionLevels,
                         testing::Values(SlotCase{17, 7}, SlotCase{16, 6}, SlotCase{11, -1}, SlotCase{5, -1}),
                         [](const testing::TestParamInfo<SlotCase>& item) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "Level17" without a space.
                             return "Level" + std::to_string(item.param.level);
                         });

TEST_F(ThermalVisionTest, AnAnimalRemovedAfterItsDeathIsSkippedAndTheOthersShowTheirMarkers) {
    play(17);
    const std::size_t animals = setup_->Animals.size();
    // With more than two, living animals stand on both sides of the emptied entry 1, so a loop
    // that stopped there would be noticed.
    ASSERT_GT(animals, 2u);
    engine().destroy(setup_->Animals[1].get());
    frames(1);
    ASSERT_FALSE(setup_->Animals[1]);

    tapButton();
    EXPECT_TRUE(tint()->enabled());
    EXPECT_EQ(markersOn(), static_cast<int>(animals - 1) * 3);
    for (std::size_t i = 0; i < animals; ++i) {
        if (i != 1) {
            EXPECT_EQ(skinOf(setup_->Animals[i]), setup_->DummyMaterials[7]) << i;
        }
    }
    runOut();
    for (std::size_t i = 0; i < animals; ++i) {
        if (i != 1) {
            EXPECT_EQ(skinOf(setup_->Animals[i]), setup_->StandredMaterial[7]) << i;
        }
    }
}

// A Rex of level 17 that turns into its hunting form (ChangeAi) while the
// thermal view runs, or after it: the new form glows in the slot's thermal
// skin while the power lasts, shows its organ markers for the rest of the
// level like every other animal, and keeps its own red-eyed skin after.
TEST_F(ThermalVisionTest, AnAnimalThatTurnsAggressiveGlowsAndShowsItsMarkersLikeTheOthers) {
    for (const bool duringThermal : {true, false}) {
        SCOPED_TRACE(duringThermal ? "swapped while thermal is on" : "swapped after thermal ran out");
        play(17);
        const std::size_t animals = setup_->Animals.size();
        ASSERT_GT(animals, 1u);
        auto* turning = setup_->Animals[0]->getComponent<ChangeAi>();
        ASSERT_NE(turning, nullptr);
        // Read from the model before the swap, because during thermal the new animal already wears
        // the thermal skin when the test first sees it.
        const MaterialPtr ownAggressive = turning->AggrasiveModel->transform()
                                              .child(0)
                                              .gameObject()
                                              .getComponent<platform::render::SkinnedMeshRenderer>()
                                              ->material();
        // If both skins were the same, the last checks could not tell the animal's own skin from
        // the slot's.
        ASSERT_NE(ownAggressive, setup_->StandredMaterial[7]);

        tapButton();
        if (!duringThermal) runOut();
        // Called directly, so the swap does not wait for the animal to come near the player.
        turning->InstiateAggrasiveAnimal();
        frames(1);
        const ObjectRef swapped = setup_->Animals[0];
        ASSERT_TRUE(swapped);
        ASSERT_EQ(swapped->name(), "Tyrannosaur Aggressive");
        // The count is the same as before the swap, so the new form's organs must stand in the
        // lists in place of the old ones.
        EXPECT_EQ(markersOn(), static_cast<int>(animals) * 3);
        EXPECT_EQ(skinOf(swapped), duringThermal ? setup_->DummyMaterials[7] : ownAggressive);

        // In the second pass the power is already out, and this further wait must change nothing.
        runOut();
        EXPECT_FALSE(setup_->isInfrared);
        EXPECT_EQ(markersOn(), static_cast<int>(animals) * 3) << "the markers stay";
        EXPECT_EQ(skinOf(swapped), ownAggressive) << "its own skin back, red eyes and all";
        EXPECT_EQ(skinOf(setup_->Animals[1]), setup_->StandredMaterial[7]);
    }
}

TEST_F(ThermalVisionTest, ThePowerDrainsByGameTimeAndThePauseHaltsIt) {
    play(5);
    tapButton();
    const double start = platform::Time::time();
    const float full = setup_->infraTime;
    const float fill = gauge();
    frames(120);
    const float used = full - setup_->infraTime;
    // 120 frames are 2 s, so about 2 s of power go and the gauge falls by 2 / 15, about 0.133.
    EXPECT_NEAR(used, platform::Time::time() - start, 1e-4);
    EXPECT_NEAR(fill - gauge(), used / 15.0f, 1e-4f);

    GamePlay_UI_Handler::instance->OnTapPause();
    const float left = setup_->infraTime;
    const float shown = gauge();
    // 20 s would empty even a full charge if the pause did not halt it.
    frames(20 * 60);
    EXPECT_FLOAT_EQ(setup_->infraTime, left);
    EXPECT_FLOAT_EQ(gauge(), shown);
    EXPECT_TRUE(setup_->isInfrared);
    EXPECT_TRUE(tint()->enabled());
    GamePlay_UI_Handler::instance->OnTapResume();
    frames(60);
    EXPECT_NEAR(setup_->infraTime, left - 1.0f, 0.02f);
}

TEST_F(ThermalVisionTest, FliterTintsAtOnceAndStartsThePowerASecondLater) {
    play(13);
    // Less than a full charge, to show that the run uses what is left instead of starting from 15.
    setup_->infraTime = 6.0f;
    setup_->Fliter();
    EXPECT_TRUE(tint()->enabled());
    EXPECT_FALSE(setup_->isInfrared);
    EXPECT_TRUE(RenderSettings::fog());
    // 59 frames are 0.98 s and the two after them make 1.02 s, so the checks close in on the
    // one-second delay from both sides.
    frames(59);
    EXPECT_FALSE(setup_->isInfrared);
    frames(2);
    EXPECT_TRUE(setup_->isInfrared);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(skinOf(setup_->Animals[0]), setup_->DummyMaterials[3]);
    // It runs out with the time that was left.
    frames(6 * 60 - 2);
    // 358 frames are 5.97 s, just short of the 6 s charge; the four that follow make 6.03 s and
    // end it.
    EXPECT_TRUE(setup_->isInfrared);
    frames(4);
    EXPECT_FALSE(setup_->isInfrared);
    EXPECT_FALSE(tint()->enabled());
    EXPECT_EQ(skinOf(setup_->Animals[0]), setup_->StandredMaterial[3]);
}

TEST_F(ThermalVisionTest, TheKeyTPressesTheButtonOnlyWhenAFingerCould) {
    // play() would confirm the briefing, which still has to cover the button for the first key
    // press, so both pointers are set by hand.
    loadLevel(10);
    setup_ = LevelsContoller::instance.get();
    button_ = engine().find("ThermalButton")->getComponent<platform::ui::Button>();
    auto& keys = platform::input::InputSystem::current()->scripted();
    keys.tapKey(platform::input::Key::T);  // the briefing covers the button
    frames(2);
    EXPECT_FALSE(setup_->isInfrared);

    GamePlay_UI_Handler::instance->OnObjectiveOk();
    frames(1);
    GamePlay_UI_Handler::instance->OnTapPause();
    keys.tapKey(platform::input::Key::T);
    frames(2);
    EXPECT_FALSE(setup_->isInfrared) << "under the pause panel";
    GamePlay_UI_Handler::instance->OnTapResume();
    frames(1);

    keys.tapKey(platform::input::Key::T);
    frames(2);
    EXPECT_TRUE(setup_->isInfrared);
    EXPECT_FALSE(button_->interactable());
    EXPECT_EQ(skinOf(setup_->Animals[0]), setup_->DummyMaterials[0]);
    const float left = setup_->infraTime;
    keys.tapKey(platform::input::Key::T);  // locked
    frames(2);
    EXPECT_NEAR(setup_->infraTime, left - 2.0f / 60.0f, 1e-4f);
}

TEST_F(ThermalVisionTest, TheMarkerCameraZoomsWithTheScope) {
    play(3);
    auto* main = engine().find("FPSCamera")->getComponent<platform::render::Camera>();
    auto* markers = engine().find("ThermalCamera")->getComponent<platform::render::Camera>();
    ASSERT_NE(markers, nullptr);
    // The higher depth draws later, and clearing only depth keeps the main picture, so the markers
    // appear over it.
    EXPECT_GT(markers->depth(), main->depth());
    EXPECT_EQ(markers->clearFlags(), platform::render::CameraClear::DepthOnly);
    EXPECT_FLOAT_EQ(markers->fieldOfView(), main->fieldOfView());
    auto& hands = platform::input::InputSystem::current()->scripted();
    hands.tapButton("Fire2");  // the scope up
    frames(2);
    hands.setAxis("Mouse ScrollWheel", 1.0f);  // and one zoom step in
    frames(1);
    // Back to zero after one frame, or the wheel would go on zooming.
    hands.setAxis("Mouse ScrollWheel", 0.0f);
    // The main camera's angle one frame ago. It lets the tolerance grow by that frame's zoom: from
    // 50 to 48 degrees, a gap of 2.01 passes.
    float seen = main->fieldOfView();
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // The copy is taken in the frame hook, after the rifle's own zoom step.
        EXPECT_NEAR(markers->fieldOfView(), main->fieldOfView(),
                    0.01f + std::abs(main->fieldOfView() - seen));
        seen = main->fieldOfView();
    }
    EXPECT_LT(main->fieldOfView(), 59.0f) << "the scope is up";
    // The zoom has settled by now, so no lag of a frame is left to allow for.
    EXPECT_FLOAT_EQ(markers->fieldOfView(), main->fieldOfView());
}

}  // namespace
