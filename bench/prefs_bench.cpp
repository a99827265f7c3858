// Preference store: what a write costs the game's thread (the store hands it
// to its own thread), how long until it is on disk, the same while another
// program holds the file's write lock, and cached reads; against raw SQLite
// with the same schema and its automatic checkpoint, in the same run.
//
// Usage: bench_prefs [folder]   (default: beside the executable, which is on
// the build disk; a memory-backed /tmp would hide every fsync).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Sample counts decide how deep the percentiles reach. At kFlushedWrites = 2000, p99.99 takes rank
// ceil(1999.8) = 2000, which is the maximum itself; only the 20000-write runs can tell the two
// apart.
constexpr int kWrites = 20000;
constexpr int kReads = 5'000'000;
// Each read loop divides its total by its own count, so the averages compare although the raw loop
// is 25 times shorter.
constexpr int kRawReads = 200'000;
constexpr int kFlushedWrites = 2000;
constexpr int kLockedWrites = 200;
// Loops cycle through these with i % kKeyCount, so in a 20000-write run each key is written 2500
// times and only the first eight writes create rows.
const char* const kKeys[] = {"Coins",          "Unlocked",  "temp1",   "Gun3",
                             "CurrentMission", "Selection", "Pressed", "RewardKey"};
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// All times are in microseconds; overOneMs is a count, which is why it is an int and prints
// through the other figure overload.
struct Spread {
    double median, p99, p999, p9999, max;
    int overOneMs;  // the writes that would cost a frame at 60 Hz most of its slack
};

// Nearest rank: p99.9 of 20000 samples is the 20th largest.
Spread spread(std::vector<double> samples) {
    // The percentiles index into ascending order and the maximum is the last element. The vector
    // arrives by value, so sorting never disturbs a caller's data. It must hold at least one
    // sample.
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        // Ranks count from 1 and the index from 0: the median of 2000 samples is rank 1000, index
        // 999. The floor of 1 below keeps a rank of 0 from wrapping the unsigned index.
        const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
        return samples[std::max<std::size_t>(rank, 1) - 1];
    };
    // The samples are in microseconds, so 1000.0 is one millisecond; a write of exactly that
    // length is not counted.
    const auto over = std::count_if(samples.begin(), samples.end(), [](double us) { return us > 1000.0; });
    return {at(0.5), at(0.99), at(0.999), at(0.9999), samples.back(), static_cast<int>(over)};
}

void figure(const char* name, double value, const char* unit) {
    std::printf("figure: %s %.3f %s\n", name, value, unit);
}

// Overload resolution picks the format: an int argument lands here and prints without decimals, a
// double prints with three.
void figure(const char* name, int count, const char* unit) {
    std::printf("figure: %s %d %s\n", name, count, unit);
}

void report(const char* what, const Spread& s) {
    std::printf(
        "%-17s median %5.1f us  p99 %6.1f us  p99.9 %6.1f us  p99.99 %8.1f us  max %8.1f us  over 1 ms: %d\n",
        what, s.median, s.p99, s.p999, s.p9999, s.max, s.overOneMs);
}

// The prefix "pref_write" yields pref_write_us, pref_write_p999_us and so on. The count's name is
// passed whole because it is built differently (pref_writes_over_1ms). p99 appears only in the
// report line.
void writeFigures(const std::string& prefix, const char* overName, const Spread& s) {
    figure((prefix + "_us").c_str(), s.median, "us");
    figure((prefix + "_p999_us").c_str(), s.p999, "us");
    figure((prefix + "_p9999_us").c_str(), s.p9999, "us");
    figure((prefix + "_max_us").c_str(), s.max, "us");
    figure(overName, s.overOneMs, "writes");
}

// Times the setInt call alone, without a flush, so a sample is what the calling thread pays and
// not the time to reach the disk.
Spread storeWrites(const fs::path& file, int& checkpoints) {
    auto store = platform::prefs::PreferenceStore::open(file);
    if (!store) {
        std::fprintf(stderr, "bench_prefs: cannot open %s\n", file.string().c_str());
        std::exit(1);
    }
    std::vector<double> samples;
    samples.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const Clock::time_point start = Clock::now();
        // The value is the loop index, so a key never gets the value it already holds: its
        // previous one was i - 8.
        store->setInt(kKeys[i % kKeyCount], i);
        // The stop time is read before push_back runs, so storing the sample stays outside the
        // interval.
        samples.push_back(micros(Clock::now() - start));
    }
    checkpoints = store->backgroundCheckpoints();
    return spread(std::move(samples));
}

// Expects storeWrites to have filled the same file. Opening happens before the clock starts, so
// the average covers the getInt calls and the loop around them.
double storeReads(const fs::path& file) {
    auto store = platform::prefs::PreferenceStore::open(file);
    long long sum = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kReads; ++i) {
        sum += store->getInt(kKeys[i % kKeyCount]);
        // Makes the sum observable on each pass, so the compiler cannot drop or merge the reads.
        benchmark::DoNotOptimize(sum);
    }
    return micros(Clock::now() - start) / kReads;
}

// Can be called repeatedly on one file, since the table is created only if absent. The WAL mode
// stays with the file, but synchronous belongs to the connection and has to be set on each open.
// The caller closes the handle.
sqlite3* rawOpen(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT,"
        " WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    return db;
}

