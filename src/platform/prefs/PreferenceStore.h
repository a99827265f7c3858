#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::prefs {

class BackgroundCheckpointer;

// Integer, real and text values by string key, kept in one SQLite database.
//
// Reads are served from a cache loaded at open, so they never touch the file.
// Every write is one committed transaction before it returns: a process killed
// right after a set still finds the value at the next open. A key holds one
// type at a time (the type of its last write); reading it as another type
// gives the caller's default, as does an absent key.
//
// The game's connection never checkpoints on its own: a background thread
// copies the write-ahead log into the database once the log has grown, so the
// fsyncs of a checkpoint never land on the frame that made a write.
//
// Not thread-safe: all reads and writes come from the main thread.
class PreferenceStore {
public:
    // Opens (or creates) the database file, creating its folder. A file that is
    // not a database, is corrupt, or holds a foreign schema is renamed aside to
    // "<name>.corrupt-<YYYYmmdd-HHMMSS>" (with its -wal and -shm companions),
    // one error line is logged, and a fresh store is created in its place.
    // Returns nullptr, after logging why, when no usable store can be made
    // (folder not creatable, file locked or unreadable, rename refused).
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dbFile);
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

    // Passive checkpoint on the calling thread, for moments where a stall is
    // hidden (scene loads). Never blocks on, or discards, later writes.
    void checkpoint();
    // Checkpoints by the background thread so far that copied the whole log
    // into the database (0 in memory).
    int backgroundCheckpoints() const;
    // Empty for an in-memory store.
    std::filesystem::path path() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // monostate: a value of a storage class the store never writes (a blob put
    // there by another tool); the key exists but every read gives the default.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    struct OpenFailure;

    PreferenceStore(sqlite3* db, std::filesystem::path file);
    // Configures the connection, checks the file and loads the cache; on
    // failure fills `failure` and returns nullptr (the connection is closed).
    static std::unique_ptr<PreferenceStore> connect(sqlite3* db, const std::filesystem::path& file,
                                                    OpenFailure& failure);

    const Value* find(std::string_view key) const;
    void store(std::string_view key, Value value);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    std::filesystem::path file_;
    Cache cache_;
    std::unique_ptr<BackgroundCheckpointer> checkpointer_;
};

}  // namespace platform::prefs
