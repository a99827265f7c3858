#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::prefs {
class DataFolderLock;
}

// The saved progress of one run of the game: the data folder held for the
// life of the process (a second copy on it is refused), the preference store
// in it installed for the game, and the last save at quit.
class SavedProgress {
public:
    // Holds the folder and installs its store. Nothing, with `error` set to
    // one line, when the folder is held by another copy or cannot be used
    // (not creatable, no store can be read or made in it). A store that
    // cannot be written still opens: the game plays with what it holds.
    [[nodiscard]] static std::unique_ptr<SavedProgress> open(
        const std::optional<std::filesystem::path>& dataDir, std::string& error);
    // Saves what is queued (waiting at most Prefs::kQuitBudget), uninstalls
    // the store, then lets the folder go.
    ~SavedProgress();
    SavedProgress(const SavedProgress&) = delete;
    SavedProgress& operator=(const SavedProgress&) = delete;

    // The data folder held.
    const std::filesystem::path& folder() const { return folder_; }

private:
    SavedProgress(std::filesystem::path folder, std::unique_ptr<platform::prefs::DataFolderLock> lock);
    std::filesystem::path folder_;
    std::unique_ptr<platform::prefs::DataFolderLock> lock_;
};
