#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/replay/RecordingFormat.h"

namespace platform::replay {

// Writes a recording file as the run goes: the header once the run's start
// is known, frames as they end (buffered, written in blocks), and at the end
// the closing record and the trailer. A run that stops before finish()
// leaves a file that reads as cut short.
class RecordingWriter {
public:
    // Creates (or empties) the file; nullptr and a one-line reason when it
    // cannot be made.
    [[nodiscard]] static std::unique_ptr<RecordingWriter> create(const std::filesystem::path& file,
                                                                 std::string& why);

    void header(const RecordingHeader& header);
    void frame(const FrameRecord& frame);
    // Closing record and trailer; false and a reason when the file could not
    // be written in full.
    bool finish(const RecordingEnding& ending, std::string& why);

private:
    RecordingWriter(std::filesystem::path path, std::ofstream out);
    void append(const RecordingFormat::Bytes& bytes);
    void flush();

    static constexpr std::size_t kBlock = std::size_t{64} * 1024;

    std::filesystem::path path_;
    std::ofstream out_;
    RecordingFormat format_;
    RecordingFormat::Bytes scratch_;
    RecordingFormat::Bytes pending_;
    std::uint64_t length_ = 0;  // bytes handed to the file so far
    std::uint32_t crc_ = 0;
};

}  // namespace platform::replay
