/*
 * Ties an exclusive lock on a folder to the lifetime of an object: acquire() makes and opens the
 * folder, locks the descriptor and hands it to the object, whose destructor closes it and so lets
 * the lock go.
 */
#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"

namespace platform::prefs {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder,
                                                        std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "the data folder " + folder.string() + " cannot be created: " + ec.message();
        return nullptr;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "the data folder " + folder.string() + " cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close() and the string building may change errno.
        const int why = errno;
        if (why == EWOULDBLOCK) {
            ::close(fd);
            error = "the data folder " + folder.string() + " is in use by another copy of the game";
            return nullptr;
        }
        // A file system without locks: play on unguarded rather than not at all.
        Log::error("Data folder " + folder.string() + " cannot be locked (" + std::strerror(why) +
                   "); a second copy of the game would not be noticed");
    }
    // A non-null result can also mean a folder that opened but could not be locked. The
    // constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace platform::prefs
