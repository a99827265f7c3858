#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform::prefs {

// Holds a data folder for one running copy of the game: two copies on one
// folder would each keep their own sums and overwrite the other's. The lock
// is the system's (flock on the folder itself, so a read-only folder can be
// held too); it goes with the process, however the process ends, and is not
// passed on to programs the game starts.
class DataFolderLock {
public:
    // Creates the folder when missing and takes the lock. Nothing, with
    // `error` set to one line, when the folder cannot be made or opened or
    // another process holds it.
    [[nodiscard]] static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder,
                                                                 std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform::prefs
