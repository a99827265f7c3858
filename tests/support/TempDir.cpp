/*
 * Makes a uniquely named folder and deletes it with the object.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <random>
#include <string>
#include <system_error>

TempDir::TempDir(std::string_view prefix) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() /
            (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // True only when this call made the folder; a name already taken gives false, and the next
        // attempt draws another number.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    path_ = std::filesystem::temp_directory_path();  // unreachable in practice
}

TempDir::~TempDir() {
    // After 100 failed attempts path_ is the shared temporary folder, which must not be deleted.
    if (path_ == std::filesystem::temp_directory_path()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
