// What the hunt's HUD and panels tell the player, in the real hunt scene.
#include <string>
#include <vector>

#include "HuntSceneTest.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelTally.h"
#include "hunt/Timer.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRect.h"
#include "progress/PrefKeys.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"

using platform::GameObject;
using platform::input::DesktopInput;
using platform::input::Key;
using platform::ui::Rect;

namespace {

// Drives the loaded hunt scene frame by frame and compares its labels, gauges and panels with the
// state behind them. The fixture opens level 0 and accepts the objective first, so its tests start
// in running play. They act through the desktop input feed, the flow handler's methods or direct
// writes to state such as the timer, then read texts, colours and screen rectangles. Widgets are
// found by object name, so renaming one in the scene breaks these checks. The rifle-choice test
// uses the base fixture instead, because its choice must be made before the level loads.
class HuntHudTest : public HuntSceneTest {
protected:
    void SetUp() override {
        HuntSceneTest::SetUp();
        loadLevel(0);
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        frames(15);
    }
    void TearDown() override {
        // The layout test leaves the global screen size at its last window, 1024x768, which would
        // otherwise carry over into later tests.
        platform::Screen::reset();
        HuntSceneTest::TearDown();
    }

    static DesktopInput& feed() { return platform::input::InputSystem::current()->desktop(); }
    static GamePlay_UI_Handler& flow() { return *GamePlay_UI_Handler::instance; }
    // Without a parent the search covers the whole scene. Title and Result exist in several
    // panels, so those need the panel passed as under.
    GameObject& object(const char* name, GameObject* under = nullptr) {
        GameObject* o = nullptr;
        if (under) {
            if (platform::Transform* t = under->transform().find(name)) o = &t->gameObject();
        } else {
            o = engine().find(name);
        }
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    std::string text(const char* name) { return object(name).getComponent<platform::ui::Text>()->text(); }
    static Rect rect(const GameObject& o) { return o.getComponent<platform::ui::UiRect>()->screenRect(); }

    // Press and release each get a frame of their own, so the game sees the key down before it
    // goes up; a call therefore costs two frames.
    void key(Key k) {
        feed().keyEvent(k, true);
        frames(1);
        feed().keyEvent(k, false);
        frames(1);
    }
    void click(int button) {
        feed().mouseButton(button, true, 640, 360);
        frames(1);
        feed().mouseButton(button, false, 640, 360);
        frames(1);
    }
};

bool overlap(const Rect& a, const Rect& b) {
    // Strict comparisons let boxes touch: one ending at x = 10 and another starting at 10 do not
    // overlap.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool inside(const Rect& inner, const Rect& outer) {
    // Half a pixel of slack absorbs rounding in scaled layouts: a left edge at -0.4 passes against
    // a screen starting at 0, one at -0.6 does not.
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

// Every line of the label, unwrapped, fits its rectangle's width.
bool fits(const GameObject& o) {
    const auto* label = o.getComponent<platform::ui::Text>();
    const auto* place = o.getComponent<platform::ui::UiRect>();
    platform::ui::TextLayout::Style style;
    // The rectangle is in screen pixels, so the font size is scaled to match: size 40 at a factor
    // of 0.5 is measured as 20.
    style.size = static_cast<float>(label->fontSize) * place->scaleFactor();
    style.bold = label->bold;
    // With wrapping on, a long line would fold and hide that it is too wide.
    style.wrap = false;
    const Rect r = place->screenRect();
    const auto laid =
        platform::ui::TextLayout::layout(platform::ui::RichText::parse(label->text()), r, style);
    for (const auto& line : laid.lines) {
        if (line.width > r.width + 0.5f) return false;
    }
    return true;
}

TEST_F(HuntHudTest, TheRifleNameAndItsRoundsFollowTheRifle) {
    EXPECT_EQ(text("RifleName"), "HUNTER");
    EXPECT_EQ(text("Rounds"), "1 + 30");
    click(DesktopInput::kLeftButton);  // a shot: the chamber is empty until the bolt
    EXPECT_EQ(text("Rounds"), "0 + 30");
    ASSERT_TRUE(runUntil([&] { return Gun::instance->AmmoIn == 1; }, 300));
    // runUntil stops as soon as the rifle's state matches; one more frame lets the label catch up.
    frames(1);
    EXPECT_EQ(text("Rounds"), "1 + 29");
    key(Key::R);
    // The text after the reload equals the one before it, so this check is what shows that a
    // reload took place.
    EXPECT_EQ(text("Rounds"), "RELOADING");
    ASSERT_TRUE(runUntil([&] { return Gun::instance->gunState == 0 && Gun::instance->AmmoIn == 1; }, 600));
    frames(1);
    EXPECT_EQ(text("Rounds"), "1 + 29") << "a reload throws the chambered round away; the bolt chambers one";
}

TEST_F(HuntSceneTest, TheHudNamesTheRifleChosenInTheArmoury) {
    // SelectedRifle keeps a pointer, not a number, so the value is static to outlive the test
    // body.
    static const int marksman = 3;
    GamePlay_UI_Handler::SelectedRifle = &marksman;
    loadLevel(0);
    frames(1);
    EXPECT_EQ(engine().find("RifleName")->getComponent<platform::ui::Text>()->text(), "MARKSMAN");
}

TEST_F(HuntHudTest, HitsPayIntoTheCoinBalanceAndTheRewardGoesAfterTwoAndAHalfSeconds) {
    struct Case {
        void (GamePlay_UI_Handler::*score)();
        const char* message;
        const char* amount;
        const char* balance;
    };
    // Order matters: the balance carries over, so the second case expects 100 + 50 = 150.
    const std::vector<Case> cases = {
        {&GamePlay_UI_Handler::HeadShotScore, "HEAD SHOT", "$100", "$100"},
        {&GamePlay_UI_Handler::BodyShotScore, "BODY SHOT", "$50", "$150"},
    };
    EXPECT_EQ(text("CoinsText"), "$0");
    for (const Case& c : cases) {
        (flow().*c.score)();
        frames(1);
        EXPECT_EQ(text("hitText"), c.message);
        EXPECT_EQ(text("ScoreText"), c.amount);
        EXPECT_EQ(text("CoinsText"), c.balance);
        // With the frame above this makes 143 frames, about 2.38 s at 60 a second; the 12 below
        // bring it to 155, about 2.58 s, so the two checks bracket the 2.5 s limit.
        frames(142);  // 2.4 s in all
        EXPECT_TRUE(object("hitText").activeInHierarchy()) << c.message;
        frames(12);  // 2.6 s
        // Uses the handler's own references, so the check does not depend on a name search finding
        // a hidden object.
        EXPECT_FALSE(flow().hitText->activeInHierarchy()) << c.message;
        EXPECT_FALSE(flow().ScoreText->activeInHierarchy()) << c.message;
    }
}

TEST_F(HuntHudTest, TheBreathGaugeShowsTheAirLeftThroughTheScope) {
    auto* gauge = object("BreathGauge").getComponent<platform::ui::Image>();
    auto* air = object("BreathAir").getComponent<platform::ui::Image>();
    EXPECT_FALSE(gauge->enabled()) << "no gauge with open sights and full air";
    click(DesktopInput::kRightButton);
    EXPECT_TRUE(gauge->enabled());
    EXPECT_FLOAT_EQ(air->fillAmount(), 1.0f);
    // Sent directly rather than through key(), which would release it after a frame; the breath
    // must stay held.
    feed().keyEvent(Key::LeftShift, true);
    frames(121);  // two seconds of the four
    EXPECT_NEAR(air->fillAmount(), 0.5f, 0.02f);
    const glm::vec4 steady = air->color;
    // Now 251 frames in all, about 4.2 s, just past the four seconds of air.
    frames(130);
    ASSERT_TRUE(Gun::instance->FPSmotor->winded());
    EXPECT_GT(air->color.r, 0.9f) << "red while winded";
    EXPECT_LT(air->color.g, 0.5f);
    EXPECT_NE(air->color, steady);
    feed().keyEvent(Key::LeftShift, false);
    click(DesktopInput::kRightButton);
    EXPECT_TRUE(gauge->enabled()) << "still shown with open sights until the air is back";
    frames(200);
    EXPECT_FALSE(gauge->enabled());
}

TEST_F(HuntHudTest, ThePauseAndOutcomePanelsCarryTheResultLine) {
    click(DesktopInput::kLeftButton);  // one shot
    // Pays the $100 without a bullet striking, which is why the result line shows coins earned but
    // HITS 0.
    flow().HeadShotScore();
    Timer::timemanager->time = 65.4f;
    flow().OnTapPause();
    // No frame runs after the pause, so the line must already be written when OnTapPause returns.
    // The 65.4 s left read as 1:05.
    EXPECT_EQ(object("Result", flow().pausedPanel.get()).getComponent<platform::ui::Text>()->text(),
              "KILLS 0/2   SHOTS 1   HITS 0\nCOINS EARNED $100   TIME LEFT 1:05");
    flow().OnTapResume();
    // Less than one frame's time, so the countdown runs out almost at once.
    Timer::timemanager->time = 0.01f;
    frames(3);
    ASSERT_TRUE(flow().failedPanel->activeInHierarchy());
    EXPECT_EQ(object("Result", flow().failedPanel.get()).getComponent<platform::ui::Text>()->text(),
              "KILLS 0/2   SHOTS 1   HITS 0\nCOINS EARNED $100   TIME LEFT 0:00");
}

TEST_F(HuntHudTest, TimeUpHeadsTheFailurePanelAboveItsDimming) {
    Timer::timemanager->time = 0.01f;
    frames(3);
    ASSERT_TRUE(flow().failedPanel->activeInHierarchy());
    GameObject& notice = object("Timeup");
    EXPECT_TRUE(notice.activeInHierarchy());
    EXPECT_EQ(notice.transform().parent(), &flow().failedPanel->transform()) << "drawn over the panel";
    const auto* label = notice.getComponent<platform::ui::Text>();
    EXPECT_EQ(label->text(), "TIME UP");
    EXPECT_GE(label->fontSize, 80);
    EXPECT_FALSE(overlap(rect(notice), rect(object("Title", flow().failedPanel.get()))));
}

// Phone and desktop windows: the HUD's corners, the reward and the panels'
// titles, result lines and buttons keep apart, on screen, and every text fits
// its box.
TEST_F(HuntHudTest, TheLayoutHoldsOnPhoneAndDesktopWindows) {
    // Two 16:9 windows, one at half the size of the other, then a wider and a squarer shape.
    const std::vector<glm::ivec2> screens = {{1280, 720}, {640, 360}, {800, 360}, {1024, 768}};
    // The longest texts the labels show.
    LevelTally::shots = LevelTally::hits = 999;
    LevelTally::coins = 99999;
    // Written straight into the labels, since no panel is opened here; 12 of 12 kills and 299 s
    // give wide figures.
    for (const auto& result : flow().ResultTexts) result->setText(LevelTally::resultLine(12, 12, 299.0f));
    platform::Prefs::setInt(progress::keys::Coins, 9999999);
    // Puts RELOADING in the rounds label, longer than its usual count.
    Gun::instance->Reload();
    flow().HeadShotScore();
    frames(3);
    for (const glm::ivec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // No frame runs after the resize, so the reward and the reload text cannot expire between
        // windows, and the rectangles must follow the new size on request.
        platform::Screen::setSize(size.x, size.y);
        const Rect screen{0, 0, float(size.x), float(size.y)};

        std::vector<GameObject*> hud;
        for (const char* name :
             {"PauseButton", "RifleName", "Rounds", "Timer", "HuntedAnimal", "CoinsText", "ThermalButton"}) {
            hud.push_back(&object(name));
        }
        // The reward stays clear of the reticle and the aim ray's labels.
        std::vector<GameObject*> centre;
        for (const char* name : {"SimpleAim", "BodyDetection", "Distance", "BreathGauge"})
            centre.push_back(&object(name));
        for (GameObject* reward : {flow().hitText.get(), flow().ScoreText.get()}) {
            for (GameObject* c : centre)
                EXPECT_FALSE(overlap(rect(*reward), rect(*c))) << reward->name() << " " << c->name();
            // Joining the list after the reticle check puts the reward through the corner checks
            // too: nine objects, 36 pairs.
            hud.push_back(reward);
        }
        for (std::size_t i = 0; i < hud.size(); ++i) {
            EXPECT_TRUE(inside(rect(*hud[i]), screen)) << hud[i]->name();
            for (std::size_t j = i + 1; j < hud.size(); ++j) {
                EXPECT_FALSE(overlap(rect(*hud[i]), rect(*hud[j])))
                    << hud[i]->name() << " " << hud[j]->name();
            }
        }
        for (GameObject* p :
             {flow().pausedPanel.get(), flow().successPanel.get(), flow().failedPanel.get()}) {
            std::vector<GameObject*> parts = {&object("Title", p), &object("Result", p)};
            // Buttons are collected from the panel's direct children, so one added there later is
            // checked without a change here.
            for (std::size_t i = 0; i < p->transform().childCount(); ++i) {
                GameObject& c = p->transform().child(i).gameObject();
                if (c.getComponent<platform::ui::Button>()) parts.push_back(&c);
            }
            // Title and Result make two, so four means two buttons; otherwise a panel with none
            // found would pass unnoticed.
            EXPECT_GE(parts.size(), 4u) << p->name() << ": two buttons at least";
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(inside(rect(*parts[i]), screen)) << p->name() << " " << parts[i]->name();
                for (std::size_t j = i + 1; j < parts.size(); ++j) {
                    EXPECT_FALSE(overlap(rect(*parts[i]), rect(*parts[j])))
                        << p->name() << " " << parts[i]->name() << " " << parts[j]->name();
                }
            }
            EXPECT_TRUE(fits(object("Title", p))) << p->name();
            EXPECT_TRUE(fits(object("Result", p))) << p->name();
        }
        for (GameObject* o : hud) {
            // fits() reads the Text component, so HUD objects without one are left out.
            if (o->getComponent<platform::ui::Text>()) {
                EXPECT_TRUE(fits(*o)) << o->name();
            }
        }
    }
}

}  // namespace
