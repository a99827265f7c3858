/*
 * Turns a recording into bytes and back. The encode methods append to the caller's buffer and are
 * meant to be called in file order: preamble, header, frames, ending, trailer. decode checks the
 * start, the version, the trailer and the checksum before it parses, then runs a Reader over the
 * body with a Decoder that rebuilds the step, screen and name table the encoder carried from frame
 * to frame. Both sides must update those three at the same points, so a change of field order on
 * one side needs the same change on the other.
 */
#include "platform/replay/RecordingFormat.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

namespace platform::replay {
namespace {

using Event = input::InputSource::Event;
using Type = Event::Type;
using Bytes = RecordingFormat::Bytes;

constexpr std::array<std::uint8_t, 8> kMagic = {'V', 'N', 'T', 'G', 'R', 'E', 'C', 0};
constexpr std::array<std::uint8_t, 4> kEndMark = {'E', 'N', 'D', 0};

// Frame flags.
constexpr std::uint8_t kStep = 0x01, kScreen = 0x02, kLoads = 0x04, kDesktop = 0x08, kScript = 0x10,
                       kEnding = 0x80;
// Event head: type in the low three bits.
constexpr std::uint8_t kDown = 0x08, kPosition = 0x10, kPhaseShift = 5, kWhole = 0x80;

// ---- writing ---------------------------------------------------------------

void putByte(Bytes& out, std::uint8_t b) { out.push_back(b); }

// Seven bits go in each byte, lowest group first, and a set high bit says that more follow. 300
// becomes 0xAC 0x02; zero still takes one byte.
void putVarint(Bytes& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Interleaves the signs so that small negative numbers stay short as varints: 0, -1, 1, -2 become
// 0, 1, 2, 3. The left shift is done unsigned because the top bit may be lost; the right shift
// gives all ones for a negative v, which flips the bits.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// Undoes zigzag: 3 gives 1 ^ -1, which is -2.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Shifting out the low byte first gives the same file whatever the byte order of the host.
void putFixed(Bytes& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putFloat(Bytes& out, float f) { putFixed(out, std::bit_cast<std::uint32_t>(f), 4); }
void putDouble(Bytes& out, double d) { putFixed(out, std::bit_cast<std::uint64_t>(d), 8); }

void putString(Bytes& out, std::string_view s) {
    putVarint(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

// Whole numbers of pixels (the usual mouse and touch coordinates) go as
// small integers; anything else bit for bit.
// A -0.0 must come back as -0.0, so it is not taken as whole.
bool whole(float f) {
    // Below 2^24 a float holds every whole number exactly, so the trip through an integer loses
    // nothing. It also keeps the zigzag value within 25 bits, at most four varint bytes, no longer
    // than the float itself.
    return std::isfinite(f) && std::abs(f) < 16777216.0f && std::trunc(f) == f &&
           !(f == 0.0f && std::signbit(f));
}

bool wholeVector(glm::vec2 v) { return whole(v.x) && whole(v.y); }

void putVector(Bytes& out, glm::vec2 v, bool asWhole) {
    if (asWhole) {
        putVarint(out, zigzag(static_cast<std::int64_t>(v.x)));
        putVarint(out, zigzag(static_cast<std::int64_t>(v.y)));
    } else {
        putFloat(out, v.x);
        putFloat(out, v.y);
    }
}

void putEntries(Bytes& out, const prefs::PreferenceStore::Entries& entries) {
    putVarint(out, entries.size());
    for (const auto& [key, value] : entries) {
        putString(out, key);
        // The variant's index is the type tag in the file. readEntries takes 0 as an integer, 1 as
        // a double and 2 as a string, so reordering the alternatives would change the format.
        putByte(out, static_cast<std::uint8_t>(value.index()));
        if (const auto* i = std::get_if<std::int64_t>(&value)) putVarint(out, zigzag(*i));
        if (const auto* d = std::get_if<double>(&value)) putDouble(out, *d);
        if (const auto* s = std::get_if<std::string>(&value)) putString(out, *s);
    }
}

// ---- reading ---------------------------------------------------------------

// Reads with bounds checks; the first failure sticks and names its place.
class Reader {
public:
    // base is the offset of these bytes within the file, so that errors name a position in the
    // file and not in the span.
    explicit Reader(std::span<const std::uint8_t> bytes, std::size_t base) : bytes_(bytes), base_(base) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    // An empty error_ means success. Keeping the first message matters because reads after a
    // failure return zeros or empty values, which may set off further complaints.
    void fail(const std::string& what) {
        if (ok()) error_ = what + " at byte " + std::to_string(base_ + at_);
    }

    std::uint8_t byte() {
        if (!need(1)) return 0;
        return bytes_[at_++];
    }
    // Ten groups of seven bits are enough for 64 bits, so the loop stops after the byte at shift
    // 63. A tenth byte that still asks for more is an error.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!need(1)) return 0;
            const std::uint8_t b = bytes_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number too long");
        return 0;
    }
    std::uint64_t fixed(int n) {
        if (!need(static_cast<std::size_t>(n))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
        return v;
    }
    float real32() { return std::bit_cast<float>(static_cast<std::uint32_t>(fixed(4))); }
    double real64() { return std::bit_cast<double>(fixed(8)); }
    std::string string() {
        const std::uint64_t n = varint();
        // The length is checked against the bytes left before the string is built, so a damaged
        // length cannot cause a huge allocation. After a failed varint this also returns empty,
        // since need refuses once an error is set.
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return s;
    }
    // A count of items each at least minBytes long: more than the bytes left is damage.
    std::size_t count(std::size_t minBytes = 1) {
        const std::uint64_t n = varint();
        // Dividing the bytes left avoids the overflow that n * minBytes could have. With 10 bytes
        // left and items of at least 3, a count of 3 passes and 4 fails. Callers can then reserve
        // or loop on the result without trusting the file's number.
        if (n > (bytes_.size() - at_) / std::max<std::size_t>(minBytes, 1)) {
            fail("a count past the end of the file");
            return 0;
        }
        return static_cast<std::size_t>(n);
    }

private:
    bool need(std::uint64_t n) {
        if (!ok()) return false;
        // at_ stays within the size, so the subtraction cannot wrap, whereas at_ + n could for a
        // damaged n.
        if (n > bytes_.size() - at_) {
            fail("a record past the end of the file");
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    std::size_t at_ = 0;
    std::string error_;
};

prefs::PreferenceStore::Entries readEntries(Reader& in) {
    prefs::PreferenceStore::Entries out;
    // The smallest entry is three bytes: the length of an empty key, the type tag and a one-byte
    // value.
    const std::size_t n = in.count(3);
    for (std::size_t i = 0; i < n && in.ok(); ++i) {
        std::string key = in.string();
        switch (in.byte()) {
            case 0:
                out.emplace_back(std::move(key), unzigzag(in.varint()));
                break;
            case 1:
                out.emplace_back(std::move(key), in.real64());
                break;
            case 2:
                out.emplace_back(std::move(key), in.string());
                break;
            default:
                in.fail("a saved value of no known type");
        }
    }
    return out;
}

glm::vec2 readVector(Reader& in, bool asWhole) {
    if (asWhole) {
        const auto x = static_cast<float>(unzigzag(in.varint()));
        return {x, static_cast<float>(unzigzag(in.varint()))};
    }
    const float x = in.real32();
    return {x, in.real32()};
}

// The reading side's copy of the state that RecordingFormat keeps while encoding. One Decoder must
// see all frames of a file in order, because a frame record holds just what differs from the frame
// before.
struct Decoder {
    std::vector<std::string> names;
    float lastStep = 0.0f;
    ScreenSize lastScreen;

    std::string name(Reader& in) {
        const std::uint64_t index = in.varint();
        // An index equal to the table's size announces a new name whose text follows. The first
        // name arrives as 0 and its text, the next new one as 1 and its text, and a repeat of the
        // first as 0 alone.
        if (index == names.size()) {
            names.push_back(in.string());
        } else if (index > names.size()) {
            in.fail("a name that was never given");
            return {};
        }
        return names[static_cast<std::size_t>(index)];
    }

    void events(Reader& in, std::vector<Event>& out) {
        // An event takes at least two bytes, its head and one byte of fields, as for a key with a
        // small code.
        const std::size_t n = in.count(2);
        out.reserve(n);
        for (std::size_t i = 0; i < n && in.ok(); ++i) {
            // The type sits in bits 0 to 2, down in bit 3, position in bit 4, the touch phase in
            // bits 5 and 6 and the whole-number mark in bit 7.
            const std::uint8_t head = in.byte();
            Event e;
            const int type = head & 0x07;
            // Three bits can hold values beyond the last enumerator, so the range is checked
            // before the cast and the switch.
            if (type > static_cast<int>(Type::Axis)) {
                in.fail("an input event of no known type");
                return;
            }
            e.type = static_cast<Type>(type);
            e.down = head & kDown;
            e.hasPosition = head & kPosition;
            e.phase = static_cast<input::TouchPhase>((head >> kPhaseShift) & 0x03);
            const bool asWhole = head & kWhole;
            switch (e.type) {
                case Type::Key:
                case Type::MouseButton:
                case Type::Touch:
                    e.code = static_cast<int>(unzigzag(in.varint()));
                    break;
                case Type::MouseMotion:
                    e.delta = readVector(in, asWhole);
                    break;
                case Type::Wheel:
                    e.value = in.real32();
                    break;
                case Type::Button:
                    e.name = name(in);
                    break;
                case Type::Axis:
                    e.name = name(in);
                    e.value = in.real32();
                    break;
            }
            if (e.hasPosition) e.position = readVector(in, asWhole);
            out.push_back(std::move(e));
        }
    }

    // False at the ending's mark.
    bool frame(Reader& in, FrameRecord& f) {
        // A failed read gives 0, which looks like an idle frame and returns true; decode looks at
        // in.ok() before it keeps the frame.
        const std::uint8_t flags = in.byte();
        if (flags & kEnding) return false;
        if (flags & kStep) lastStep = in.real32();
        if (flags & kScreen) {
            lastScreen.width = static_cast<int>(in.varint());
            lastScreen.height = static_cast<int>(in.varint());
            lastScreen.dpiScale = in.real32();
        }
        // Without its flag a part keeps the value of an earlier frame, so each decoded FrameRecord
        // is complete by itself.
        f.step = lastStep;
        f.screen = lastScreen;
        if (flags & kLoads) {
            // A load sample takes at least six bytes: one for the serial, four for the progress
            // and one for prepared.
            const std::size_t n = in.count(6);
            for (std::size_t i = 0; i < n && in.ok(); ++i) {
                const std::uint64_t serial = in.varint();
                SceneManager::LoadSample s;
                s.progress = in.real32();
                s.prepared = in.byte() != 0;
                f.loads.emplace_back(serial, s);
            }
        }
        if (flags & kDesktop) events(in, f.desktop);
        if (flags & kScript) events(in, f.scripted);
        return true;
    }
};

// Reads straight from the file's bytes, without the bounds checks of Reader. The caller must
// already know that at + n lies within b.
std::uint64_t readFixed(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<std::uint64_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

}  // namespace

std::uint32_t RecordingFormat::crc32(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and on exit makes the function resumable: feeding a and then b, with the
    // first result passed in as crc, equals one call over both.
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void RecordingFormat::encodePreamble(Bytes& out) const {
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    putFixed(out, kVersion, 4);
}

void RecordingFormat::encodeHeader(const RecordingHeader& header, Bytes& out) {
    putVarint(out, header.seed);
    putFloat(out, header.frameStep);
    putByte(out, header.headless ? 1 : 0);
    putVarint(out, header.settings.size());
    for (const auto& [key, value] : header.settings) {
        putString(out, key);
        putString(out, value);
    }
    putEntries(out, header.progress);
    // A first frame that runs at the nominal step then needs no step field. decode seeds its
    // Decoder from the same header value.
    lastStep_ = header.frameStep;
}

void RecordingFormat::encodeFrame(const FrameRecord& frame, Bytes& out) {
    std::uint8_t flags = 0;
    // Compares bits, not values: 0.0 and -0.0 count as a change, and a NaN step that repeats does
    // not.
    if (std::bit_cast<std::uint32_t>(frame.step) != std::bit_cast<std::uint32_t>(lastStep_)) flags |= kStep;
    if (!(frame.screen == lastScreen_)) flags |= kScreen;
    if (!frame.loads.empty()) flags |= kLoads;
    if (!frame.desktop.empty()) flags |= kDesktop;
    if (!frame.scripted.empty()) flags |= kScript;
    putByte(out, flags);
    if (flags & kStep) putFloat(out, frame.step);
    if (flags & kScreen) {
        // A negative size is written as 0, since the cast to unsigned would turn it into an
        // enormous number.
        putVarint(out, static_cast<std::uint64_t>(std::max(frame.screen.width, 0)));
        putVarint(out, static_cast<std::uint64_t>(std::max(frame.screen.height, 0)));
        putFloat(out, frame.screen.dpiScale);
    }
    lastStep_ = frame.step;
    lastScreen_ = frame.screen;
    if (flags & kLoads) {
        putVarint(out, frame.loads.size());
        for (const auto& [serial, sample] : frame.loads) {
            putVarint(out, serial);
            putFloat(out, sample.progress);
            putByte(out, sample.prepared ? 1 : 0);
        }
    }
    const auto putEvents = [&](const std::vector<Event>& events) {
        putVarint(out, events.size());
        for (const Event& e : events) {
            // One bit covers both vectors of an event, so both must be whole. A motion with delta
            // (1, 2) and position (0.5, 3) stores all four numbers as floats.
            const bool asWhole = (e.type == Type::MouseMotion ? wholeVector(e.delta) : true) &&
                                 (!e.hasPosition || wholeVector(e.position));
            std::uint8_t head = static_cast<std::uint8_t>(e.type);
            if (e.down) head |= kDown;
            if (e.hasPosition) head |= kPosition;
            head |= static_cast<std::uint8_t>((static_cast<int>(e.phase) & 0x03) << kPhaseShift);
            if (asWhole) head |= kWhole;
            putByte(out, head);
            switch (e.type) {
                case Type::Key:
                case Type::MouseButton:
                case Type::Touch:
                    putVarint(out, zigzag(e.code));
                    break;
                case Type::MouseMotion:
                    putVector(out, e.delta, asWhole);
                    break;
                case Type::Wheel:
                    putFloat(out, e.value);
                    break;
                case Type::Button:
                case Type::Axis: {
                    std::size_t index = 0;
                    while (index < names_.size() && names_[index] != e.name) ++index;
                    // The index goes out before the name is added, so for a new name it equals the
                    // size of the reader's table at that moment, which is how Decoder::name knows
                    // that text follows.
                    putVarint(out, index);
                    if (index == names_.size()) {
                        names_.push_back(e.name);
                        putString(out, e.name);
                    }
                    if (e.type == Type::Axis) putFloat(out, e.value);
                    break;
                }
            }
            if (e.hasPosition) putVector(out, e.position, asWhole);
        }
    };
    // Both lists share one name table, so the reader must take them in this same order.
    if (flags & kDesktop) putEvents(frame.desktop);
    if (flags & kScript) putEvents(frame.scripted);
}

void RecordingFormat::encodeEnding(const RecordingEnding& ending, Bytes& out) const {
    // This byte stands where a frame's flags would, and its high bit ends the frame loop in
    // decode.
    putByte(out, kEnding);
    putVarint(out, ending.frames);
    putEntries(out, ending.progress);
}

// Eight, four and four bytes make up kTrailerSize. The trailer itself is not covered by the
// checksum.
void RecordingFormat::encodeTrailer(std::uint64_t length, std::uint32_t crc, Bytes& out) {
    putFixed(out, length, 8);
    putFixed(out, crc, 4);
    out.insert(out.end(), kEndMark.begin(), kEndMark.end());
}

std::optional<Recording> RecordingFormat::decode(std::span<const std::uint8_t> file, std::string& why) {
    // Only as many bytes as the file has are compared, so a file holding just the first three
    // bytes of the magic is reported as cut short and not as something else.
    const std::size_t magicSeen = std::min(file.size(), kMagic.size());
    if (file.empty() || std::memcmp(file.data(), kMagic.data(), magicSeen) != 0) {
        why = "it is not a Vantage recording";
        return std::nullopt;
    }
    if (file.size() < kPreambleSize) {
        why = "it is cut short (it ends inside its first bytes)";
        return std::nullopt;
    }
    const auto version = static_cast<std::uint32_t>(readFixed(file, kMagic.size(), 4));
    // The version is settled before anything after it is interpreted, so a recording of another
    // version gets that message and not one about damage.
    if (version != kVersion) {
        why = "it is a recording of format version " + std::to_string(version) +
              "; this game plays version " + std::to_string(kVersion);
        return std::nullopt;
    }
    const std::size_t size = file.size();
    // The size test comes first so that the subtractions after it cannot wrap. The stored length
    // must equal the file's size less the trailer: a file of 100 bytes has to say 84.
    if (size < kPreambleSize + kTrailerSize ||
        std::memcmp(file.data() + size - kEndMark.size(), kEndMark.data(), kEndMark.size()) != 0 ||
        readFixed(file, size - kTrailerSize, 8) != size - kTrailerSize) {
        why = "it is cut short (its closing record is missing)";
        return std::nullopt;
    }
    const std::span<const std::uint8_t> body = file.first(size - kTrailerSize);
    // The checksum follows the eight bytes of the length. It covers the preamble too, so it is
    // taken over body before the preamble is skipped.
    if (crc32(0, body) != static_cast<std::uint32_t>(readFixed(file, size - kTrailerSize + 8, 4))) {
        why = "it is damaged (its checksum does not match its contents)";
        return std::nullopt;
    }

    Reader in(body.subspan(kPreambleSize), kPreambleSize);
    Decoder decoder;
    Recording r;
    r.header.seed = in.varint();
    r.header.frameStep = in.real32();
    r.header.headless = (in.byte() & 1) != 0;
    const std::size_t settings = in.count(2);
    for (std::size_t i = 0; i < settings && in.ok(); ++i) {
        // The key is read in a statement of its own because the order in which call arguments are
        // evaluated is not fixed.
        std::string key = in.string();
        r.header.settings.emplace_back(std::move(key), in.string());
    }
    r.header.progress = readEntries(in);
    decoder.lastStep = r.header.frameStep;
    // Ends at the ending's mark or at the first error. A frame that failed halfway is dropped, and
    // the error is reported below.
    while (in.ok()) {
        FrameRecord f;
        if (!decoder.frame(in, f)) break;
        if (in.ok()) r.frames.push_back(std::move(f));
    }
    // After an error these reads return zeros and empty lists and leave the first message in
    // place, so one check at the end is enough.
    r.ending.frames = in.varint();
    r.ending.progress = readEntries(in);
    if (in.ok() && !in.atEnd()) in.fail("bytes after the closing record");
    if (in.ok() && r.ending.frames != r.frames.size())
        in.fail("a frame count that does not match its frames");
    if (!in.ok()) {
        why = "it is damaged (" + in.error() + ")";
        return std::nullopt;
    }
    return r;
}

}  // namespace platform::replay
