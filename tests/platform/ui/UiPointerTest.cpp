#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::PointerPhase;
using platform::ui::Slider;
using platform::ui::Text;
using platform::ui::Toggle;

namespace {

class UiPointerTest : public EngineTest {
protected:
    // A button with an image, recording its clicks under its name.
    Button* button(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size) {
        GameObject* o = uitest::placed(engine(), parent, name, anchor, {0, 0}, size);
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        b->onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void tap(glm::vec2 p) {
        uitest::ui(engine()).tap(p);
        frames(1);
    }
    std::vector<std::string> clicks;
};

const glm::vec2 kCentre{640, 360};

TEST_F(UiPointerTest, TheWidgetDrawnLastTakesTheClick) {
    struct Case {
        const char* what;
        int lowerSort;
        int upperSort;
        bool upperActive;
        bool upperRaycast;
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling over earlier", 0, 0, true, true, "upper"},
        {"inactive widget does not block", 0, 0, false, true, "lower"},
        {"non-raycast graphic does not block", 0, 0, true, false, "lower"},
        {"higher canvas sort order wins", 5, 0, true, true, "lower"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        GameObject* lowerCanvas = uitest::canvas(engine(), c.lowerSort);
        GameObject* upperCanvas =
            c.lowerSort == c.upperSort ? lowerCanvas : uitest::canvas(engine(), c.upperSort);
        button(lowerCanvas, "lower", {0.5f, 0.5f}, {300, 300});
        Button* upper = button(upperCanvas, "upper", {0.5f, 0.5f}, {100, 100});
        upper->gameObject().setActive(c.upperActive);
        upper->getComponent<Image>()->raycastTarget = c.upperRaycast;
        tap(kCentre);
        EXPECT_EQ(clicks, std::vector<std::string>{c.expected});
        engine().destroy(lowerCanvas);
        if (upperCanvas != lowerCanvas) engine().destroy(upperCanvas);
        frames(1);
    }
}

TEST_F(UiPointerTest, ChildGraphicsPassTheirHitsToTheButtonAbove) {
    GameObject* root = uitest::canvas(engine());
    Button* b = button(root, "button", {0.5f, 0.5f}, {200, 80});
    GameObject* label = uitest::spanning(engine(), &b->gameObject(), "Label", {0, 0}, {1, 1});
    label->addComponent<Text>("PLAY");
    GameObject* icon = uitest::placed(engine(), &b->gameObject(), "Icon", {0, 0.5f}, {0, 0}, {40, 40});
    icon->addComponent<Image>();
    tap(kCentre);
    tap({640 - 100 + 5, 360});  // on the icon
    EXPECT_EQ(clicks, (std::vector<std::string>{"button", "button"}));
}

TEST_F(UiPointerTest, UninteractableButtonSwallowsClicksAndIgnoresThem) {
    GameObject* root = uitest::canvas(engine());
    button(root, "lower", {0.5f, 0.5f}, {300, 300});
    Button* upper = button(root, "upper", {0.5f, 0.5f}, {100, 100});
    upper->setInteractable(false);
    tap(kCentre);
    EXPECT_TRUE(clicks.empty());
    upper->setInteractable(true);
    tap(kCentre);
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
}

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseInsideTheSameButton) {
    GameObject* root = uitest::canvas(engine());
    button(root, "left", {0.25f, 0.5f}, {200, 200});
    button(root, "right", {0.75f, 0.5f}, {200, 200});
    auto& ui = uitest::ui(engine());
    struct Case {
        glm::vec2 press;
        glm::vec2 release;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{320, 360}, {330, 370}, {"left"}},  // moved a little, still inside
        {{320, 360}, {960, 360}, {}},        // released over the other button
        {{320, 360}, {640, 700}, {}},        // released over nothing
        {{640, 700}, {320, 360}, {}},        // pressed over nothing
    };
    for (const Case& c : cases) {
        clicks.clear();
        ui.injectPointer(7, PointerPhase::Began, c.press);
        frames(1);
        ui.injectPointer(7, PointerPhase::Moved, c.release);
        ui.injectPointer(7, PointerPhase::Ended, c.release);
        frames(1);
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(UiPointerTest, PressedAndDisabledStatesTintTheGraphic) {
    GameObject* root = uitest::canvas(engine());
    Button* b = button(root, "b", {0.5f, 0.5f}, {100, 100});
    Image* image = b->getComponent<Image>();
    image->color = {1, 0.5f, 1, 1};
    auto& ui = uitest::ui(engine());
    frames(1);
    EXPECT_EQ(image->drawColor(), image->color * b->normalColor);
    ui.injectPointer(1, PointerPhase::Began, kCentre);
    frames(1);
    EXPECT_EQ(image->drawColor(), image->color * b->pressedColor);
    ui.injectPointer(1, PointerPhase::Ended, kCentre);
    frames(1);
    b->setInteractable(false);
    frames(1);
    EXPECT_EQ(image->drawColor(), image->color * b->disabledColor);
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(UiPointerTest, ScriptedTouchesAndMouseClicksReachButtons) {
    GameObject* root = uitest::canvas(engine());
    button(root, "b", {0.5f, 0.5f}, {100, 100});
    auto& in = engine().systemOrAdd<platform::input::InputSystem>();
    uitest::ui(engine());
    in.scripted().tapAt(kCentre);
    frames(3);
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
    in.scripted().setMousePosition(kCentre);
    in.scripted().mouseButton(0, true);
    frames(1);
    in.scripted().mouseButton(0, false);
    frames(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"b", "b"}));
}

// A press that no widget takes is told apart from one on a button, by
// finger and by mouse, and only in the frame it goes down; the button
// pressed still gets its click.
TEST_F(UiPointerTest, APressOffTheWidgetsIsToldApartFromOneOnAButton) {
    struct Case {
        const char* what;
        bool mouse;
        glm::vec2 at;
        bool offUi;
    };
    const Case cases[] = {{"finger off the widgets", false, {100, 100}, true},
                          {"finger on the button", false, kCentre, false},
                          {"mouse off the widgets", true, {100, 100}, true},
                          {"mouse on the button", true, kCentre, false}};
    GameObject* root = uitest::canvas(engine());
    button(root, "b", {0.5f, 0.5f}, {100, 100});
    auto& in = engine().systemOrAdd<platform::input::InputSystem>();
    uitest::ui(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        if (c.mouse) {
            in.scripted().setMousePosition(c.at);
            in.scripted().mouseButton(0, true);
        } else {
            in.scripted().tapAt(c.at);
        }
        frames(1);
        EXPECT_EQ(in.pressedOffUi(), c.offUi);
        if (c.mouse) in.scripted().mouseButton(0, false);
        frames(1);
        EXPECT_FALSE(in.pressedOffUi()) << "the frame after the press";
        frames(2);
        EXPECT_EQ(clicks.size(), c.offUi ? 0u : 1u);
    }
}

TEST_F(UiPointerTest, ClickPlaysTheButtonsClipWhenItHasAPlayer) {
    GameObject* root = uitest::canvas(engine());
    Button* b = button(root, "b", {0.5f, 0.5f}, {100, 100});
    tap(kCentre);  // no clip player: a plain click
    auto* player = b->gameObject().addComponent<platform::anim::ClipPlayer>();
    player->setPlayAutomatically(false);
    player->addClip(platform::anim::AnimationClip("press", 0.2f, platform::anim::WrapMode::Once, nullptr));
    b->clickAnimation = &b->gameObject();
    b->clickClip = "press";
    tap(kCentre);
    EXPECT_TRUE(player->isPlaying("press"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"b", "b"}));
}

TEST_F(UiPointerTest, ToggleFlipsOnClickAndShowsItsCheck) {
    GameObject* root = uitest::canvas(engine());
    GameObject* o = uitest::placed(engine(), root, "Sound", {0.5f, 0.5f}, {0, 0}, {60, 60});
    o->addComponent<Image>();
    auto* toggle = o->addComponent<Toggle>();
    GameObject* check = uitest::spanning(engine(), o, "Check", {0, 0}, {1, 1});
    toggle->checkGraphic = check->addComponent<Image>();
    std::vector<bool> changes;
    toggle->onValueChanged.addListener([&](bool on) { changes.push_back(on); });
    tap(kCentre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->getComponent<Image>()->enabled());
    tap(kCentre);
    toggle->setIsOn(true);  // no change, no event
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check->getComponent<Image>()->enabled());
}

