#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/replay/Recording.h"

namespace platform::replay {

// The bytes of a recording file (little-endian throughout):
//
//   magic "VNTGREC\0", u32 format version
//   header   seed, nominal step, flags, settings, starting progress
//   frames   one record each; an idle frame that keeps the step and the
//            screen is one byte
//   ending   frame count and final progress
//   trailer  u64 length of everything before it, u32 CRC-32 of the same,
//            "END\0"
//
// A frame record is a byte of flags (step changed, screen changed, load
// samples, desktop events, script events; 0x80 marks the ending instead),
// then each part its flag announces. Events are a byte of type and flags
// (down, position, touch phase, whole-number coordinates) and their fields;
// button and axis names go in a table built as they first appear. Reals are
// stored bit for bit, so a replay sees exactly the recorded numbers.
//
// Encoding keeps the previous frame's step and screen, and the name table,
// across calls: one RecordingFormat per file.
class RecordingFormat {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kPreambleSize = 12;  // magic and version
    static constexpr std::size_t kTrailerSize = 16;

    using Bytes = std::vector<std::uint8_t>;

    void encodePreamble(Bytes& out) const;
    void encodeHeader(const RecordingHeader& header, Bytes& out);
    void encodeFrame(const FrameRecord& frame, Bytes& out);
    void encodeEnding(const RecordingEnding& ending, Bytes& out) const;
    // length: every byte before the trailer; crc: their CRC-32.
    static void encodeTrailer(std::uint64_t length, std::uint32_t crc, Bytes& out);

    // Checks a whole file's bytes and decodes them. On refusal returns
    // nothing and sets `why` to one line: not a recording, another version,
    // cut short, or damaged.
    [[nodiscard]] static std::optional<Recording> decode(std::span<const std::uint8_t> file,
                                                         std::string& why);

    // Running CRC-32 (IEEE): start from 0, feed the bytes in order.
    static std::uint32_t crc32(std::uint32_t crc, std::span<const std::uint8_t> bytes);

private:
    float lastStep_ = 0.0f;
    ScreenSize lastScreen_{0, 0, 0.0f};
    std::vector<std::string> names_;
};

}  // namespace platform::replay
