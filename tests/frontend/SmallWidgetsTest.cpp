// Settings, the typing label, the frame-rate readout, the spinner and the
// self-removing loader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/AutoType.h"
#include "frontend/Rotator.h"
#include "frontend/SettingPanel.h"
#include "frontend/fpsDisplay.h"
#include "frontend/loadingcustom.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineTest.h"

using platform::GameObject;

namespace {

class SmallWidgetsTest : public EngineTest {};

// The fractional rows tell truncation from rounding: 2.9 must give 2 and 1.9 must give 1, where
// rounding to nearest would give 3 and 2.
struct QualityCase {
    float slider;
    int level;
};

class QualitySlider : public EngineTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualitySlider, LevelIsTheSliderValueTruncated) {
    GameObject* o = engine().createObject("Settings");
    auto* slider = o->addComponent<platform::ui::Slider>();
    slider->setRange(0.0f, 3.0f);
    auto* panel = o->addComponent<SettingPanel>();
    panel->MySLider = slider;
    slider->setValue(GetParam().slider);
    panel->QualityFun();
    EXPECT_EQ(platform::render::QualitySettings::getQualityLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Values, QualitySlider,
                         ::testing::Values(QualityCase{2.9f, 2}, QualityCase{1.9f, 1}, QualityCase{0.5f, 0},
                                           QualityCase{2.0f, 2}));

TEST_F(SmallWidgetsTest, SoundSwitchPausesAllAudioAndASecondPressRestoresIt) {
    // The switches are static flags, so a panel without an object or slider will do. A set issound
    // means silence: the first press turns it true together with the global pause, and the second
    // leaves both false again.
    SettingPanel panel;
    panel.Soundfun();
    EXPECT_TRUE(SettingPanel::issound);
    EXPECT_TRUE(platform::audio::AudioListener::pause());
    panel.Soundfun();
    EXPECT_FALSE(SettingPanel::issound);
    EXPECT_FALSE(platform::audio::AudioListener::pause());
    panel.Musicfun();
    EXPECT_TRUE(SettingPanel::ismusic);
    panel.Musicfun();
    EXPECT_FALSE(SettingPanel::ismusic);
}

// Game time at which the label's text changed, and what it became.
std::vector<std::pair<double, std::string>> typing(platform::Engine& engine, const std::string& message,
                                                   double seconds) {
    GameObject* o = engine.createObject("Hint");
    auto* label = o->addComponent<platform::ui::Text>("placeholder");
    // The object is switched off while the component is added and filled in, so that AutoType
    // first becomes active with its label and message already set.
    o->setActive(false);
    auto* type = o->addComponent<AutoType>();
    type->guiText = label;
    type->message1 = message;
    const double start = platform::Time::time();
    o->setActive(true);
    // The first entry is read before any frame runs, so it shows what activation alone did to the
    // placeholder. It also keeps the list from being empty, which makes back() valid.
    std::vector<std::pair<double, std::string>> changes{{0.0, label->text()}};
    while (platform::Time::time() - start < seconds) {
        engine.runFrame();
        if (label->text() != changes.back().second)
            changes.push_back({platform::Time::time() - start, label->text()});
    }
    return changes;
}

TEST_F(SmallWidgetsTest, TypingStartsEmptyShowsTheFirstLetterAfterHalfASecondThenOneFramePlusAPause) {
    const auto changes = typing(engine(), "Aim", 2.0);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].second, "");
    const double frame = 1.0 / 60.0;
    EXPECT_EQ(changes[1].second, "A");
    // The pause ends on the first frame at or after 0.5 s, hence a window one frame wide.
    EXPECT_GE(changes[1].first, 0.5 - 1e-6);
    EXPECT_LT(changes[1].first, 0.5 + frame + 1e-6);
    EXPECT_EQ(changes[2].second, "Ai");
    EXPECT_EQ(changes[3].second, "Aim");
    for (int k : {2, 3}) {
        const double gap =
            changes[static_cast<std::size_t>(k)].first - changes[static_cast<std::size_t>(k - 1)].first;
        // At 60 frames a second the bounds are about 0.2167 s and 0.2333 s: at least one frame
        // beyond the 0.2 s pause, at most two.
        EXPECT_GE(gap, 0.2 + frame - 1e-6) << k;
        EXPECT_LE(gap, 0.2 + 2 * frame + 1e-6) << k;
    }
}

