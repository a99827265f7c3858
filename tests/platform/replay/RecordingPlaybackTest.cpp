// A recorded run played back gives every frame what it had: the same raw
// input state, the same steps (measured ones too), the same screen and the
// same moment an asynchronous load comes in, whatever the live feeds and the
// loading thread do during the replay.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/replay/RecordingCapture.h"
#include "platform/replay/RecordingPlayback.h"
#include "platform/replay/RecordingReader.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

using platform::Engine;
using platform::input::Input;
using platform::input::InputSystem;
using platform::input::Key;
using platform::input::TouchPhase;
using platform::replay::RecordingCapture;
using platform::replay::RecordingPlayback;
using platform::replay::RecordingReader;
using platform::replay::RecordingWriter;

namespace {

using Journal = std::vector<std::string>;

// Hexadecimal notation gives the value exactly, so two equal texts mean equal numbers and journals
// can be compared as plain strings. A float widens to double without loss. The longest result,
// such as -0x1.fffffffffffffp+1023, fits well within 40 characters.
std::string real(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// One line of what the frame read, exactly.
std::string frameLine() {
    std::string line = "frame " + std::to_string(platform::Time::frameCount()) + " t " +
                       real(platform::Time::time()) + " dt " + real(platform::Time::unscaledDeltaTime()) +
                       " screen " + std::to_string(platform::Screen::width()) + "x" +
                       std::to_string(platform::Screen::height()) + "@" + real(platform::Screen::dpiScale());
    // The recorded script never touches key B, but the live feed presses it during the replay. A
    // live event that got through would show up here.
    for (Key k : {Key::A, Key::B, Key::LeftShift}) {
        line += " k" + std::to_string(Input::getKey(k)) + std::to_string(Input::getKeyDown(k)) +
                std::to_string(Input::getKeyUp(k));
    }
    // Fire2 plays the same part for the scripted feed: it is pressed only during the replay.
    for (const char* b : {"Fire1", "Fire2", "Jump"}) {
        line += std::string(" ") + b + std::to_string(Input::getButton(b)) +
                std::to_string(Input::getButtonDown(b));
    }
    for (const char* a : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) line += " " + real(Input::getAxis(a));
    const glm::vec2 m = Input::mousePosition();
    line += " mouse " + real(m.x) + "," + real(m.y) + std::to_string(Input::getMouseButton(0)) +
            std::to_string(Input::getMouseButtonDown(0));
    // One entry for each pointer, with its id, phase, position and movement, so an extra or
    // missing finger changes the line as well.
    for (const auto& t : Input::pointers()) {
        line += " p" + std::to_string(t.id) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
                real(t.position.x) + "," + real(t.position.y) + "+" + real(t.delta.x) + "," + real(t.delta.y);
    }
    return line;
}

// Adds one line to a journal in every frame it runs. It does not own the journal, which must
// outlive the engine's use of this component.
class FrameJournal : public platform::ComponentOf<FrameJournal> {
public:
    explicit FrameJournal(Journal* journal) : journal_(journal) {}
    void onFrame() override { journal_->push_back(frameLine()); }

private:
    Journal* journal_;
};

// Records a run on one engine and replays it on another. The order is startRecording, frames,
// stopRecording, startReplayEngine, startPlayback; the recording file is all that passes from the
// first engine to the second.
class RecordingPlaybackTest : public EngineTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, so that the option is in place when the engine is
        // made.
        engineOptions.headless = false;  // the recorded run measures its steps
        EngineTest::SetUp();
        input_ = &engine().addSystem<InputSystem>();
    }

    // A fresh engine (a fixed step unlike the recorded run's) to replay in.
    void startReplayEngine() {
        // The old engine goes before the static state is reset and the new one is made after it,
        // so nothing of the recorded run carries over. This leaves input_ dangling until it is set
        // again below, and references to the old capture are no longer valid.
        engine_.reset();
        platform::StaticState::resetAll();
        platform::EngineOptions options;
        options.frameStep = 0.05f;
        engine_ = std::make_unique<Engine>(options);
        input_ = &engine().addSystem<InputSystem>();
    }

    // Hands the writer over to the capture. A failed creation is only noted with EXPECT, because
    // ASSERT cannot be used in a function that returns a value.
    RecordingCapture& startRecording() {
        std::string why;
        auto writer = RecordingWriter::create(file_, why);
        EXPECT_TRUE(writer) << why;
        return RecordingCapture::install(engine(), std::move(writer), {});
    }

    // Finishing closes the recording. Without its closing record the reader would refuse the file
    // as cut short.
    void stopRecording(RecordingCapture& capture) {
        std::string why;
        EXPECT_TRUE(capture.finish(engine(), {}, why)) << why;
    }

    // Needs a finished file and an engine from startReplayEngine. The recording is moved into the
    // playback, which then supplies the frames.
    RecordingPlayback& startPlayback() {
        std::string why;
        auto recording = RecordingReader::read(file_, why);
        EXPECT_TRUE(recording) << why;
        return RecordingPlayback::install(engine(), std::move(*recording), false);
    }

