#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/replay/Recording.h"

namespace platform::replay {

// Reads and checks a whole recording file (see RecordingFormat). A file that
// cannot be read, is not a recording, is of another format version, is cut
// short or is damaged gives nothing and one line saying which.
class RecordingReader {
public:
    static std::optional<Recording> read(const std::filesystem::path& file, std::string& why);

    // Far beyond any hunt (an hour of busy play is a few megabytes).
    static constexpr std::uintmax_t kMaxBytes = 256u * 1024u * 1024u;
};

}  // namespace platform::replay
