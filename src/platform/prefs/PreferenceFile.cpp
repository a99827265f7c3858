#include "platform/prefs/PreferenceFile.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/prefs/internal/BackgroundCheckpointer.h"

namespace platform::prefs {

// Why a file could not serve as the store. A foreign file (not a database,
// corrupt, other data) is moved aside and replaced; any other failure (no
// right to write, locked, I/O error) leaves it where it is, since it may well
// hold good progress, and a read-only connection is tried instead.
struct PreferenceFile::Failure {
    bool foreign = false;
    std::string reason;
};

namespace {

// STRICT with an ANY column keeps every value in the storage class it was
// written with (INTEGER, REAL or TEXT), which is the key's type. SQLite keeps
// the statement's text in its schema, which is how a table of ours is known.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* kSchemaRows = "SELECT type, name, sql FROM sqlite_schema";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr int kBusyTimeoutMs = 1000;
// A log restarted after a checkpoint is cut back to this size.
constexpr int kJournalSizeLimit = 4 * 1024 * 1024;

bool foreignCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    if (detail && text != detail) text += std::string(": ") + detail;
    return text;
}

// Runs a statement that returns at most one interesting row and gives back its
// first column as text ("" when there is no row).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text) out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// What the schema holds: "" when it is ours (or empty, with `empty` set),
// else why the file is foreign. An SQLite error comes back in rc.
std::string foreignContent(sqlite3* db, bool& empty, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, kSchemaRows, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return {};
    int rows = 0;
    std::string why;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        const std::string type = columnText(stmt, 0);
        const std::string name = columnText(stmt, 1);
        if (name == "prefs" && type == "table" && columnText(stmt, 2) == kCreateTable) continue;
        if (!why.empty()) continue;
        // NOLINTBEGIN(performance-inefficient-string-concatenation): once, on a bad file
        why = name == "prefs" ? "holds a preference " + type + " of another shape"
                              : "holds other data (" + type + " " + name + ")";
        // NOLINTEND(performance-inefficient-string-concatenation)
    }
    sqlite3_finalize(stmt);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    empty = rows == 0;
    return why;
}

int loadValues(sqlite3* db, PrefValues& values) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        PrefValue value;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER:
                value = static_cast<std::int64_t>(sqlite3_column_int64(select, 1));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(select, 1);
                break;
            case SQLITE_TEXT:
                value = columnText(select, 1);
                break;
            default:
                break;
        }
        if (sqlite3_column_type(select, 0) != SQLITE_NULL)
            values.insert_or_assign(columnText(select, 0), value);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool anyExists(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return true;
    for (const char* companion : kCompanions) {
        if (std::filesystem::exists(withSuffix(file, companion), ec)) return true;
    }
    return false;
}

// A name "<file>.<tag>-<stamp>" (plus a counter if taken: rename would
// silently replace it) that neither it nor any companion of it uses.
std::filesystem::path freeName(const std::filesystem::path& file, std::string_view tag) {
    const std::filesystem::path base = withSuffix(file, "." + std::string(tag) + "-" + timeStamp());
    std::filesystem::path target = base;
    for (int n = 2; anyExists(target); ++n) target = withSuffix(base, "-" + std::to_string(n));
    return target;
}

// Renames the companions of `file` to those of `target`; false with `why` set.
bool moveCompanions(const std::filesystem::path& file, const std::filesystem::path& target,
                    std::string& why) {
    std::error_code ec;
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = withSuffix(file, companion);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            why = "cannot rename " + from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Renames the database and its log files to "<name>.corrupt-<stamp>". Nothing
// is deleted. Returns the new name of the database, or empty with `why` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& why) {
    const std::filesystem::path target = freeName(file, "corrupt");
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        why = "cannot rename it to " + target.string() + ": " + ec.message();
        return {};
    }
    // A log left under the old name would be replayed into the fresh database.
    return moveCompanions(file, target, why) ? target : std::filesystem::path();
}

