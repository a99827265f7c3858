#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/PreferenceFile.h"

namespace platform::prefs {

class PreferenceWriter;

// Integer, real and text values by string key, kept in one SQLite database.
//
// Reads are served from memory, loaded at open; a write is visible to every
// later read at once. Writes go to the store's own thread (PreferenceWriter),
// in order, each its own committed transaction there, so the game's thread
// never waits on the disk. A key holds one type at a time (the type of its
// last write); reading it as another type gives the caller's default, as does
// an absent key.
//
// Crash safety: a write is saved once flush() has returned true after it; a
// process killed after that still finds the value at the next open. Without
// a flush a write usually reaches the file within a fraction of a
// millisecond, but a kill in that moment loses it. The game flushes at the
// moments it reports progress (a level's outcome) and at quit.
//
// A store that cannot be written (read-only file, full disk, locked) keeps
// serving its values and the session's changes, says so once in the log and
// through saveProblem(), and keeps trying to save.
//
// Not thread-safe: all reads and writes come from the main thread.
class PreferenceStore {
public:
    // Opens (or creates) the database file, creating its folder; a foreign or
    // corrupt file is moved aside (see PreferenceFile). A file that cannot be
    // written is opened for reading. Returns nullptr, after logging why (or
    // writing it to `problem`, when given), when no store can be had there
    // (folder not creatable, nothing readable).
    [[nodiscard]] static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dbFile,
                                                               std::string* problem = nullptr);
    // A store that lives only as long as the object; for tests and tools.
    static std::unique_ptr<PreferenceStore> openInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    void setInt(std::string_view key, int v);
    float getFloat(std::string_view key, float def = 0.0f) const;
    // A NaN is refused (logged, the key keeps its value): SQLite cannot store it.
    void setFloat(std::string_view key, float v);
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setString(std::string_view key, std::string_view v);
    // True when a value of any type is stored under the key.
    bool hasKey(std::string_view key) const;

    // A stored value in its own type: integer, real or text.
    using Stored = std::variant<std::int64_t, double, std::string>;
    using Entries = std::vector<std::pair<std::string, Stored>>;
    // Every key with its value, sorted by key: a copy of the whole progress
    // (values of a storage class the store never writes are left out).
    Entries entries() const;
    // Writes a value of entries() back, in its own type.
    void put(std::string_view key, const Stored& value);

    // Waits at most `budget` for every write so far to be in the file; true
    // when they are (always in memory). Returns early when saving failed.
    [[nodiscard]] bool flush(std::chrono::milliseconds budget);
    // Flushes, then runs a passive checkpoint on the store's thread, waiting
    // at most `budget`: for quit, where a stall is hidden.
    void checkpoint(std::chrono::milliseconds budget = std::chrono::seconds(2));
    // Why progress cannot be saved at the moment; nothing while saving works
    // (and always in memory).
    [[nodiscard]] std::optional<std::string> saveProblem() const;
    // Checkpoints by the background thread so far that copied the whole log
    // into the database (0 in memory).
    int backgroundCheckpoints() const;
    // Empty for an in-memory store.
    std::filesystem::path path() const;

private:
    explicit PreferenceStore(PrefValues values);

    const PrefValue* find(std::string_view key) const;
    void store(std::string_view key, PrefValue value);

    PrefValues cache_;
    std::unique_ptr<PreferenceWriter> writer_;  // null in memory
};

}  // namespace platform::prefs
