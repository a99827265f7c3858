// The executable when the machine around it misbehaves: a second copy on the
// data folder, a display that is not there, a data folder that cannot be
// used, a full standard output, a kill in the middle of play.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempDir.h"
#include "support/VantageProcess.h"

namespace fs = std::filesystem;
using platform::prefs::PreferenceStore;

namespace {

class VantageFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StaticState::resetAll();
        platform::Log::setEcho(false);
    }
    std::string dataArg() const { return data_.string(); }

    TempDir dir_{"vantage-fault"};
    fs::path data_ = dir_.path() / "data";
};

struct EndCase {
    const char* name;
    std::vector<std::string> args;
    VantageProcess::Options options;
    int exitCode;
    std::string line;  // the whole output, as a regular expression
};

// Each of these ends at start with one line and the exit code that says why.
TEST_F(VantageFaultTest, WhatCannotWorkEndsAtStartWithOneLine) {
    fs::create_directories(dir_.path() / "file-not-folder");
    { std::ofstream(dir_.path() / "plain-file") << "x"; }
    fs::create_directories(dir_.path() / "store-is-a-folder" / "prefs.sqlite3");
    const std::string root = dir_.path().string();
    VantageProcess::Options fullOutput;
    fullOutput.standardOutput = "/dev/full";
    VantageProcess::Options deadDisplay;
    deadDisplay.environment = {"DISPLAY=:987", "WAYLAND_DISPLAY"};
    const EndCase cases[] = {
        {"display that is not there",
         {"--frames", "3", "--data-dir", root + "/a"},
         deadDisplay,
         2,
         "vantage: Window unavailable: the display :987 cannot be opened \\(.*\\); --headless runs without a "
         "window\n"},
        {"data folder under a file",
         {"--headless", "--frames", "3", "--data-dir", root + "/plain-file/v"},
         {},
         2,
         "vantage: the data folder " + root + "/plain-file/v cannot be created: .*\n"},
        {"data folder that holds no store",
         {"--headless", "--frames", "3", "--data-dir", root + "/store-is-a-folder"},
         {},
         2,
         "vantage: the data folder " + root +
             "/store-is-a-folder cannot be used: its saved progress cannot be opened .*\n"},
        {"help into a full disk",
         {"--help"},
         fullOutput,
         1,
         "vantage: cannot write standard output: No space left on device\n"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        VantageProcess vantage(c.args, c.options);
        EXPECT_EQ(vantage.finish(), c.exitCode) << vantage.output();
        EXPECT_TRUE(std::regex_match(vantage.output(), std::regex(c.line))) << vantage.output();
    }
}

// With no display named at all the game keeps to what `make play` relies on:
// it says so and runs headless.
TEST_F(VantageFaultTest, NoDisplayNamedRunsHeadless) {
    VantageProcess::Options noDisplay;
    noDisplay.environment = {"DISPLAY", "WAYLAND_DISPLAY"};
    VantageProcess vantage({"--frames", "3", "--data-dir", dataArg()}, noDisplay);
    EXPECT_EQ(vantage.finish(), 0) << vantage.output();
    EXPECT_EQ(vantage.lines().front(), "vantage: no display found; running headless") << vantage.output();
}

TEST_F(VantageFaultTest, ASecondCopyOnTheDataFolderIsRefused) {
    std::string error;
    auto held = platform::prefs::DataFolderLock::acquire(data_, error);
    ASSERT_NE(held, nullptr) << error;
    VantageProcess second({"--headless", "--frames", "3", "--data-dir", dataArg()});
    EXPECT_EQ(second.finish(), 2);
    EXPECT_EQ(second.output(),
              "vantage: the data folder " + dataArg() + " is in use by another copy of the game\n");
    EXPECT_FALSE(fs::exists(data_ / "prefs.sqlite3"));
    held.reset();
    VantageProcess alone({"--headless", "--frames", "3", "--data-dir", dataArg()});
    EXPECT_EQ(alone.finish(), 0) << alone.output();
}

// Without --frames or --autoplay a headless run goes on until stopped: it
// says so, and a stop signal ends it like a quit, saving what is queued.
TEST_F(VantageFaultTest, AnEndlessHeadlessRunSaysSoAndAStopSignalQuitsIt) {
    VantageProcess vantage({"--headless", "--data-dir", dataArg()});
    ASSERT_TRUE(
        vantage.waitForLine("vantage: headless without --frames or --autoplay: runs until stopped (Ctrl+C)"))
        << vantage.output();
    ASSERT_TRUE(vantage.waitForLine("[info] Vantage launch scene ready")) << vantage.output();
    vantage.signal(SIGTERM);
    EXPECT_EQ(vantage.finish(), 0) << vantage.output();
}

// The outcome the player is shown is on disk: a kill the moment the summary
// of a won level is printed loses neither the unlock nor the coins.
TEST_F(VantageFaultTest, AKillRightAfterAWonLevelLosesNoProgress) {
    VantageProcess vantage({"--headless", "--autoplay", "--seed", "1", "--data-dir", dataArg()});
    ASSERT_TRUE(vantage.waitForLine("autoplay: level 0 success")) << vantage.output();
    vantage.signal(SIGKILL);
    EXPECT_EQ(vantage.finish(), 128 + SIGKILL);
    std::smatch coins;
    const std::string out = vantage.output();
    ASSERT_TRUE(std::regex_search(out, coins, std::regex("autoplay: level 0 success .* coins (\\d+) ")));
    auto store = PreferenceStore::open(data_ / "prefs.sqlite3");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Unlocked"), 1);
    EXPECT_EQ(store->getInt("Coins"), std::stoi(coins[1]));
}

// A system that refuses new threads (a process limit, little memory): the
// store, the analytics and the ad networks do without theirs, scene
// preparation and the navigation mesh happen on the game's thread, and the
// level is played and saved.
TEST_F(VantageFaultTest, WithoutThreadsALevelIsPlayedAndSaved) {
    fs::create_directories(data_);
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(data_, fs::perms::all);
    VantageProcess::Options noThreads;
    noThreads.withoutThreads = true;
    VantageProcess vantage({"--headless", "--autoplay", "--level", "0", "--data-dir", dataArg()}, noThreads);
    EXPECT_EQ(vantage.finish(), 0) << vantage.output();
    EXPECT_NE(vantage.output().find("autoplay: level 0 success"), std::string::npos) << vantage.output();
    EXPECT_NE(vantage.output().find("no thread of its own could be started"), std::string::npos)
        << vantage.output();
    EXPECT_EQ(PreferenceStore::open(data_ / "prefs.sqlite3")->getInt("Unlocked"), 1);
}

// A store the player may not write: the level is played with the saved
// values, the player is told once, and the saved values are left as they were.
TEST_F(VantageFaultTest, AReadOnlyStorePlaysALevelAndSaysOnceThatProgressCannotBeSaved) {
    {
        auto store = PreferenceStore::open(data_ / "prefs.sqlite3");
        ASSERT_NE(store, nullptr);
        store->setInt("Coins", 5000);
        store->setInt("Unlocked", 3);
    }
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(data_, fs::perms::all);
    fs::permissions(data_ / "prefs.sqlite3",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    VantageProcess::Options asPlayer;
    asPlayer.unprivileged = true;
    VantageProcess vantage({"--headless", "--autoplay", "--level", "0", "--data-dir", dataArg()}, asPlayer);
    EXPECT_EQ(vantage.finish(), 0) << vantage.output();
    const std::string out = vantage.output();
    EXPECT_NE(out.find("autoplay: level 0 success"), std::string::npos) << out;
    const std::regex cannotSave("\\[error\\] Progress cannot be saved to " +
                                (data_ / "prefs.sqlite3").string() +
                                ": the file is read-only; the game plays on and keeps trying\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(out.begin(), out.end(), cannotSave), std::sregex_iterator()),
              1)
        << out;
    fs::permissions(data_ / "prefs.sqlite3", fs::perms::owner_read | fs::perms::owner_write);
    auto store = PreferenceStore::open(data_ / "prefs.sqlite3");
    EXPECT_EQ(store->getInt("Coins"), 5000);
    EXPECT_EQ(store->getInt("Unlocked"), 3);
}

}  // namespace
