/*
 * Feeds the input system through its desktop source, its scripted source and the on-screen touch
 * controls, then checks what game code reads back through the static Input calls. Two tables carry
 * much of it: a control row pairs a function that presses or releases with one that reads held,
 * down and up, and an axis row feeds once and reads two frames in a row. Events are queued and
 * show once a frame has run, so the tests keep to the order feed, run a frame, read. The other
 * tests cover touches, pointers, presses over the UI, lost focus, the frame an event belongs to,
 * and an engine without an input system.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchControlRig.h"
#include "support/EngineTest.h"

using platform::input::DesktopInput;
using platform::input::Input;
using platform::input::InputSystem;
using platform::input::Key;
using platform::input::kMousePointerId;
using platform::input::Touch;
using platform::input::TouchControlRig;
using platform::input::TouchPhase;

namespace {

// State of one control in one frame. held is the level, while down and up are edges: on the press
// frame held and down are both true, on the release frame held is already false and up is true.
struct Reading {
    bool held;
    bool down;
    bool up;
};

// One table row. feed gets true to press and false to release; it also gets the rig, because the
// touch rows need the pixel position of a rig button, and the key and mouse rows ignore it.
struct ControlCase {
    const char* name;
    std::function<void(InputSystem&, const TouchControlRig&, bool down)> feed;
    std::function<Reading()> read;
};

// toPixels yields x, y, width and height, so half the size is added to the corner: a rect at 100,
// 200 that is 40 wide and 60 high has its centre at 120, 230.
glm::vec2 centreOf(const platform::input::NormalisedRect& r) {
    const glm::vec4 px = r.toPixels();
    return {px.x + px.z * 0.5f, px.y + px.w * 0.5f};
}

// The three reads fill Reading by position, so they must stay in the order held, down, up.
Reading button(const char* name) {
    return {Input::getButton(name), Input::getButtonDown(name), Input::getButtonUp(name)};
}
Reading key(Key k) { return {Input::getKey(k), Input::getKeyDown(k), Input::getKeyUp(k)}; }

class ControlTest : public EngineTest, public ::testing::WithParamInterface<ControlCase> {
protected:
    // The base set-up runs first because both pointers are taken from its engine. The rig exists
    // in the key and mouse rows too, so these also show that it does not disturb the other
    // sources.
    void SetUp() override {
        EngineTest::SetUp();
        input = &engine().systemOrAdd<InputSystem>();
        rig = TouchControlRig::create(engine());
    }
    void feed(bool down) { GetParam().feed(*input, *rig, down); }
    // Runs exactly one frame before it reads, so consecutive calls check consecutive frames and an
    // extra call would shift all later expectations. The text in when names the failing step.
    void expectFrame(Reading want, const char* when) {
        engine().runFrame();
        const Reading got = GetParam().read();
        EXPECT_EQ(got.held, want.held) << when;
        EXPECT_EQ(got.down, want.down) << when;
        EXPECT_EQ(got.up, want.up) << when;
    }

    // Both pointers are borrowed from the engine of the running test; the fixture does not delete
    // them.
    InputSystem* input = nullptr;
    TouchControlRig* rig = nullptr;
};

// The idle frame comes first to show that no row starts with its control held. Two held frames
// follow the press, since only the second one can show that down has dropped while held stays.
TEST_P(ControlTest, PressedAndReleasedHoldForExactlyOneFrame) {
    expectFrame({false, false, false}, "idle");
    feed(true);
    expectFrame({true, true, false}, "press applied");
    expectFrame({true, false, false}, "still held");
    feed(false);
    expectFrame({false, false, true}, "release applied");
    expectFrame({false, false, false}, "after");
}

// Both events arrive before any frame runs. Applied together they would cancel and the tap would
// be lost, so the release has to wait one frame: first held and down, then up alone.
TEST_P(ControlTest, PressAndReleaseBetweenTwoFramesStillHoldsOneFrame) {
    feed(true);
    feed(false);
    expectFrame({true, true, false}, "tap: press first");
    expectFrame({false, false, true}, "tap: release next");
    expectFrame({false, false, false}, "after");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlTest,
    ::testing::Values(ControlCase{"DesktopKey",
                                  [](InputSystem& s, auto&, bool d) { s.desktop().keyEvent(Key::R, d); },
                                  [] { return key(Key::R); }},
                      ControlCase{"DesktopLeftButtonIsFire1",
                                  [](InputSystem& s, auto&, bool d) {
                                      // This fixture installs no UI hit test, so a press at 5, 5
                                      // counts for the game and not for a widget.
                                      s.desktop().mouseButton(DesktopInput::kLeftButton, d, 5, 5);
                                  },
                                  [] { return button("Fire1"); }},
                      ControlCase{"DesktopRightButtonIsFire2",
                                  [](InputSystem& s, auto&, bool d) {
                                      s.desktop().mouseButton(DesktopInput::kRightButton, d, 5, 5);
                                  },
                                  [] { return button("Fire2"); }},
                      ControlCase{"DesktopMouseButton",
                                  [](InputSystem& s, auto&, bool d) {
                                      s.desktop().mouseButton(DesktopInput::kMiddleButton, d, 5, 5);
                                  },
                                  [] {
                                      // The row feeds kMiddleButton but reads button 2, so it also
                                      // pins the number behind that constant.
                                      return Reading{Input::getMouseButton(2), Input::getMouseButtonDown(2),
                                                     Input::getMouseButtonUp(2)};
                                  }},
                      ControlCase{"DesktopSpaceIsJump",
                                  [](InputSystem& s, auto&, bool d) { s.desktop().keyEvent(Key::Space, d); },
                                  [] { return button("Jump"); }},
                      ControlCase{"ScriptedButton",
                                  [](InputSystem& s, auto&, bool d) {
                                      // The scripted source has separate calls for press and
                                      // release where the desktop source takes a flag, hence the
                                      // branch.
                                      if (d) {
                                          s.scripted().press("Fire1");
                                      } else {
                                          s.scripted().release("Fire1");
                                      }
                                  },
                                  [] { return button("Fire1"); }},
                      ControlCase{"ScriptedKey",
                                  [](InputSystem& s, auto&, bool d) {
                                      if (d) {
                                          s.scripted().pressKey(Key::LeftShift);
                                      } else {
                                          s.scripted().releaseKey(Key::LeftShift);
                                      }
                                  },
                                  [] { return key(Key::LeftShift); }},
                      ControlCase{"ScriptedMouseIsFire1",
                                  [](InputSystem& s, auto&, bool d) {
                                      // Here the scripted mouse is pressed without a position, yet
                                      // must reach Fire1 by the same mapping as the desktop mouse.
                                      s.scripted().mouseButton(DesktopInput::kLeftButton, d);
                                  },
                                  [] { return button("Fire1"); }},
                      ControlCase{"RigFireByDesktopTouch",
                                  [](InputSystem& s, const TouchControlRig& r, bool d) {
                                      // Press and release are separate calls of this function, so
                                      // both use the fixed finger id 7; with another id the
                                      // release would not end the touch that holds the button.
                                      const glm::vec2 p = centreOf(r.fireButton);
                                      s.desktop().touch(7, p.x, p.y,
                                                        d ? TouchPhase::Began : TouchPhase::Ended);
                                  },
                                  [] { return button("Fire1"); }},
                      ControlCase{"RigZoomByScriptedTouch",
                                  [](InputSystem& s, const TouchControlRig& r, bool d) {
                                      if (d) {
                                          // Finger 3 is chosen by the caller, so the later touchUp
                                          // can name it without keeping a return value between two
                                          // calls.
                                          s.scripted().touchDown(centreOf(r.zoomButton), 3);
                                      } else {
                                          s.scripted().touchUp(3);
                                      }
                                  },
                                  [] { return button("Fire2"); }}),
    [](const auto& item) { return std::string(item.param.name); });

// Fixture without a touch rig, so touches and pointers are checked with no on-screen control
// reacting to them.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = &engine().systemOrAdd<InputSystem>();
    }
    InputSystem* input = nullptr;
};

// One axis row. The second value tells the two kinds of input apart: a motion counts for one frame
// and falls back to 0, while a held key keeps its value.
struct AxisCase {
    const char* name;
    std::function<void(InputSystem&)> feed;
    const char* axis;
    float firstFrame;
    float secondFrame;  // with nothing fed in between
};

class AxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

// Feeds once and then runs two frames, so whatever the second read shows was carried over by the
// input system itself.
TEST_P(AxisTest, AxisValuesOfTheSources) {
    const AxisCase& c = GetParam();
    c.feed(*input);
    engine().runFrame();
    EXPECT_FLOAT_EQ(Input::getAxis(c.axis), c.firstFrame);
    engine().runFrame();
    EXPECT_FLOAT_EQ(Input::getAxis(c.axis), c.secondFrame);
}

// The mouse rows fix scale and sign: a motion of 10 reads as 1.0, and -5 vertically reads as +0.5,
// because moving up the screen lowers y but raises the axis. Two wheel steps read as 0.2.
INSTANTIATE_TEST_SUITE_P(
    Table, AxisTest,
    ::testing::Values(
        AxisCase{"MouseX", [](InputSystem& s) { s.desktop().mouseMotion(10, -5, 100, 100); }, "Mouse X", 1.0f,
                 0.0f},
        AxisCase{"MouseYIsUp", [](InputSystem& s) { s.desktop().mouseMotion(10, -5, 100, 100); }, "Mouse Y",
                 0.5f, 0.0f},
        AxisCase{"MotionAddsUpWithinAFrame",
                 [](InputSystem& s) {
                     // 4 and 6 add up to 10 and read as 1.0; if the last motion replaced the
                     // first, the result would be 0.6.
                     s.desktop().mouseMotion(4, 0, 0, 0);
                     s.desktop().mouseMotion(6, 0, 0, 0);
                 },
                 "Mouse X", 1.0f, 0.0f},
        AxisCase{"Wheel", [](InputSystem& s) { s.desktop().wheel(2); }, "Mouse ScrollWheel", 0.2f, 0.0f},
        AxisCase{"HeldKeyHoldsTheAxis", [](InputSystem& s) { s.desktop().keyEvent(Key::A, true); },
                 "Horizontal", -1.0f, -1.0f},
        AxisCase{"ArrowAndLetterTogetherStayAtOne",
                 [](InputSystem& s) {
                     // Both keys push the same way, and the sum of 2 must still read as 1.
                     s.desktop().keyEvent(Key::W, true);
                     s.desktop().keyEvent(Key::UpArrow, true);
                 },
                 "Vertical", 1.0f, 1.0f},
        AxisCase{"OpposedKeysCancel",
                 [](InputSystem& s) {
                     // A gives -1 and D gives +1, so the axis reads 0 while both stay down.
                     s.desktop().keyEvent(Key::A, true);
                     s.desktop().keyEvent(Key::D, true);
                 },
                 "Horizontal", 0.0f, 0.0f},
        AxisCase{"ScriptedAxisAddsForOneFrame",
                 [](InputSystem& s) {
                     // The scripted 2.0 counts unscaled and the motion of 10 adds 1.0. The total
                     // of 3.0 shows that this axis is not limited to 1, unlike the key axes.
                     s.scripted().setAxis("Mouse X", 2.0f);
                     s.desktop().mouseMotion(10, 0, 0, 0);
                 },
                 "Mouse X", 3.0f, 0.0f},
        AxisCase{"SourcesClampTogether",
                 [](InputSystem& s) {
                     // The limit applies after the sources are added: one key from each gives 2,
                     // which reads as 1.
                     s.scripted().pressKey(Key::RightArrow);
                     s.desktop().keyEvent(Key::D, true);
                 },
                 "Horizontal", 1.0f, 1.0f},
        AxisCase{"UnknownAxisReadsZero", [](InputSystem& s) { s.desktop().wheel(1); }, "Mouse Z", 0.0f,
                 0.0f}),
    [](const auto& item) { return std::string(item.param.name); });

struct Expected {
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

// The count is asserted first so that getTouch(0) has a touch to return. A failed ASSERT leaves
// this helper but not the calling test, which goes on with its next frame.
void expectOnlyTouch(const Expected& e, const std::string& when) {
    ASSERT_EQ(Input::touchCount(), 1) << when;
    const Touch t = Input::getTouch(0);
    EXPECT_EQ(t.phase, e.phase) << when;
    EXPECT_EQ(t.position, e.position) << when;
    EXPECT_EQ(t.delta, e.delta) << when;
}

TEST_F(InputTest, ScriptedDragGoesThroughEveryPhaseOneFrameEach) {
    // 30 pixels in 3 steps make 10 a frame. The whole drag takes five frames: one for the landing,
    // three moves, and one for the lift, which stays at the last position with no delta.
    input->scripted().drag({100, 100}, {130, 100}, 3);
    const Expected frames[] = {
        {TouchPhase::Began, {100, 100}, {0, 0}},  {TouchPhase::Moved, {110, 100}, {10, 0}},
        {TouchPhase::Moved, {120, 100}, {10, 0}}, {TouchPhase::Moved, {130, 100}, {10, 0}},
        {TouchPhase::Ended, {130, 100}, {0, 0}},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        engine().runFrame();
        expectOnlyTouch(frames[i], "frame " + std::to_string(i + 1));
    }
    engine().runFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // By now the script has played everything it queued, so nothing can leak into a later frame.
    EXPECT_TRUE(input->scripted().idle());
}

TEST_F(InputTest, DesktopTouchStaysStationaryAndATapStillShowsBothEnds) {
    input->desktop().touch(1, 40, 50, TouchPhase::Began);
    engine().runFrame();
    expectOnlyTouch({TouchPhase::Began, {40, 50}, {0, 0}}, "began");
    engine().runFrame();
    expectOnlyTouch({TouchPhase::Stationary, {40, 50}, {0, 0}}, "stationary");
    // The lift also moves the finger from 40 to 45, and that last delta of 5 must still be
    // reported with Ended.
    input->desktop().touch(1, 45, 50, TouchPhase::Ended);
    // A finger shows one phase a frame, so this press waits until Ended has been seen. Its delta
    // starts at 0 and is not measured from the old touch at 45, 50.
    input->desktop().touch(1, 60, 60, TouchPhase::Began);  // the same finger id again
    engine().runFrame();
    expectOnlyTouch({TouchPhase::Ended, {45, 50}, {5, 0}}, "ended");
    engine().runFrame();
    expectOnlyTouch({TouchPhase::Began, {60, 60}, {0, 0}}, "new press");
}

TEST_F(InputTest, MouseIsAPointerWhileItsLeftButtonIsInvolved) {
    // Without a button the mouse still has a position but makes no pointer.
    input->desktop().mouseMotion(0, 0, 30, 40);
    engine().runFrame();
    EXPECT_TRUE(Input::pointers().empty());
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40));
    input->desktop().mouseButton(DesktopInput::kLeftButton, true, 50, 60);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended};
    for (TouchPhase want : phases) {
        engine().runFrame();
        ASSERT_EQ(Input::pointers().size(), 1u);
        EXPECT_EQ(Input::pointers()[0].id, kMousePointerId);
        EXPECT_EQ(Input::pointers()[0].phase, want);
        EXPECT_EQ(Input::pointers()[0].position, glm::vec2(50, 60));
        // The release is queued after the Stationary frame has been checked, so the last turn of
        // the loop finds Ended. The pointer stays listed in that frame and is gone in the next.
        if (want == TouchPhase::Stationary)
            input->desktop().mouseButton(DesktopInput::kLeftButton, false, 50, 60);
    }
    engine().runFrame();
    EXPECT_TRUE(Input::pointers().empty());
}

TEST_F(InputTest, AMouseButtonPressedOnTheUiNeitherFiresNorZoomsUntilReleased) {
    // Everything left of x = 100 counts as UI, so the press at 50 belongs to the panel and the one
    // at 350 to the world.
    input->setUiHitTest([](glm::vec2 p) { return p.x < 100.0f; });  // a panel on the left
    input->desktop().mouseButton(DesktopInput::kLeftButton, true, 50, 60);
    engine().runFrame();
    // The raw mouse button still reads as held; what the UI press holds back is the mapping to
    // Fire1.
    EXPECT_TRUE(Input::getMouseButton(DesktopInput::kLeftButton));
    EXPECT_FALSE(Input::getButton("Fire1"));
    // The owner is decided when the button goes down, so leaving the panel with the button held
    // must not start a shot.
    input->desktop().mouseMotion(300, 0, 350, 60);  // dragged off the widget: still the UI's
    engine().runFrame();
    EXPECT_FALSE(Input::getButton("Fire1"));
    input->desktop().mouseButton(DesktopInput::kLeftButton, false, 350, 60);
    engine().runFrame();
    input->desktop().mouseButton(DesktopInput::kLeftButton, true, 350, 60);  // pressed over the world
    engine().runFrame();
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    // The left button is still held over the world here, yet the right one is judged by its own
    // press position, 20, 20, which lies on the panel.
    input->desktop().mouseButton(DesktopInput::kRightButton, true, 20, 20);
    engine().runFrame();
    EXPECT_FALSE(Input::getButton("Fire2"));
}

TEST_F(InputTest, RepeatsAreIgnoredAndLosingFocusReleasesEverything) {
    input->desktop().keyEvent(Key::W, true);
    input->desktop().keyEvent(Key::W, true);  // key repeat
    input->desktop().mouseButton(DesktopInput::kLeftButton, true, 0, 0);
    input->desktop().touch(2, 10, 10, TouchPhase::Began);
    engine().runFrame();
    EXPECT_TRUE(Input::anyKeyDown());
    engine().runFrame();
    EXPECT_TRUE(Input::getKey(Key::W));
    // If the repeated key event had been queued as a press of its own, it could show here as a
    // second down.
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    // No release events are fed. Losing focus must produce them for key, mouse button and touch at
    // once, otherwise W would stay held for as long as its release went unseen.
    input->desktop().focusLost();
    engine().runFrame();
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.0f);
    engine().runFrame();
    EXPECT_FALSE(Input::anyKey());
}

// A window added after the input system, feeding key events from its own beginFrame.
struct LateWindow : platform::EngineSystem {
    // One-shot flag: the next beginFrame clears it, so the key goes down once. It is not released,
    // but its down edge lasts a single frame.
    bool pressNext = false;
    void beginFrame(platform::Engine& e) override {
        if (pressNext) e.system<InputSystem>()->desktop().keyEvent(Key::Escape, true);
        pressNext = false;
    }
};

// Queues a script press in its frame hook, before the reader reads.
struct Driver : platform::ComponentOf<Driver> {
    bool pressNow = false;
    void onFrame() override {
        if (pressNow) platform::Engine::current().system<InputSystem>()->scripted().press("Fire1");
        pressNow = false;
    }
};

// Stores the frame number of each press edge instead of a flag, so the test can tell an early, a
// late and a doubled press apart.
struct Reader : platform::ComponentOf<Reader> {
    std::vector<std::uint64_t> downFrames;
    void onFrame() override {
        if (Input::getButtonDown("Fire1") || Input::getKeyDown(Key::Escape)) {
            downFrames.push_back(platform::Time::frameCount());
        }
    }
};

TEST_F(InputTest, EventsBelongToFramesWhateverTheOrderOfSystemsAndHooks) {
    auto& window = engine().addSystem<LateWindow>();
    auto* driver = engine().createObject("Driver")->addComponent<Driver>();
    auto* reader = engine().createObject("Reader")->addComponent<Reader>();
    // Two empty frames bring the count to 2, so the next frame is number 3.
    frames(2);
    window.pressNext = true;
    engine().runFrame();  // frame 3: the window's key is read in this frame
    driver->pressNow = true;
    engine().runFrame();  // frame 4: the script's press waits for frame 5
    engine().runFrame();
    // The key is fed before hooks run in frame 3 and is seen there. The script press is queued
    // inside a hook of frame 4, where the reader must not see it, and shows in frame 5.
    EXPECT_EQ(reader->downFrames, (std::vector<std::uint64_t>{3, 5}));
}

TEST_F(InputTest, NoInputSystemReadsAsNothing) {
    // The old engine is destroyed before the new one is built; assigning alone would have both
    // alive for a moment. The fixture's input pointer refers to the old engine and must not be
    // used from here on.
    engine_.reset();
    engine_ = std::make_unique<platform::Engine>();
    engine().runFrame();
    EXPECT_FALSE(Input::getButton("Fire1"));
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    // An index with no touch behind it gives a touch with id 0 and does not read past the list.
    EXPECT_EQ(Input::getTouch(3).id, 0);
}

}  // namespace
