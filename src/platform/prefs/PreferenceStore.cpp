#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/Log.h"
#include "platform/prefs/BackgroundCheckpointer.h"

namespace platform::prefs {

// Why a file could not serve as the store. Unusable files (not a database,
// corrupt, foreign schema) are moved aside and replaced; an unavailable one
// (locked by another process, no permission, I/O error) is left alone, since
// it may well hold good progress.
struct PreferenceStore::OpenFailure {
    bool unusable = false;
    std::string reason;
};

namespace {

// STRICT with an ANY column keeps every value in the storage class it was
// written with (INTEGER, REAL or TEXT), which is the key's type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr int kBusyTimeoutMs = 1000;
// A log restarted after a checkpoint is cut back to this size.
constexpr int kJournalSizeLimit = 4 * 1024 * 1024;

bool unusableCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// For statements on the preference table, a plain SQL error means the file
// holds something else under that name.
bool foreignSchema(int rc) { return unusableCode(rc) || (rc & 0xff) == SQLITE_ERROR; }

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

// Renames the database and its log files to "<name>.corrupt-<stamp>" (plus a
// counter if that name is taken; rename would silently replace it). Nothing
// is deleted. Returns the new name of the database, or empty with `why` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& why) {
    const std::filesystem::path base = withSuffix(file, ".corrupt-" + timeStamp());
    std::filesystem::path target = base;
    for (int n = 2; anyExists(target); ++n) target = withSuffix(base, "-" + std::to_string(n));

    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        why = "cannot rename it to " + target.string() + ": " + ec.message();
        return {};
    }
    // A log left under the old name would be replayed into the fresh database.
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = withSuffix(file, companion);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, withSuffix(target, companion), ec);
        if (ec) {
            why = "cannot rename " + from.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace

PreferenceStore::PreferenceStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    // The checkpointer goes first: it unhooks itself from this connection.
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

std::unique_ptr<PreferenceStore> PreferenceStore::connect(sqlite3* db, const std::filesystem::path& file,
                                                          OpenFailure& failure) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, file));
    const bool onDisk = !file.empty();
    auto reject = [&](std::string reason, bool unusable) {
        failure.unusable = unusable;
        // Integrity reports span lines; the log gets one.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        failure.reason = std::move(reason);
        // Leave a rejected file exactly as found: closing must not fold its
        // log into it or delete the log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return nullptr;
    };
    auto fail = [&](int rc, const std::string& what, bool unusable) {
        return reject(what + " (" + describe(db, rc) + ")", unusable);
    };

    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::string text;
    int rc = SQLITE_OK;
    if (onDisk) {
        // A write-protected file opens read-only; every later write would fail.
        if (sqlite3_db_readonly(db, "main") == 1) return reject("is read-only", false);
        rc = queryText(db, "PRAGMA integrity_check", text);
        if (rc != SQLITE_OK) return fail(rc, "cannot be read", unusableCode(rc));
        if (text != "ok") return reject("failed its integrity check (" + text + ")", true);
    }
    // The table is checked before anything else is changed, so that a foreign
    // file is moved aside as it was found.
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot hold the preference table", foreignSchema(rc));

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "has a foreign preference table", foreignSchema(rc));
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto keySize = static_cast<std::size_t>(sqlite3_column_bytes(select, 0));
        Value value;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: value = static_cast<std::int64_t>(sqlite3_column_int64(select, 1)); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(select, 1); break;
            case SQLITE_TEXT:
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
                break;
            default: break;
        }
        if (key) store->cache_.insert_or_assign(std::string(key, keySize), std::move(value));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc, "cannot be read", unusableCode(rc));

    if (onDisk) {
        rc = queryText(db, "PRAGMA journal_mode=WAL", text);
        if (rc != SQLITE_OK) return fail(rc, "cannot switch to write-ahead logging", unusableCode(rc));
        if (text != "wal") return reject("refused write-ahead logging (journal mode " + text + ")", false);
        // In WAL mode a commit has handed its frames to the kernel (write(2))
        // before sqlite3_step returns; NORMAL only skips the fsync, so a killed
        // process loses nothing, and an OS crash or power cut can at worst roll
        // back the last commits, never corrupt the file.
        const std::string pragmas =
            "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit);
        rc = sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot be configured", unusableCode(rc));
    }
    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot be written", unusableCode(rc));

    if (onDisk) store->checkpointer_ = std::make_unique<BackgroundCheckpointer>(db, file);
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& dbFile) {
    const std::string name = dbFile.string();
    if (dbFile.empty()) {
        Log::error("Preference store cannot be opened: no file name");
        return nullptr;
    }
    std::error_code ec;
    if (dbFile.has_parent_path()) std::filesystem::create_directories(dbFile.parent_path(), ec);
    if (ec) {
        Log::error("Preference store " + name + " cannot be created: folder " + dbFile.parent_path().string() +
                   ": " + ec.message());
        return nullptr;
    }

    auto attempt = [&](OpenFailure& failure) -> std::unique_ptr<PreferenceStore> {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            failure.unusable = unusableCode(rc);
            failure.reason = "cannot be opened (" + describe(db, rc) + ")";
            sqlite3_close_v2(db);
            return nullptr;
        }
        return connect(db, dbFile, failure);
    };

    OpenFailure failure;
    if (auto store = attempt(failure)) return store;
    if (!failure.unusable) {
        Log::error("Preference store " + name + " " + failure.reason);
        return nullptr;
    }
    std::string why;
    const std::filesystem::path aside = moveAside(dbFile, why);
    if (aside.empty()) {
        Log::error("Preference store " + name + " " + failure.reason + "; " + why);
        return nullptr;
    }
    Log::error("Preference store " + name + " " + failure.reason + "; moved aside to " + aside.string() +
               ", starting fresh");
    OpenFailure fresh;
    if (auto store = attempt(fresh)) return store;
    Log::error("Preference store " + name + " " + fresh.reason);
    return nullptr;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenFailure failure;
    std::unique_ptr<PreferenceStore> store;
    if (rc == SQLITE_OK) {
        store = connect(db, {}, failure);
    } else {
        failure.reason = describe(db, rc);
        sqlite3_close_v2(db);
    }
    // Only allocation failure gets here; nothing sensible can run on.
    if (!store) {
        Log::error("Preference store in memory cannot be created: " + failure.reason);
        std::abort();
    }
    return store;
}

