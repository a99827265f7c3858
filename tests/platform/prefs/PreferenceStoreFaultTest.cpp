// The preference store when the player's machine misbehaves: another program
// holding the file's lock, a read-only file or folder, a full disk, the store
// deleted while the game runs, a log left without its database, no threads.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

using platform::Log;
using platform::prefs::PreferenceStore;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 20s;  // a bound for waits that end at once when all is well

// Each test starts with an empty log and a data folder that does not exist yet, so counts of error
// lines cover that test alone.
class PreferenceStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StaticState::resetAll();
        Log::clear();
        Log::setEcho(false);
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Log::Entry& e : Log::entries()) {
            if (e.level == Log::Level::Error) out.push_back(e.text);
        }
        return out;
    }

    // Nothing is flushed here: the store goes out of scope at the end, and the callers rely on the
    // values being in the file by then. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void makeStore(int coins, int unlocked) {
        auto store = PreferenceStore::open(file_);
        ASSERT_NE(store, nullptr);
        store->setInt("Coins", coins);
        store->setInt("Unlocked", unlocked);
    }

    // The pattern has to match the whole file name, and only the data folder itself is searched.
    std::vector<fs::path> filesMatching(const std::string& pattern) const {
        std::vector<fs::path> out;
        const std::regex re(pattern);
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (std::regex_match(entry.path().filename().string(), re)) out.push_back(entry.path());
        }
        return out;
    }

    TempDir dir_{"vantage-prefs-fault"};
    // Must stay below dir_, since members are initialised in the order of their declaration.
    fs::path file_ = dir_.path() / "data" / "prefs.sqlite3";
};