std::uintmax_t sizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

// A log whose database is gone (or empty) would be deleted by SQLite at the
// next open, and with it every value it holds: it is kept aside instead.
void keepOrphanLogAside(const std::filesystem::path& file) {
    if (sizeOf(file) > 0 || sizeOf(withSuffix(file, "-wal")) == 0) return;
    const std::filesystem::path target = freeName(file, "orphan");
    std::string why;
    if (moveCompanions(file, target, why)) {
        Log::error("Preference store " + file.string() +
                   " had lost its database but kept its write-ahead log; kept "
                   "aside as " +
                   withSuffix(target, "-wal").string());
    } else {
        Log::error("Preference store " + file.string() +
                   " had lost its database but kept its write-ahead log; " + why);
    }
}

// A file: URI of a path, for the options only URIs carry.
std::string uriOf(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

// Why a store that opened only for reading cannot be written, in the words
// the player is shown: what can be seen of the disk and the rights on the file
// and its folder, else SQLite's own reason.
std::string whyNotWritable(const std::filesystem::path& file, const std::string& reason) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return "the disk is full";
    const bool fileLocked = ::access(file.c_str(), W_OK) != 0;
    const bool folderLocked = ::access(folder.c_str(), W_OK) != 0;
    if (fileLocked && folderLocked) return "the file and its folder are read-only";
    if (fileLocked) return "the file is read-only";
    if (folderLocked) return "its folder is read-only";
    return "the file cannot be written: it " + reason;
}

}  // namespace