    // Must stay declared before file_, whose initializer uses it.
    TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "run.vrec";
    InputSystem* input_ = nullptr;
};

TEST_F(RecordingPlaybackTest, EveryFrameReadsWhatTheRecordedFrameRead) {
    Journal recorded, replayed;
    RecordingCapture& capture = startRecording();
    engine().createObject("Reader")->addComponent<FrameJournal>(&recorded);
    // What a player and a script do, frame by frame, including a release and
    // a second press of a key between two frames, a drag, a focus loss.
    const std::map<int, std::function<void()>> script = {
        {1,
         [&] {
             // Each step feeds both the desktop and the scripted source where it can, as a frame
             // records the two separately.
             input_->desktop().keyEvent(Key::A, true);
             input_->scripted().setAxis("Mouse X", 0.37f);
         }},
        {2,
         [&] {
             // Three events arrive before a single frame, so the recording must keep them all and
             // in their order.
             input_->desktop().mouseMotion(3, -2, 100, 200);
             input_->desktop().mouseMotion(1, 1, 101, 201);
             input_->desktop().mouseButton(0, true, 101, 201);
         }},
        {3,
         [&] {
             input_->desktop().keyEvent(Key::A, false);
             input_->desktop().keyEvent(Key::A, true);
             input_->scripted().tapButton("Fire1");
         }},
        {4,
         [&] {
             input_->scripted().drag({10, 10}, {50, 90}, 3);
             input_->desktop().wheel(1);
         }},
        {5,
         [&] {
             // Positions with fractions show that coordinates are not rounded to whole pixels.
             input_->desktop().touch(7, 300.5f, 300, TouchPhase::Began);
             platform::Screen::setSize(390, 844, 3.0f);  // as a window turned on its side
         }},
        {6,
         [&] {
             input_->desktop().touch(7, 310, 305.25f, TouchPhase::Moved);
             input_->scripted().pressKey(Key::LeftShift);
             input_->desktop().mouseButton(0, false, 120, 210);
         }},
        {8, [&] { input_->desktop().focusLost(); }},
        {9,
         [&] {
             input_->scripted().tapAt({640, 360});
         }},
        {11, [&] { input_->scripted().releaseKey(Key::LeftShift); }},
    };
    // Runs on past the last step, at 11, and the script also skips 7 and 10. Frames without new
    // calls, in which earlier input is still held or fading out, are therefore compared too.
    constexpr int kFrames = 14;
    for (int f = 1; f <= kFrames; ++f) {
        // The step runs before its frame, so its input is there for that frame to read.
        if (auto it = script.find(f); it != script.end()) it->second();
        engine().runFrame();
    }
    stopRecording(capture);
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kFrames));

    startReplayEngine();
    RecordingPlayback& playback = startPlayback();
    engine().createObject("Reader")->addComponent<FrameJournal>(&replayed);
    // The live feeds go on during the replay; none of it may count.
    int frames = 0;
    // The limit turns a playback that does not quit into a failed count below, where the loop
    // would otherwise run forever.
    while (!engine().finished() && frames < 100) {
        input_->desktop().keyEvent(Key::B, frames % 2 == 0);
        input_->desktop().focusLost();
        input_->scripted().press("Fire2");
        input_->scripted().touchDown({5, 5});
        // The journal holds the screen size, so this one would appear in every line if the
        // recorded size did not win.
        platform::Screen::setSize(100, 100);
        engine().runFrame();
        ++frames;
    }
    EXPECT_EQ(frames, kFrames) << "the engine quits after the last recorded frame";
    EXPECT_TRUE(playback.complete());
    // Covers times, steps, screen and input of all 14 frames at once, since each line holds all of
    // them exactly.
    EXPECT_EQ(replayed, recorded);
}

TEST_F(RecordingPlaybackTest, TheRecordingsEndIsCheckedKeyByKey) {
    RecordingCapture& capture = startRecording();
    engine().runFrame();
    std::string why;
    const platform::prefs::PreferenceStore::Entries ended = {{"Coins", std::int64_t{150}},
                                                             {"totalScore", 600.0}};
    ASSERT_TRUE(capture.finish(engine(), ended, why)) << why;
    startReplayEngine();
    RecordingPlayback& playback = startPlayback();
    engine().run(10);
    // An empty result means that the saved values agree. The calls after it each change one thing:
    // a different value, a key that is missing, and a key that is new.
    EXPECT_FALSE(playback.divergence(ended));
    EXPECT_EQ(playback.divergence({{"Coins", std::int64_t{100}}, {"totalScore", 600.0}}),
              "\"Coins\" is 100 after the replay, 150 after the recorded run");
    EXPECT_EQ(playback.divergence({{"Coins", std::int64_t{150}}}),
              "\"totalScore\" was 600 after the recorded run but is not saved after the replay");
    EXPECT_EQ(playback.divergence(
                  {{"Coins", std::int64_t{150}}, {"Unlocked", std::int64_t{1}}, {"totalScore", 600.0}}),
              "\"Unlocked\" is 1 after the replay but was not saved in the recorded run");
}