TEST_F(SmallWidgetsTest, TypingAnEmptyMessageLeavesTheLabelEmptyAndWholeCharactersGoInWhole) {
    EXPECT_EQ(typing(engine(), "", 1.0).back().second, "");
    // In UTF-8 é takes two bytes. Three entries (empty, é, é$) show it arriving in one step;
    // typing byte by byte would add a fourth.
    const auto changes = typing(engine(), "é$", 1.5);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1].second, "é");
}

TEST_F(SmallWidgetsTest, ReadoutOnAHighScreenUsesIntegerSizesAndItsFormat) {
    platform::Screen::setSize(1920, 1080);
    engine().createObject("Readout")->addComponent<fpsDisplay>();
    platform::ui::UiSystem::current();
    frames(1);
    ASSERT_EQ(platform::ui::Gui::labels().size(), 1u);
    const auto& label = platform::ui::Gui::labels().front();
    // Integer arithmetic drops the fractions: two hundredths of 1080 is 21.6 and gives 21, of 719
    // is 14.38 and gives 14. The font is a tenth of the height, so 719 gives 71.
    EXPECT_EQ(label.rect.height, 21.0f);
    EXPECT_EQ(label.rect.width, 1920.0f);
    EXPECT_EQ(label.style.fontSize, 108);
    EXPECT_EQ(label.style.alignment, platform::ui::TextAlignment::UpperLeft);
    EXPECT_EQ(fpsDisplay::rect(1280, 719).height, 14.0f);
    EXPECT_EQ(fpsDisplay::style(719).fontSize, 71);
    EXPECT_EQ(fpsDisplay::text(0.016f), "16.0 ms (62 fps)");
    EXPECT_EQ(fpsDisplay::text(0.05f), "50.0 ms (20 fps)");
}

TEST_F(SmallWidgetsTest, ReadoutSmoothsTheFrameTimeAndStartsHigh) {
    auto* readout = engine().createObject("Readout")->addComponent<fpsDisplay>();
    frames(1);
    // The average starts at zero and closes a tenth of the gap per frame, so one frame gives a
    // tenth of 1/60 s, which reads as about 600 fps. After 81 frames 0.9^81 of the gap is left,
    // about 0.02 percent.
    EXPECT_NEAR(readout->deltaTime, 0.1f / 60.0f, 1e-6f);
    frames(80);
    EXPECT_NEAR(readout->deltaTime, 1.0f / 60.0f, 0.0002f);
}

TEST_F(SmallWidgetsTest, RotatorSpinsAbout_ItsOwnZAt160DegreesASecond) {
    GameObject* o = engine().createObject("Spinner");
    // The quarter turn lays the object's z axis along world x. A spin about the world z axis would
    // swing forward away from x and fail the check below.
    o->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    o->addComponent<Rotator>();
    frames(15);  // a quarter second
    const glm::vec3 up = o->transform().up();
    const glm::vec3 axis = o->transform().forward();
    EXPECT_NEAR(axis.x, 1.0f, 1e-4f);  // the own z axis has not moved
    // 160 degrees times 0.25 s is 40. The clamp keeps acos in its domain when rounding pushes up.y
    // past 1.
    EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(up.y, -1.0f, 1.0f))), 40.0f, 0.05f);
}

TEST_F(SmallWidgetsTest, LoadItRemovesItsObjectAtTheEndOfTheFrame) {
    GameObject* o = engine().createObject("Loader");
    auto* loader = o->addComponent<loadingcustom>();
    const platform::ObjectRef ref = o->ref();
    loader->LoadIT();
    EXPECT_TRUE(ref.alive());
    frames(1);
    EXPECT_FALSE(ref.alive());
}

}  // namespace
