#pragma once

#include <filesystem>
#include <optional>

namespace platform::prefs {

// Where the game keeps its saved data.
class DataDirectory {
public:
    static constexpr const char* kDatabaseFileName = "prefs.sqlite3";

    // `--data-dir` when given, else $XDG_DATA_HOME/vantage (an absolute
    // $XDG_DATA_HOME only, as the XDG rules ask), else
    // $HOME/.local/share/vantage, with the home folder taken from the user
    // database when $HOME is unset. The result is absolute and normalised;
    // nothing is created.
    static std::filesystem::path resolve(const std::optional<std::filesystem::path>& override);
    // The preference database inside a data folder.
    static std::filesystem::path databaseFile(const std::filesystem::path& dataDir);
};

}  // namespace platform::prefs
