/*
 * Runs PreferenceStore against real SQLite files in a temporary folder. The fixture resets
 * process-wide state and the log, opens stores on one path, and lets tests inspect logged errors
 * and files left in the store's folder. Tests close a store and open the path again to see what
 * reached disk, once after killing a forked child instead of closing. Others copy the database
 * without its log to see what a checkpoint has moved, or plant unusable files and check whether
 * they are renamed or left in place.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempDir.h"

using platform::Log;
using platform::prefs::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// The log and the static state belong to the process, so without the reset in SetUp an earlier
// test's errors would show up in the error counts asserted here.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StaticState::resetAll();
        Log::clear();
        Log::setEcho(false);
    }

    // ASSERT macros need a function returning void, so this can only record a failure and still
    // returns null. Tests that go on to use the store assert on the pointer again.
    std::unique_ptr<PreferenceStore> openStore() {
        auto store = PreferenceStore::open(file_);
        EXPECT_NE(store, nullptr);
        return store;
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Log::Entry& e : Log::entries()) {
            if (e.level == Log::Level::Error) out.push_back(e.text);
        }
        return out;
    }

    // The pattern must match the whole file name, not a part of it. The folder has to exist
    // already, since directory_iterator throws on a missing one.
    std::vector<fs::path> filesMatching(const std::string& pattern) const {
        std::vector<fs::path> out;
        const std::regex re(pattern);
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (std::regex_match(entry.path().filename().string(), re)) out.push_back(entry.path());
        }
        return out;
    }

    // Must stay declared before file_, whose initializer uses it.
    TempDir dir_{"vantage-prefs"};
    // The "data" folder is not created here: opening a store is expected to create it, and tests
    // can delete it to start over without touching dir_ itself.
    fs::path file_ = dir_.path() / "data" / "prefs.sqlite3";
};

using Stored = std::variant<int, float, std::string>;

struct Entry {
    std::string key;
    Stored value;
};

// A variant holds one alternative at a time, so one of the three setters runs.
void write(PreferenceStore& store, const Entry& e) {
    if (const int* i = std::get_if<int>(&e.value)) store.setInt(e.key, *i);
    if (const float* f = std::get_if<float>(&e.value)) store.setFloat(e.key, *f);
    if (const std::string* s = std::get_if<std::string>(&e.value)) store.setString(e.key, *s);
}

// Reads the key as each of the three types: the stored one gives the value,
// the two others their default, with both given and implied defaults.
void expectReadsBack(const PreferenceStore& store, const Entry& e) {
    SCOPED_TRACE("key " + e.key);
    EXPECT_TRUE(store.hasKey(e.key));
    if (const int* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(store.getInt(e.key, 77), *i);
    } else {
        EXPECT_EQ(store.getInt(e.key, 77), 77);
        EXPECT_EQ(store.getInt(e.key), 0);
    }
    if (const float* f = std::get_if<float>(&e.value)) {
        const float got = store.getFloat(e.key, 7.5f);
        // Negative zero compares equal to zero, so the sign has to be checked apart.
        EXPECT_EQ(std::signbit(got), std::signbit(*f));
        // EXPECT_FLOAT_EQ tolerates 4 units in the last place, which would let the largest finite
        // float pass for infinity; infinity is therefore compared exactly.
        if (std::isinf(*f)) {
            EXPECT_EQ(got, *f);
        } else {
            EXPECT_FLOAT_EQ(got, *f);
        }
    } else {
        EXPECT_EQ(store.getFloat(e.key, 7.5f), 7.5f);
        EXPECT_EQ(store.getFloat(e.key), 0.0f);
    }
    if (const std::string* s = std::get_if<std::string>(&e.value)) {
        EXPECT_EQ(store.getString(e.key, "dflt"), *s);
    } else {
        EXPECT_EQ(store.getString(e.key, "dflt"), "dflt");
        EXPECT_EQ(store.getString(e.key), "");
    }
}

const std::vector<Entry>& sampleEntries() {
    // The keys and values are chosen for edge cases: the int limits, a quote that would break SQL
    // built by pasting strings, an empty key and an empty value. The strings with a nul carry
    // explicit lengths (7 and 9), because construction from a plain literal would stop at "nul".
    static const std::vector<Entry> entries = {
        {"Coins", 1250},
        {"Unlocked", std::numeric_limits<int>::max()},
        {"debt", std::numeric_limits<int>::min()},
        {"zero", 0},
        {"totalScore", 3.0f},  // an integral real stays a real
        {"small", 1.0e-30f},
        {"negativeZero", -0.0f},
        {"huge", std::numeric_limits<float>::infinity()},
        {"name", std::string("Hunter \xc3\xa9t\xc3\xa9")},
        {"empty", std::string()},
        {"quote'); DROP TABLE prefs; --", 5},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"", 9},
    };
    return entries;
}

TEST_F(PreferenceStoreTest, ValuesAndTypesSurviveReopening) {
    {
        // The inner scope destroys the first store, so the checks after it read from the file
        // through a new one.
        auto store = openStore();
        ASSERT_NE(store, nullptr);
        // Last write wins, including a change of type.
        store->setString("Coins", "old");
        store->setFloat("Unlocked", 2.0f);
        for (const Entry& e : sampleEntries()) write(*store, e);
        for (const Entry& e : sampleEntries()) expectReadsBack(*store, e);
    }
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), file_);
    for (const Entry& e : sampleEntries()) expectReadsBack(*store, e);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PreferenceStoreTest, AbsentKeysReadTheDefault) {
    auto memory = PreferenceStore::openInMemory();
    auto onDisk = openStore();
    ASSERT_NE(onDisk, nullptr);
    // Both kinds of store must answer alike, so the same checks run on each.
    for (PreferenceStore* store : {memory.get(), onDisk.get()}) {
        store->setInt("Coins", 10);
        EXPECT_FALSE(store->hasKey("coins"));  // keys are case-sensitive
        EXPECT_FALSE(store->hasKey("UserConsent"));
        EXPECT_EQ(store->getInt("UserConsent"), 0);
        // A default other than 0 shows that the caller's value comes back, not a fixed zero.
        EXPECT_EQ(store->getInt("UserConsent", -1), -1);
        EXPECT_EQ(store->getFloat("totalScore"), 0.0f);
        EXPECT_EQ(store->getFloat("totalScore", 2.5f), 2.5f);
        EXPECT_EQ(store->getString("name"), "");
        EXPECT_EQ(store->getString("name", "x"), "x");
    }
    EXPECT_TRUE(memory->path().empty());
}

TEST_F(PreferenceStoreTest, NaNIsRefusedAndTheKeyKeepsItsValue) {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    store->setFloat("totalScore", 4.0f);
    store->setFloat("totalScore", std::numeric_limits<float>::quiet_NaN());
    // This key has no earlier value, so a refused write must not create it either.
    store->setFloat("fresh", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->getFloat("totalScore"), 4.0f);
    EXPECT_FALSE(store->hasKey("fresh"));
    // One error for each of the two refused writes.
    EXPECT_EQ(errors().size(), 2u);
    // Closes the store first, so that the next line reads the value from disk.
    store.reset();
    EXPECT_EQ(openStore()->getFloat("totalScore"), 4.0f);
}

// The child writes and is killed by SIGKILL the moment its flush returns:
// no destructor, no close, the log left behind. With many writes a background
// checkpoint is usually running when the kill lands.
TEST_F(PreferenceStoreTest, WriteSurvivesKillRightAfterItIsFlushed) {
    for (const int fillers : {0, 2500}) {
        SCOPED_TRACE("fillers " + std::to_string(fillers));
        // Each round needs a new database: the first expects "filler" to be absent, and the second
        // must not read values the first left behind.
        fs::remove_all(file_.parent_path());
        // No store is open in the parent here, the previous round's having gone out of scope.
        // SQLite connections must not be carried across a fork, and the child would not inherit a
        // store's background thread.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child avoids openStore and the test macros, since a failure recorded in its copy
            // of the process would not reach the parent. It reports through exit codes instead: 3
            // for no store, 5 for a flush that did not succeed within 30 seconds, 4 if the kill
            // did not end it.
            auto store = PreferenceStore::open(file_);
            if (!store) _exit(3);
            for (int i = 0; i < fillers; ++i) store->setInt("filler", i);
            store->setFloat("totalScore", 12.5f);
            store->setString("name", "kept");
            store->setInt("Coins", 4321);
            if (!store->flush(std::chrono::seconds(30))) _exit(5);
            raise(SIGKILL);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFSIGNALED is false if the child left through _exit, and the message then shows which
        // of its codes it gave.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);

        auto store = openStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("Coins"), 4321);
        EXPECT_EQ(store->getString("name"), "kept");
        EXPECT_EQ(store->getFloat("totalScore"), 12.5f);
        // With 2500 fillers the last value written is 2499; with none the key is absent and the
        // default -1 comes back.
        EXPECT_EQ(store->getInt("filler", -1), fillers == 0 ? -1 : fillers - 1);
        EXPECT_TRUE(errors().empty());
    }
}

// Copies only the database file, without its log, and opens the copy: it
// holds what checkpoints have moved into the database.
int checkpointedCoins(const fs::path& file, const fs::path& copy) {
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    auto store = PreferenceStore::open(copy);
    // -1 means the copy opened but holds no "Coins"; -2 means it did not open at all.
    return store ? store->getInt("Coins", -1) : -2;
}

TEST_F(PreferenceStoreTest, CheckpointsMoveTheLogIntoTheDatabase) {
    auto store = openStore();
    ASSERT_NE(store, nullptr);
    store->setInt("Coins", 300);
    // The write so far sits in the log alone, which the copy lacks.
    EXPECT_EQ(checkpointedCoins(file_, dir_.path() / "copy1.sqlite3"), -1) << "no checkpoint has run yet";
    store->checkpoint();
    EXPECT_EQ(checkpointedCoins(file_, dir_.path() / "copy2.sqlite3"), 300);

    // Enough commits to pass the background threshold; the writer never
    // checkpoints itself, the background thread does.
    store->setInt("Coins", 600);
    // The explicit checkpoint above is not counted, so a later nonzero count can come only from
    // the background thread.
    EXPECT_EQ(store->backgroundCheckpoints(), 0);
    for (int i = 0; i < 1200; ++i) store->setInt("filler", i);
    // The background thread runs on its own schedule, so the test polls, and the deadline turns a
    // checkpoint that never comes into a failure rather than a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (store->backgroundCheckpoints() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(store->backgroundCheckpoints(), 1);
    // 600 was written before the fillers, so the checkpoint they set off has to include it.
    EXPECT_EQ(checkpointedCoins(file_, dir_.path() / "copy3.sqlite3"), 600);
    EXPECT_TRUE(errors().empty());
}

// Replaces the file's content, or with `at` overwrites bytes in place.
void writeFile(const fs::path& path, const std::string& bytes, std::streamoff at = -1) {
    std::fstream out;
    // Opening for both reading and writing keeps the existing content, where output alone would
    // truncate it. The file must therefore exist when an offset is given.
    if (at >= 0) {
        out.open(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(at);
    } else {
        out.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The store is closed on return, so callers may then alter the file directly. A failed ASSERT
// leaves this helper but not the calling test.
void makeStoreWithCoins(const fs::path& file) {
    auto store = PreferenceStore::open(file);
    ASSERT_NE(store, nullptr);
    store->setInt("Coins", 999);
}

// Goes through SQLite directly, to build schemas that PreferenceStore would not make itself.
void execRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The maker is a plain function pointer, so the lambdas in the table cannot capture anything and
// get the path as their argument.
struct BadFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    bool staleLog;       // the test leaves a -wal and -shm of its own beside it
    bool hasCompanions;  // a -wal and -shm exist once the open has tried the file
};

const BadFileCase kBadFiles[] = {
    {"text file", [](const fs::path& f) { writeFile(f, "Coins=1000\nUnlocked=40\n"); }, false, false},
    {"text file with stale log", [](const fs::path& f) { writeFile(f, std::string(8192, 'x')); }, true, true},
    // A store of ours (write-ahead logging) with its table page overwritten.
    {"damaged table page",
     [](const fs::path& f) {
         makeStoreWithCoins(f);
         // With 4096-byte pages this offset is the start of the second page. The first page, with
         // the file header, stays intact, so the file still looks like a database.
         writeFile(f, std::string(64, '\xee'), 4096);
     },
     false, true},
    {"foreign table", [](const fs::path& f) { execRaw(f, "CREATE TABLE prefs (a, b, c)"); }, false, false},
    // Another program's database is not adopted: nothing is added to it.
    {"foreign database",
     [](const fs::path& f) {
         execRaw(f, "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('a', 1)");
     },
     false, false},
    {"preference table beside other data",
     [](const fs::path& f) {
         makeStoreWithCoins(f);
         // The added table is what makes the file unacceptable; its preference table is still the
         // store's own.
         execRaw(f, "CREATE TABLE notes (text TEXT)");
     },
     false, true},
    // Shapes that read but can never be written.
    {"preference table without a primary key",
     [](const fs::path& f) { execRaw(f, "CREATE TABLE prefs (key TEXT, value)"); }, false, false},
    {"view named prefs",
     [](const fs::path& f) { execRaw(f, "CREATE VIEW prefs AS SELECT 'Coins' AS key, 5 AS value"); }, false,
     false},
};

TEST_F(PreferenceStoreTest, BadFileIsMovedAsideAndTheStoreStartsFresh) {
    for (const BadFileCase& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        Log::clear();
        fs::remove_all(file_.parent_path());
        // The makers write straight to the path and do not create its folder.
        fs::create_directories(file_.parent_path());
        c.make(file_);
        if (c.staleLog) {
            writeFile(fs::path(file_.string() + "-wal"), "stale log");
            writeFile(fs::path(file_.string() + "-shm"), "stale index");
        }
        // Taken before the open, to compare the moved copy byte for byte.
        const std::string original = readFile(file_);

        auto store = openStore();
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->hasKey("Coins"));

        // Date and time digits end the pattern, so on its own it matches the database copy but not
        // the companions, which carry a further "-wal" or "-shm".
        const std::string stamp = R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})";
        std::vector<fs::path> aside = filesMatching(stamp);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original);
        EXPECT_EQ(filesMatching(stamp + "-wal").size(), c.hasCompanions ? 1u : 0u);
        EXPECT_EQ(filesMatching(stamp + "-shm").size(), c.hasCompanions ? 1u : 0u);
        if (c.staleLog) {
            EXPECT_EQ(readFile(aside[0].string() + "-wal"), "stale log");
        }

        const std::vector<std::string> lines = errors();
        // One error on a single line must name both the original path and the copy, so the log
        // alone tells where the old data went.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(file_.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

        // The fresh store is a healthy one: it keeps writes and is not moved again.
        store->setInt("Coins", 5);
        store.reset();
        EXPECT_EQ(openStore()->getInt("Coins"), 5);
        // The trailing wildcard counts companions too: one database copy, plus a -wal and a -shm
        // where the case has them, makes 3.
        EXPECT_EQ(filesMatching(stamp + ".*").size(), c.hasCompanions ? 3u : 1u);
        EXPECT_EQ(errors().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
    fs::create_directories(file_.parent_path());
    for (const char* text : {"first bad file", "second bad file", "third bad file"}) {
        writeFile(file_, text);
        // The temporary store closes at the end of this statement, before the next round
        // overwrites the file. The rounds can fall within the same second, so a time stamp alone
        // may not tell the copies apart.
        ASSERT_NE(openStore(), nullptr);
    }
    std::vector<std::string> kept;
    for (const fs::path& p : filesMatching(R"(prefs\.sqlite3\.corrupt-.*)")) kept.push_back(readFile(p));
    // Directory iteration has no fixed order, so the contents are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file", "third bad file"}));
}

// A file that may hold good progress but cannot be used right now is left
// exactly where it is.
TEST_F(PreferenceStoreTest, UnavailableLocationGivesNoStoreAndMovesNothing) {
    struct Case {
        const char* name;
        fs::path file;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"database path is a folder", file_, [](const fs::path& f) { fs::create_directories(f); }},
        {"folder path is a file", file_.parent_path() / "sub" / "prefs.sqlite3",
         [](const fs::path& f) {
             // Creates "data" and then puts a plain file at "data/sub", so the folder the store
             // needs cannot be made.
             fs::create_directories(f.parent_path().parent_path());
             writeFile(f.parent_path(), "not a folder");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        fs::remove_all(file_.parent_path());
        c.make(c.file);
        // Calls open directly, because openStore would count the expected null as a failure.
        EXPECT_EQ(PreferenceStore::open(c.file), nullptr);
        EXPECT_EQ(errors().size(), 1u);
        EXPECT_TRUE(filesMatching(R"(.*corrupt.*)").empty());
    }
}

}  // namespace