const PreferenceStore::Value* PreferenceStore::find(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

void PreferenceStore::store(std::string_view key, Value value) {
    // Autocommit: the statement is its own transaction, committed on return.
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(upsert_, 2, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(upsert_, 2, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text64(upsert_, 2, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    // The value is visible to reads either way: the game goes on, the log says
    // the value may not outlive the session.
    if (rc != SQLITE_DONE) {
        Log::error("Preference store could not save \"" + std::string(key) + "\": " + describe(db_, rc));
    }

    const auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    const Value* value = find(key);
    const auto* i = value ? std::get_if<std::int64_t>(value) : nullptr;
    // Only another tool could have stored an integer out of range.
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(*i);
}

void PreferenceStore::setInt(std::string_view key, int v) { store(key, static_cast<std::int64_t>(v)); }

float PreferenceStore::getFloat(std::string_view key, float def) const {
    const Value* value = find(key);
    const auto* d = value ? std::get_if<double>(value) : nullptr;
    return d ? static_cast<float>(*d) : def;
}

void PreferenceStore::setFloat(std::string_view key, float v) {
    if (std::isnan(v)) {
        Log::error("Preference store refused NaN for \"" + std::string(key) + "\"");
        return;
    }
    store(key, static_cast<double>(v));
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    const Value* value = find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(def);
}

void PreferenceStore::setString(std::string_view key, std::string_view v) { store(key, std::string(v)); }

bool PreferenceStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

PreferenceStore::Entries PreferenceStore::entries() const {
    Entries out;
    for (const auto& [key, value] : cache_) {
        std::visit(
            [&](const auto& v) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) out.emplace_back(key, v);
            },
            value);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void PreferenceStore::put(std::string_view key, const Stored& value) {
    std::visit([&](const auto& v) { store(key, v); }, value);
}

void PreferenceStore::checkpoint() {
    if (file_.empty()) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::error("Preference store checkpoint failed: " + describe(db_, rc));
    }
}

int PreferenceStore::backgroundCheckpoints() const { return checkpointer_ ? checkpointer_->completed() : 0; }

std::filesystem::path PreferenceStore::path() const { return file_; }

}  // namespace platform::prefs
