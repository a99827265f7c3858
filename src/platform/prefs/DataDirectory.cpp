/*
 * Works out the folder for saved data from an explicit choice, the environment or the user
 * database, taking the first usable one. Whichever wins goes through normalised(), so "/data/./x/"
 * and "/data/x" come out alike.
 */
#include "platform/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::prefs {
namespace {

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path homeFolder() {
    if (auto home = environmentPath("HOME")) return *home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry yields 0 with found left null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return found->pw_dir;
    }
    // No home at all: keep the data beside the working folder rather than fail.
    return std::filesystem::current_path();
}

// Works on the path's text after absolute(): links are not followed and the folder need not exist.
// "/a/b/../c/" becomes "/a/c", while the root "/" has no relative part and stays whole.
std::filesystem::path normalised(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(p, ec);
    std::filesystem::path out = (ec ? p : absolute).lexically_normal();
    // "/data/" and "/data" name the same folder.
    if (!out.has_filename() && out.has_relative_path()) out = out.parent_path();
    return out;
}

}  // namespace

std::filesystem::path DataDirectory::resolve(const std::optional<std::filesystem::path>& override) {
    if (override && !override->empty()) return normalised(*override);
    if (auto xdg = environmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return normalised(*xdg / "vantage");
    }
    return normalised(homeFolder() / ".local" / "share" / "vantage");
}

std::filesystem::path DataDirectory::databaseFile(const std::filesystem::path& dataDir) {
    return dataDir / kDatabaseFileName;
}

}  // namespace platform::prefs