// A scene's preparation that a gate holds; it reports half way first.
struct HeldPreparation {
    // Shared with the prepared function, so the test can open the gate after handing the function
    // over, and the flag lives on while a loading thread still reads it.
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
    std::chrono::milliseconds extra{0};

    platform::ScenePrepareFn fn() const {
        // Captures copies of the members and not this, so the function stays valid when the
        // HeldPreparation is gone.
        return
            [open = open, extra = extra](const std::function<void(float)>& report) -> std::shared_ptr<void> {
                // Reported before the wait, so that frames run with the gate shut have a progress
                // to read.
                report(0.5f);
                while (!open->load()) std::this_thread::yield();
                // Runs after the gate has opened and delays the end of the preparation by a chosen
                // time.
                std::this_thread::sleep_for(extra);
                return nullptr;
            };
    }
};

// The game's side of a loading screen: starts the load at its second frame,
// shows the progress, lets the scene in once it reads prepared.
class LoadingScreen : public platform::ComponentOf<LoadingScreen> {
public:
    explicit LoadingScreen(Journal* journal) : journal_(journal) {}
    void onFrame() override {
        if (++frames_ == 2) {
            load_ = platform::SceneManager::current().loadSceneAsync("Hunt");
            // Keeps the scene from coming in by itself, so it enters only after this component has
            // seen the load prepared.
            load_->setAllowSceneActivation(false);
        }
        // In its first frame no load has been started, so there is no progress to write down.
        if (!load_) return;
        journal_->push_back("frame " + std::to_string(platform::Time::frameCount()) + " progress " +
                            real(load_->progress()));
        // 0.9 is what a prepared load reads while it waits for permission. The line above has
        // already noted that progress, so the journal shows the frame in which permission was
        // given.
        if (load_->progress() >= 0.9f) load_->setAllowSceneActivation(true);
    }

private:
    Journal* journal_;
    int frames_ = 0;
    std::shared_ptr<platform::AsyncSceneLoad> load_;
};

class AsyncLoadReplayTest : public RecordingPlaybackTest, public ::testing::WithParamInterface<int> {
protected:
    // Registers the same two scenes for the recorded and the replayed run, each with its own
    // journal and preparation, then enters Menu, whose loading screen starts the load of Hunt. The
    // tests call it after the capture or playback is installed, so the load begins under its
    // watch.
    void registerScenes(Journal* journal, const HeldPreparation& preparation) {
        engine().scenes().registerScene({"Menu", 1, [journal](Engine& e, const std::shared_ptr<void>&) {
                                             e.createObject("Loading")->addComponent<LoadingScreen>(journal);
                                         }});
        engine().scenes().registerScene({"Hunt", 2,
                                         [journal](Engine& e, const std::shared_ptr<void>&) {
                                             // The frame number is the point of the test: both
                                             // runs must build the scene in the same frame.
                                             journal->push_back("hunt built at frame " +
                                                                std::to_string(platform::Time::frameCount()));
                                             e.createObject("Hunt");
                                         },
                                         preparation.fn()});
        EXPECT_TRUE(engine().scenes().loadSceneNow("Menu"));
    }
};

// Replay preparations that end at once, or only well after the frame the
// recording saw them end in (the replay then waits for them).
TEST_P(AsyncLoadReplayTest, TheSceneComesInAtTheRecordedFrame) {
    Journal recorded, replayed;
    HeldPreparation held;
    RecordingCapture& capture = startRecording();
    registerScenes(&recorded, held);
    // The gate is still shut, so in these frames the load cannot get past its preparation.
    for (int f = 1; f <= 6; ++f) engine().runFrame();
    held.open->store(true);  // the loading thread goes on while frames run
    // How many frames pass before the loading thread is done depends on real time and differs from
    // run to run. Only the recording can tell the replay which frame it was.
    ASSERT_TRUE(runUntil([&] { return engine().scenes().activeSceneName() == "Hunt"; }, 5000000));
    engine().runFrame();
    stopRecording(capture);

    startReplayEngine();
    HeldPreparation replayPreparation;
    // Open from the start, so with no extra delay the preparation can end well before the recorded
    // frame. The scene must still wait for that frame.
    replayPreparation.open->store(true);
    replayPreparation.extra = std::chrono::milliseconds(GetParam());
    startPlayback();
    registerScenes(&replayed, replayPreparation);
    // The bound is only a backstop; the engine has to finish by itself at the recording's end, as
    // the next line checks.
    engine().run(1000000);
    EXPECT_TRUE(engine().finished());
    EXPECT_EQ(replayed, recorded);
}

// The parameter is the extra delay in milliseconds: 0 lets the preparation end early, 50 makes it
// late enough that the replay has to wait for it.
INSTANTIATE_TEST_SUITE_P(Preparations, AsyncLoadReplayTest, ::testing::Values(0, 50),
                         [](const auto& item) { return item.param == 0 ? "Instant" : "Slow"; });

}  // namespace