// Gives an empty string when the file cannot be opened, so callers check for that before they
// compare.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another process that holds the database's write lock until told to let go.
class LockHolder {
public:
    // Two pipes keep parent and child in step: the child reports over held whether it got the
    // lock, then blocks on release. The constructor waits for that report, so locked() is settled
    // once it returns.
    explicit LockHolder(const fs::path& file) {
        int held[2], release[2];
        if (pipe(held) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            char byte = 0;
            // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
            // first write.
            const bool locked = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            byte = locked ? 'L' : 'F';
            // _exit skips the exit handlers and output buffers that the child copied from the test
            // process.
            if (write(held[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(2);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(locked ? 0 : 1);
        }
        // With its own copy of the write end closed, the parent reads end of file if the child
        // dies before it reports, instead of waiting forever.
        close(held[1]);
        close(release[0]);
        release_ = release[1];
        char byte = 0;
        locked_ = read(held[0], &byte, 1) == 1 && byte == 'L';
        close(held[0]);
    }
    ~LockHolder() { letGo(); }
    bool locked() const { return locked_; }
    // Returns once the child is gone, so the lock is free from then on. Setting pid_ to -1 makes a
    // second call, such as the destructor's, do nothing.
    void letGo() {
        if (pid_ <= 0) return;
        const char byte = 'R';
        if (write(release_, &byte, 1) != 1) kill(pid_, SIGKILL);
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

TEST_F(PreferenceStoreFaultTest, AWriteWhileAnotherProcessHoldsTheLockNeitherBlocksNorIsLost) {
    makeStore(100, 2);
    LockHolder holder(file_);
    ASSERT_TRUE(holder.locked());
    auto store = PreferenceStore::open(file_);
    ASSERT_NE(store, nullptr);
    store->setInt("Coins", 150);
    // The set came back before anything reached the file, and reads see it.
    EXPECT_FALSE(store->flush(0ms));
    EXPECT_EQ(store->getInt("Coins"), 150);
    holder.letGo();
    EXPECT_TRUE(store->flush(kPatience));
    store.reset();
    EXPECT_EQ(PreferenceStore::open(file_)->getInt("Coins"), 150);
    // Held for longer than the store waits, the lock is said once; never lost.
    EXPECT_LE(errors().size(), 1u);
}

// Runs a child as a user whom file modes bind, on a data folder it may
// traverse (and write, with writableFolder); the child's exit code tells
// which expectation failed.
ChildProcess::Outcome openAsAnotherUser(const fs::path& file, bool writableFolder,
                                        const std::function<int()>& body) {
    // The child needs the execute bit on the outer folder to reach the data folder; add keeps the
    // bits already there.
    fs::permissions(file.parent_path().parent_path(), fs::perms::owner_all | fs::perms::others_exec,
                    fs::perm_options::add);
    fs::permissions(file.parent_path(),
                    writableFolder ? fs::perms::all
                                   : fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Set last, as makeStore had to write the file first; from here on it is readable by everyone
    // and writable by no one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // File modes do not bind root, so without the change of user a test run as root would find the
    // file writable.
    return ChildProcess::runUnprivileged(body);
}

TEST_F(PreferenceStoreFaultTest, AReadOnlyStorePlaysWithItsSavedValuesAndSaysOnceThatItCannotSave) {
    struct Case {
        bool writableFolder;
        const char* reason;
    };
    const Case cases[] = {{true, "the file is read-only"}, {false, "the file and its folder are read-only"}};
    for (const Case& c : cases) {
        const bool writableFolder = c.writableFolder;
        SCOPED_TRACE(c.reason);
        // Clears away the previous round's folder together with the modes set on it.
        fs::remove_all(file_.parent_path());
        makeStore(999, 7);
        const auto outcome = openAsAnotherUser(file_, writableFolder, [&] {
            Log::clear();
            auto store = PreferenceStore::open(file_);
            if (!store) return 1;
            if (store->getInt("Coins") != 999 || store->getInt("Unlocked") != 7) return 2;
            if (store->saveProblem() != c.reason) return 3;
            // Fifty failed saves, 999 + 50 = 1049 in memory, and still a single line that saving
            // is not possible.
            for (int i = 1; i <= 50; ++i) store->setInt("Coins", 999 + i);
            if (store->getInt("Coins") != 1049) return 4;
            if (store->flush(kPatience)) return 5;
            // Closing comes before the count, because the second expected line is written only at
            // the end.
            store.reset();
            const auto lines = errors();
            if (lines.size() != 2) return 6;  // cannot save; at the end, what is not in it
            if (lines[0] != "Progress cannot be saved to " + file_.string() + ": " + c.reason +
                                "; the game plays on and keeps trying") {
                return 7;
            }
            return 0;
        });
        EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
        // The saved values are untouched.
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        // Reads 999 and not 1049: none of the child's sets reached the file.
        EXPECT_EQ(PreferenceStore::open(file_)->getInt("Coins"), 999);
    }
}

// Writes past the file size limit fail as on a full disk.
class FileSizeLimit {
public:
    // Lowers only the soft limit. The hard one stays as it was, since an unprivileged process
    // could not raise it again. The limit holds for the whole process, so any other file written
    // meanwhile is bound by it as well.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the store can handle, so this has to come before the limit is set.
        previous_ = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { lift(); }
    // May be called early by a test and again by the destructor; only the first call restores
    // anything.
    void lift() {
        if (lifted_) return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
        lifted_ = true;
    }

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
    bool lifted_ = false;
};

TEST_F(PreferenceStoreFaultTest, AFullDiskKeepsTheSessionSaysSoOnceAndSavesWhenThereIsRoom) {
    makeStore(10, 1);
    auto store = PreferenceStore::open(file_);
    ASSERT_NE(store, nullptr);
    // A limit of 1 byte refuses any write beyond a file's first byte, so the store has no room for
    // a further save.
    FileSizeLimit full(1);
    for (int i = 1; i <= 286; ++i) {
        store->setInt("Coins", 10 + i);
        static_cast<void>(store->flush(kPatience));  // fails once the disk is full, as meant
    }
    store->setInt("Unlocked", 2);
    EXPECT_FALSE(store->flush(kPatience));
    // The last set of the loop, 10 + 286 = 296, is still served from memory.
    EXPECT_EQ(store->getInt("Coins"), 296);
    ASSERT_TRUE(store->saveProblem().has_value());
    // Every failed flush has the same cause, and that cause is logged a single time.
    EXPECT_EQ(errors().size(), 1u) << testing::PrintToString(errors());

    full.lift();
    // The store opened before the trouble is used on: it must recover without being reopened.
    store->setInt("Coins", 300);
    EXPECT_TRUE(store->flush(kPatience));
    EXPECT_FALSE(store->saveProblem().has_value());
    const std::vector<std::string> lines = Log::lines();
    ASSERT_FALSE(lines.empty());
    // Only the start is compared, as the text after the bracket is left open.
    EXPECT_EQ(lines.back().rfind("Progress is saved again to " + file_.string() + " (", 0), 0u)
        << lines.back();
    store.reset();
    auto reopened = PreferenceStore::open(file_);
    EXPECT_EQ(reopened->getInt("Coins"), 300);
    // Set while the disk was full and not repeated since, so the later save must have carried it
    // along.
    EXPECT_EQ(reopened->getInt("Unlocked"), 2);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(PreferenceStoreFaultTest, AStoreDeletedWhileTheGameRunsIsWrittenAnewWhole) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> remove;
    };
    const Case cases[] = {
        {"the data folder removed", [](const fs::path& f) { fs::remove_all(f.parent_path()); }},
        // Its log stays behind, held by the game's own connection.
        {"the file alone removed", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file_.parent_path());
        // The check of errors()[0] below needs the first line of this round, not of the one
        // before.
        Log::clear();
        auto store = PreferenceStore::open(file_);
        ASSERT_NE(store, nullptr);
        store->setInt("Unlocked", 3);
        store->setString("name", "kept");
        store->setInt("Coins", 10);
        ASSERT_TRUE(store->flush(kPatience));
        // POSIX allows open files to be removed: the store's connection stays usable, but what it
        // writes there no longer has a name in the folder.
        c.remove(file_);

        store->setInt("Coins", 20);
        EXPECT_TRUE(store->flush(kPatience));
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors()[0],
                  "Preference store " + file_.string() + " was removed while the game ran; writing it anew");
        store.reset();
        auto reopened = PreferenceStore::open(file_);
        EXPECT_EQ(reopened->getInt("Coins"), 20);
        // Unlocked and name were not set again after the removal, so the new file must have been
        // filled with all the values the store holds, not just the changed one.
        EXPECT_EQ(reopened->getInt("Unlocked"), 3);
        EXPECT_EQ(reopened->getString("name"), "kept");
    }
}

// A killed game leaves its write-ahead log; when the database itself is then
// lost, that log holds the only copy of the progress and is kept aside.
TEST_F(PreferenceStoreFaultTest, ALogLeftWithoutItsDatabaseIsKeptAside) {
    const ChildProcess::Outcome killed = ChildProcess::run([&] {
        auto store = PreferenceStore::open(file_);
        if (!store) return 1;
        store->setInt("Coins", 777);
        if (!store->flush(kPatience)) return 2;
        // SIGKILL runs no destructors, so the store is never closed; an orderly close would
        // normally fold the log into the database and delete it.
        raise(SIGKILL);
        return 3;
    });
    ASSERT_EQ(killed.signal, SIGKILL) << killed.describe();
    // SQLite names the log after the database with this suffix, and would pair a leftover one with
    // a new database of the same name.
    const fs::path log = fs::path(file_.string() + "-wal");
    const std::string logBytes = readFile(log);
    ASSERT_FALSE(logBytes.empty());
    fs::remove(file_);

    auto store = PreferenceStore::open(file_);
    ASSERT_NE(store, nullptr);
    // The new store starts empty: the old log is set aside, not read back in.
    EXPECT_FALSE(store->hasKey("Coins"));
    const std::vector<fs::path> kept = filesMatching(R"(prefs\.sqlite3\.orphan-\d{8}-\d{6}-wal)");
    ASSERT_EQ(kept.size(), 1u);
    // Compared byte for byte, since the kept log is the only copy of the value 777.
    EXPECT_EQ(readFile(kept[0]), logBytes);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(kept[0].string()), std::string::npos) << errors()[0];
}

TEST_F(PreferenceStoreFaultTest, WithoutThreadsTheStoreSavesOnTheCallersThread) {
    fs::create_directories(file_.parent_path());
    // Opened to all users, so that the child can create the store here whichever user it runs as.
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(file_.parent_path(), fs::perms::all);
    const ChildProcess::Outcome outcome = ChildProcess::runWithoutThreads([&] {
        {
            auto store = PreferenceStore::open(file_);
            if (!store) return 1;
            store->setInt("Coins", 42);
            // The zero wait leaves no time for a later write, so true shows that setInt had
            // already saved.
            if (!store->flush(0ms)) return 2;  // already written by the set itself
        }
        if (!Log::contains("Preference store " + file_.string() +
                           ": no thread of its own could be started; saving on the game's thread")) {
            return 3;
        }
        // The first store was closed with its block, so this value comes from the file. Exit codes
        // 1 to 4 tell which step failed.
        return PreferenceStore::open(file_)->getInt("Coins") == 42 ? 0 : 4;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

}  // namespace