PreferenceFile::PreferenceFile(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

PreferenceFile::~PreferenceFile() {
    // The checkpointer goes first: it unhooks itself and closes its own
    // connection, so that this one is the last and cleans up the log.
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

std::unique_ptr<PreferenceFile> PreferenceFile::connect(sqlite3* db, const std::filesystem::path& path,
                                                        bool readOnly, PrefValues& values, Failure& failure) {
    std::unique_ptr<PreferenceFile> file(new PreferenceFile(db, path));
    auto reject = [&](std::string reason, bool foreign) {
        failure.foreign = foreign;
        // Integrity reports span lines; the log gets one.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        failure.reason = std::move(reason);
        // Leave a rejected file exactly as found: closing must not fold its
        // log into it or delete the log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return nullptr;
    };
    auto fail = [&](int rc, const std::string& what) {
        return reject(what + " (" + describe(db, rc) + ")", foreignCode(rc));
    };

    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string text;
    int rc = queryText(db, "PRAGMA integrity_check", text);
    if (rc != SQLITE_OK) return fail(rc, "cannot be read");
    if (text != "ok") return reject("failed its integrity check (" + text + ")", true);
    // The schema is checked before anything is changed, so that a foreign
    // file is moved aside as it was found.
    bool empty = false;
    const std::string foreign = foreignContent(db, empty, rc);
    if (rc != SQLITE_OK) return fail(rc, "cannot be read");
    if (!foreign.empty()) return reject(foreign, true);
    if (readOnly) {
        if (!empty && (rc = loadValues(db, values)) != SQLITE_OK) return fail(rc, "cannot be read");
    } else {
        if (empty && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(rc, "cannot hold the preference table");
        }
        if ((rc = loadValues(db, values)) != SQLITE_OK) return fail(rc, "cannot be read");
        rc = queryText(db, "PRAGMA journal_mode=WAL", text);
        if (rc != SQLITE_OK) return fail(rc, "cannot switch to write-ahead logging");
        if (text != "wal") return reject("refused write-ahead logging (journal mode " + text + ")", false);
        // In WAL mode a commit has handed its frames to the kernel (write(2))
        // before sqlite3_step returns; NORMAL only skips the fsync, so a killed
        // process loses nothing committed, and an OS crash or power cut can at
        // worst roll back the last commits, never corrupt the file.
        const std::string pragmas =
            "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit);
        rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot be configured");
        rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &file->upsert_, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot be written");
        file->checkpointer_ = std::make_unique<BackgroundCheckpointer>(db, path);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        file->device_ = info.st_dev;
        file->inode_ = info.st_ino;
    }
    return file;
}

std::optional<PreferenceFile::Opened> PreferenceFile::open(const std::filesystem::path& path,
                                                           std::string* problem) {
    const std::string name = path.string();
    // Events (a file moved aside) are always logged; a failure goes to
    // `problem` when the caller keeps count of its own.
    auto failed = [&](const std::string& text) -> std::optional<Opened> {
        if (problem) {
            *problem = text;
        } else {
            Log::error("Preference store " + name + " " + text);
        }
        return std::nullopt;
    };
    if (path.empty()) return failed("cannot be opened: no file name");
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return failed("cannot be created: folder " + path.parent_path().string() + ": " + ec.message());
    keepOrphanLogAside(path);

    auto attempt = [&](const std::string& target, int flags, Failure& failure) -> std::optional<Opened> {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(target.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            failure.foreign = foreignCode(rc);
            failure.reason = "cannot be opened (" + describe(db, rc) + ")";
            sqlite3_close_v2(db);
            return std::nullopt;
        }
        // A write-protected file opens read-only even when asked for writing.
        const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0 || sqlite3_db_readonly(db, "main") == 1;
        Opened opened;
        opened.file = connect(db, path, readOnly, opened.values, failure);
        if (!opened.file) return std::nullopt;
        if (readOnly) opened.readOnlyReason = "the file is read-only";
        return opened;
    };
    const int readWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

    Failure failure;
    if (auto opened = attempt(name, readWrite, failure)) return opened;
    if (failure.foreign) {
        std::string why;
        const std::filesystem::path aside = moveAside(path, why);
        if (aside.empty()) return failed(failure.reason + "; " + why);
        Log::error("Preference store " + name + " " + failure.reason + "; moved aside to " + aside.string() +
                   ", starting fresh");
        Failure fresh;
        if (auto opened = attempt(name, readWrite, fresh)) return opened;
        return failed(fresh.reason);
    }
    // Not writable: play on with what it holds. A log-mode file in a folder
    // that takes no new files can still be read whole while no log exists.
    Failure reading;
    auto opened = attempt(name, SQLITE_OPEN_READONLY, reading);
    if (!opened && std::filesystem::exists(path, ec) && sizeOf(withSuffix(path, "-wal")) == 0) {
        opened = attempt(uriOf(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, reading);
    }
    if (!opened) return failed(failure.reason);
    opened->readOnlyReason = whyNotWritable(path, failure.reason);
    return opened;
}

int PreferenceFile::write(const std::vector<PrefChange>& changes) {
    if (!upsert_) return SQLITE_READONLY;
    // One change is a transaction by itself (autocommit); more are wrapped.
    const bool wrap = changes.size() > 1;
    int rc = wrap ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (std::size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
        const auto& [key, value] = changes[i];
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* n = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int64(upsert_, 2, *n);
        } else if (const auto* d = std::get_if<double>(&value)) {
            sqlite3_bind_double(upsert_, 2, *d);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            sqlite3_bind_text64(upsert_, 2, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        rc = sqlite3_step(upsert_);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (wrap) {
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

void PreferenceFile::checkpoint() {
    if (!upsert_) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::error("Preference store checkpoint failed: " + describe(db_, rc));
}

int PreferenceFile::backgroundCheckpoints() const { return checkpointer_ ? checkpointer_->completed() : 0; }

bool PreferenceFile::stillAtPath() const {
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

std::string PreferenceFile::reasonOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the file is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the file is locked by another program";
        case SQLITE_IOERR:
            return "the disk reported an error writing it";
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return "the file cannot be opened for writing";
        default:
            return sqlite3_errstr(rc);
    }
}

}  // namespace platform::prefs
