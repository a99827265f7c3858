/*
 * Checks that a data folder has one holder at a time, within a process and between processes, and
 * that it is free as soon as the holder lets go. It also checks the error text for a folder in use
 * and for one that cannot be created.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/DataFolderLock.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

using platform::prefs::DataFolderLock;
namespace fs = std::filesystem;

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndTheFolderIsFreeOnceItGoes) {
    TempDir dir{"vantage-lock"};
    const fs::path folder = dir.path() / "data" / "vantage";
    std::string error;
    auto first = DataFolderLock::acquire(folder, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(fs::is_directory(folder));

    // Refused within the same process too, which fcntl record locks would not do by themselves, as
    // they belong to the process.
    EXPECT_EQ(DataFolderLock::acquire(folder, error), nullptr);
    EXPECT_EQ(error, "the data folder " + folder.string() + " is in use by another copy of the game");
    // Another process is refused alike.
    const auto other = ChildProcess::run([&] {
        std::string why;
        // The result becomes the child's exit code, so 0 means that the lock was refused.
        return DataFolderLock::acquire(folder, why) ? 1 : 0;
    });
    EXPECT_TRUE(other.exited && other.code == 0) << other.describe();

    // A program started meanwhile (a browser for a page) does not keep the
    // folder held after the game let it go.
    pid_t program = 0;
    char sleepName[] = "sleep";
    char seconds[] = "60";
    char* argv[] = {sleepName, seconds, nullptr};
    // Started while the lock is held: a descriptor not marked close-on-exec would be inherited and
    // could keep the lock alive after the reset.
    ASSERT_EQ(posix_spawnp(&program, "sleep", nullptr, nullptr, argv, environ), 0);
    first.reset();
    EXPECT_NE(DataFolderLock::acquire(folder, error), nullptr) << error;
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
}

TEST(DataFolderLockTest, AFolderThatCannotBeMadeIsOneLine) {
    TempDir dir{"vantage-lock"};
    const fs::path file = dir.path() / "file";
    { std::ofstream(file) << "x"; }
    std::string error;
    EXPECT_EQ(DataFolderLock::acquire(file / "vantage", error), nullptr);
    // A search from position 0 that returns 0 means the text starts so; the system's own reason
    // follows.
    EXPECT_EQ(error.rfind("the data folder " + (file / "vantage").string() + " cannot be created: ", 0), 0u)
        << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