TEST_F(UiPointerTest, GroupedTogglesAreExclusiveAndKeepOneOn) {
    GameObject* root = uitest::canvas(engine());
    auto* group = root->addComponent<platform::ui::ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Toggle*> toggles;
    const char* names[] = {"snow", "forest", "jungle"};
    for (int i = 0; i < 3; ++i) {
        GameObject* o = uitest::placed(engine(), root, names[i], {0.25f * static_cast<float>(i + 1), 0.5f},
                                       {0, 0}, {80, 80});
        o->addComponent<Image>();
        auto* t = o->addComponent<Toggle>();
        t->setIsOnWithoutNotify(i == 1);
        t->group = group;
        t->onValueChanged.addListener(
            [&events, n = std::string(names[i])](bool on) { events.push_back(n + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    tap({960, 360});  // jungle
    tap({960, 360});  // jungle again: the group keeps it on
    toggles[2]->setIsOn(false);
    EXPECT_EQ(events, (std::vector<std::string>{"forest-", "jungle+"}));
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    tap({960, 360});
    EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(UiPointerTest, SliderFollowsADraggedPointer) {
    GameObject* root = uitest::canvas(engine());
    GameObject* o = uitest::placed(engine(), root, "Quality", {0.5f, 0.5f}, {0, 0}, {400, 40});
    o->addComponent<Image>();
    auto* slider = o->addComponent<Slider>();
    slider->setRange(0, 5);
    slider->setWholeNumbers(true);
    GameObject* fill = uitest::spanning(engine(), o, "Fill", {0, 0}, {1, 1});
    fill->addComponent<Image>();
    slider->fillRect = fill->getComponent<platform::ui::UiRect>();
    std::vector<float> values;
    slider->onValueChanged.addListener([&](float v) { values.push_back(v); });

    auto& ui = uitest::ui(engine());
    const float left = 640 - 200;
    ui.injectPointer(3, PointerPhase::Began, {left + 90, 360});  // 0.225 of 5 -> 1
    frames(1);
    ui.injectPointer(3, PointerPhase::Moved, {left + 250, 380});  // 3.125 -> 3
    frames(1);
    ui.injectPointer(3, PointerPhase::Moved, {left + 900, 300});  // past the end -> 5
    ui.injectPointer(3, PointerPhase::Ended, {left + 900, 300});
    frames(1);
    EXPECT_EQ(values, (std::vector<float>{1, 3, 5}));
    EXPECT_FLOAT_EQ(fill->getComponent<platform::ui::UiRect>()->anchorMax.x, 1.0f);
}

}  // namespace
