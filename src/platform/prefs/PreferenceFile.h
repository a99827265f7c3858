#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::prefs {

class BackgroundCheckpointer;

// monostate: a value of a storage class the store never writes (a blob put
// there by another tool); the key exists but every read gives the default.
using PrefValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct PrefKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using PrefValues = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;
using PrefChange = std::pair<std::string, PrefValue>;

// One SQLite connection on the preference database, with the checks that
// decide whether a file may serve as the store.
//
// A file serves when it is empty or holds exactly the preference table and
// nothing else. A file that is not a database, is corrupt, holds other tables
// or views, or a preference table of another shape is foreign: it is renamed
// aside to "<name>.corrupt-<YYYYmmdd-HHMMSS>" (with its -wal and -shm
// companions), one error line is logged, and a fresh file takes its place. A
// write-ahead log left without its database is kept aside the same way
// ("<name>.orphan-<stamp>-wal") rather than dropped. A file that cannot be
// written (read-only, no right to write its folder) is opened for reading.
class PreferenceFile {
public:
    struct Opened {
        std::unique_ptr<PreferenceFile> file;
        PrefValues values;
        // Set when the file was opened for reading only: why it cannot be written.
        std::string readOnlyReason;
    };

    // Creates the folder when missing. Nothing, after logging why (or, when
    // `problem` is given, writing it there), when the file can be neither
    // used nor replaced: a folder in its place, a lock held by another
    // program, no right to read it.
    [[nodiscard]] static std::optional<Opened> open(const std::filesystem::path& file,
                                                    std::string* problem = nullptr);

    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    bool writable() const { return upsert_ != nullptr; }
    // Every change in order, in one committed transaction. An SQLite result
    // code: SQLITE_OK when committed, else nothing of it is kept.
    int write(const std::vector<PrefChange>& changes);
    // Passive checkpoint; never blocks on, or discards, later writes.
    void checkpoint();
    // Checkpoints by the background thread that copied the whole log.
    int backgroundCheckpoints() const;
    // The file at the path is still the one this connection opened (it was
    // not deleted, or replaced by another).
    bool stillAtPath() const;
    const std::filesystem::path& path() const { return path_; }
    // A player-readable reason for a failed write's result code.
    static std::string reasonOf(int rc);

private:
    struct Failure;
    PreferenceFile(sqlite3* db, std::filesystem::path path);
    static std::unique_ptr<PreferenceFile> connect(sqlite3* db, const std::filesystem::path& path,
                                                   bool readOnly, PrefValues& values, Failure& failure);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    std::filesystem::path path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::unique_ptr<BackgroundCheckpointer> checkpointer_;
};

}  // namespace platform::prefs