Spread rawWrites(const fs::path& file) {
    sqlite3* db = rawOpen(file);
    sqlite3_stmt* stmt = nullptr;
    // Prepared once outside the loop, so parsing is not in the samples. The first eight executions
    // insert; the rest take the conflict branch and update the row.
    sqlite3_prepare_v3(
        db,
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    std::vector<double> samples;
    samples.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const Clock::time_point start = Clock::now();
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, which is valid
        // because the keys are string literals.
        sqlite3_bind_text(stmt, 1, kKeys[i % kKeyCount], -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, i);
        // No transaction is open, so each step commits on its own and its sample includes that
        // commit, along with any automatic checkpoint it sets off.
        if (sqlite3_step(stmt) != SQLITE_DONE) std::fprintf(stderr, "raw write failed\n");
        // A stepped statement refuses new bindings until it is reset, so this has to run before
        // the next pass.
        sqlite3_reset(stmt);
        samples.push_back(micros(Clock::now() - start));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return spread(std::move(samples));
}

double rawReads(const fs::path& file) {
    sqlite3* db = rawOpen(file);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(db, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                       nullptr);
    // Needs 64 bits: after rawWrites the keys hold 19992 to 19999, so 200000 reads add up to
    // 3,999,100,000, beyond a 32-bit int.
    long long sum = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRawReads; ++i) {
        sqlite3_bind_text(stmt, 1, kKeys[i % kKeyCount], -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) sum += sqlite3_column_int(stmt, 0);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    const double perRead = micros(Clock::now() - start) / kRawReads;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return perRead;
}

// A write and the wait until the store's thread has committed it.
Spread storeWritesToDisk(const fs::path& file) {
    auto store = platform::prefs::PreferenceStore::open(file);
    std::vector<double> samples;
    samples.reserve(kFlushedWrites);
    // Flushing after each write keeps a later write from sharing its commit, so every sample pays
    // for its own.
    for (int i = 0; i < kFlushedWrites; ++i) {
        const Clock::time_point start = Clock::now();
        store->setInt(kKeys[i % kKeyCount], i);
        if (!store->flush(std::chrono::seconds(10)))
            std::abort();  // a flush that never came measures nothing
        samples.push_back(micros(Clock::now() - start));
    }
    return spread(std::move(samples));
}

// Another connection holds the write lock (as another program would) while
// the game writes: the store's writes against one raw write, which waits out
// its busy timeout.
void writesUnderALock(const fs::path& file, double& storeMaxUs, double& rawMs) {
    auto store = platform::prefs::PreferenceStore::open(file);
    sqlite3* holder = rawOpen(file);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would hold nothing until its first
    // write.
    sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    storeMaxUs = 0.0;
    for (int i = 0; i < kLockedWrites; ++i) {
        const Clock::time_point start = Clock::now();
        store->setInt("Coins", i);
        storeMaxUs = std::max(storeMaxUs, micros(Clock::now() - start));
    }
    sqlite3* raw = rawOpen(file);
    // The holder lets go only after this insert returns, so the insert retries for about 1000 ms
    // and gives up. rawMs therefore shows the wait, not the cost of a write.
    sqlite3_busy_timeout(raw, 1000);
    const Clock::time_point start = Clock::now();
    sqlite3_exec(raw, "INSERT OR REPLACE INTO prefs (key, value) VALUES ('Coins', 1)", nullptr, nullptr,
                 nullptr);
    rawMs = micros(Clock::now() - start) / 1000.0;
    sqlite3_close(raw);
    // The lock must go before the flush below, or the store's queued writes could not be
    // committed. The holder changed nothing, so rolling back only releases the lock.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    if (!store->flush(std::chrono::seconds(10))) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::setEcho(true);
    const fs::path base =
        argc > 1 ? fs::path(argv[1]) : fs::absolute(argv[0]).lexically_normal().parent_path();
    // The process id gives each run its own folder, so the databases start empty and parallel runs
    // do not collide.
    const fs::path dir = base / ("prefs-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);

    int checkpoints = 0;
    const Spread store = storeWrites(dir / "store.sqlite3", checkpoints);
    const Spread raw = rawWrites(dir / "raw.sqlite3");
    // The read passes reuse the files filled just above, so they must follow the writes; the flush
    // and lock passes get fresh files.
    const double read = storeReads(dir / "store.sqlite3");
    const double rawRead = rawReads(dir / "raw.sqlite3");
    const Spread toDisk = storeWritesToDisk(dir / "flushed.sqlite3");
    double lockedStoreMaxUs = 0.0, lockedRawMs = 0.0;
    writesUnderALock(dir / "locked.sqlite3", lockedStoreMaxUs, lockedRawMs);

    std::printf("%d writes each, folder %s\n", kWrites, dir.string().c_str());
    report("store write", store);
    report("raw SQLite write", raw);
    std::printf("store background checkpoints: %d\n", checkpoints);
    writeFigures("pref_write", "pref_writes_over_1ms", store);
    figure("pref_read_us", read, "us");
    report("store write+flush", toDisk);
    figure("pref_write_to_disk_us", toDisk.median, "us");
    figure("pref_write_to_disk_p999_us", toDisk.p999, "us");
    figure("pref_write_locked_max_us", lockedStoreMaxUs, "us");
    figure("raw_sqlite_write_locked_ms", lockedRawMs, "ms");
    writeFigures("raw_sqlite_write", "raw_sqlite_writes_over_1ms", raw);
    figure("raw_sqlite_read_us", rawRead, "us");

    std::error_code ec;
    // With ec passed, a folder that cannot be removed does not throw, and the run still succeeds.
    fs::remove_all(dir, ec);
    return 0;
}
