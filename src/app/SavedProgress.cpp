/*
 * Opens the saved progress for a run and closes it again. open resolves the folder, locks it,
 * opens the database and installs the store, in that order, so a folder that cannot be locked is
 * refused before its database is touched.
 */
#include "app/SavedProgress.h"

#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/Prefs.h"

using platform::prefs::DataDirectory;

SavedProgress::SavedProgress(std::filesystem::path folder,
                             std::unique_ptr<platform::prefs::DataFolderLock> lock)
    : folder_(std::move(folder)), lock_(std::move(lock)) {}

std::unique_ptr<SavedProgress> SavedProgress::open(const std::optional<std::filesystem::path>& dataDir,
                                                   std::string& error) {
    const std::filesystem::path folder = DataDirectory::resolve(dataDir);
    auto lock = platform::prefs::DataFolderLock::acquire(folder, error);
    if (!lock) return nullptr;
    std::string problem;
    auto store = platform::prefs::PreferenceStore::open(DataDirectory::databaseFile(folder), &problem);
    // The lock is still a local here, so returning destroys it along with the failed attempt.
    if (!store) {
        error = "the data folder " + folder.string() + " cannot be used: its saved progress " + problem;
        return nullptr;
    }
    platform::Prefs::install(std::move(store));
    return std::unique_ptr<SavedProgress>(new SavedProgress(folder, std::move(lock)));
}

SavedProgress::~SavedProgress() {
    // lock_ is a member and outlives this body, so the folder stays held until the store has been
    // reset.
    platform::Prefs::store().checkpoint(platform::Prefs::kQuitBudget);
    // Closing the store makes one last attempt for anything still unsaved
    // and logs what could not be saved, before the folder is let go.
    platform::Prefs::reset();
}
