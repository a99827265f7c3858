/*
 * Checks that a read-only progress file brings up an on-screen notice once, for a limited time.
 * The parent process prepares the file, and a child without privileges runs the engine on it and
 * reports through its exit code.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/SaveProblemNotice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiSystem.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

int labelsSaying(const std::string& text) {
    int n = 0;
    for (const auto& label : platform::ui::Gui::labels()) n += label.text == text ? 1 : 0;
    return n;
}

// A store the player may not write: the notice is on screen from the first
// frame for eight seconds, then gone for the rest of the session.
TEST(SaveProblemNoticeTest, SaysOnceOnScreenThatProgressCannotBeSaved) {
    platform::StaticState::resetAll();
    platform::Log::setEcho(false);
    TempDir dir{"vantage-notice"};
    const fs::path file = dir.path() / "data" / "prefs.sqlite3";
    {
        auto store = platform::prefs::PreferenceStore::open(file);
        ASSERT_NE(store, nullptr);
        store->setInt("Coins", 10);
    }
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(file.parent_path(), fs::perms::all);
    // Only the file is closed to writing; the folders stay open, so the child can reach it. The
    // child has to be unprivileged because root would ignore these modes.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string text =
        "Progress cannot be saved: the file is read-only. The game goes on and keeps trying.";
    // Each failed stage returns its own number from 1 to 4, which tells the parent where the run
    // went wrong.
    const auto outcome = ChildProcess::runUnprivileged([&] {
        platform::Prefs::install(platform::prefs::PreferenceStore::open(file));
        platform::Engine engine{platform::EngineOptions{}};
        engine.addSystem<platform::ui::UiSystem>();
        engine.createObject("Notice")->addComponent<SaveProblemNotice>();
        engine.runFrame();
        engine.runFrame();
        if (labelsSaying(text) != 2) return 1;  // the line and its shadow
        const int eightSeconds = static_cast<int>(8.0 / engine.options().frameStep);
        // Two frames have already run, so this stops 2 frames short of eight seconds, with the
        // notice still up. The 8 frames after the check end 6 frames past that time, which leaves
        // room for rounding on both sides.
        for (int i = 0; i < eightSeconds - 4; ++i) engine.runFrame();
        if (labelsSaying(text) != 2) return 2;
        for (int i = 0; i < 8; ++i) engine.runFrame();
        if (!platform::ui::Gui::labels().empty()) return 3;
        platform::Prefs::setInt("Coins", 20);  // still failing: not said again
        for (int i = 0; i < 120; ++i) engine.runFrame();
        if (!platform::ui::Gui::labels().empty()) return 4;
        platform::Prefs::reset();
        return 0;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

}  // namespace
