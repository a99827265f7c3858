/*
 * Loads a regular file whole into memory and leaves the checking of its contents to
 * RecordingFormat::decode.
 */
#include "platform/replay/RecordingReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/replay/RecordingFormat.h"

namespace platform::replay {

std::optional<Recording> RecordingReader::read(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = std::filesystem::exists(file, ec) ? "it is not a file" : "there is no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The limit is tested before size is used to allocate the buffer.
    if (ec || size > kMaxBytes) {
        why = ec ? "its size cannot be read" : "it is too large to be a recording";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that gets fewer bytes than asked fails, so a file that shrank after its size was
    // taken is refused here.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        why = std::string("it cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    return RecordingFormat::decode(bytes, why);
}

}  // namespace platform::replay
