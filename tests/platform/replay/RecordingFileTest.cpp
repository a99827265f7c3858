// The recording file: everything a frame holds comes back bit for bit, and
// a file that is not a whole recording of this version is refused with one
// line saying why.
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingWriter.h"
#include "support/TempDir.h"

using platform::input::InputSource;
using platform::input::TouchPhase;
using platform::replay::FrameRecord;
using platform::replay::Recording;
using platform::replay::RecordingReader;
using platform::replay::RecordingWriter;
using Event = InputSource::Event;
using Type = Event::Type;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Sets only what every kind of event has. The other fields keep the defaults of Event, and the
// caller fills in those its kind needs.
Event event(Type type, int code = 0, const char* name = "") {
    Event e;
    e.type = type;
    e.code = code;
    e.name = name;
    return e;
}

// Works on a copy and sets the flag together with the position, since expectSame compares
// positions only where the flag is set.
Event at(Event e, glm::vec2 position) {
    e.position = position;
    e.hasPosition = true;
    return e;
}

// Every kind of event and value a frame can hold: fractional and whole
// coordinates, -0.0, a huge finger id, names used twice.
Recording sample() {
    Recording r;
    // All 64 bits matter here: the top bit is set and the digits differ, so a seed cut to 32 bits
    // or with its bytes swapped would not compare equal.
    r.header.seed = 0xfedcba9876543210ull;
    r.header.frameStep = 1.0f / 60.0f;
    r.header.headless = false;
    r.header.settings = {{"level", "7"}, {"autoplay", ""}};
    // One entry for each kind of value: a negative whole number, text with a character beyond
    // ASCII, and a fraction.
    r.header.progress = {
        {"Coins", std::int64_t{-250}}, {"name", std::string("Hunter \xc3\xa9")}, {"totalScore", 1.25}};

    FrameRecord first;
    first.step = 1.0f / 60.0f;
    first.screen = {1280, 720, 1.0f};
    Event down = event(Type::Key, 5);
    down.down = true;
    first.desktop = {down, at(event(Type::MouseButton, 1), {640.0f, 360.0f})};
    // -0.0 equals 0.0 under ==, so a lost sign is noticed only because the comparison goes by
    // bits.
    Event motion = at(event(Type::MouseMotion), {-0.0f, 719.5f});
    motion.delta = {-3.0f, 2.25f};
    first.desktop.push_back(motion);
    Event wheel = event(Type::Wheel);
    wheel.value = -1.0f;
    first.desktop.push_back(wheel);
    Event axis = event(Type::Axis, 0, "Mouse X");
    axis.value = 0.123456789f;
    Event fire = event(Type::Button, 0, "Fire1");
    fire.down = true;
    Event finger = at(event(Type::Touch, 100), {12.0f, 34.0f});
    finger.phase = TouchPhase::Began;
    first.scripted = {axis, fire, finger};

    FrameRecord second;  // same step and screen: nothing of either is written
    second.step = first.step;
    second.screen = first.screen;
    Event again = event(Type::Axis, 0, "Mouse X");
    // The smallest positive float, which would turn into 0 if the value were rounded or flushed on
    // its way through the file.
    again.value = std::numeric_limits<float>::denorm_min();
    Event lifted = event(Type::Touch, -2147483647);  // fingers of the window system can be any number
    lifted.phase = TouchPhase::Ended;
    second.scripted = {again, lifted};
    second.loads = {{0, {0.45f, false}}, {3, {0.9f, true}}};

    FrameRecord third;  // a slow frame on a resized window
    third.step = 0.0731f;
    third.screen = {390, 844, 3.0f};
    Event up = event(Type::Button, 0, "Fire1");
    third.scripted = {up};

    r.frames = {first, second, third};
    // The count is set by hand and has to match the number of frames. Tests that add frames must
    // raise it too.
    r.ending.frames = 3;
    r.ending.progress = {{"Coins", std::int64_t{150}}, {"Unlocked", std::int64_t{8}}};
    return r;
}

// Writes a whole recording in the order the writer is used: header, frames, then the ending. The
// function returns void because the ASSERT macros need that, and a failed one leaves only this
// function, so the calling test goes on.
void write(const Recording& r, const std::filesystem::path& file) {
    std::string why;
    auto writer = RecordingWriter::create(file, why);
    ASSERT_TRUE(writer) << why;
    writer->header(r.header);
    for (const FrameRecord& f : r.frames) writer->frame(f);
    ASSERT_TRUE(writer->finish(r.ending, why)) << why;
}

// The stream buffer iterators read raw bytes, so values that look like white space are kept. A
// file that cannot be opened gives an empty result.
Bytes bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file, so a shortened byte list leaves no old tail behind. The temporary
// stream closes at the end of the statement, and a read that follows sees all the bytes.
void put(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Comparing bit patterns tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == on
// floats does.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Compares two event lists field by field, with floats by their bits. The size check comes first
// and returns on a mismatch, so got[i] stays in range. A position counts only where the wanted
// event has one, because without the flag its value means nothing.
void expectSame(const std::vector<Event>& got, const std::vector<Event>& want, const char* where) {
    ASSERT_EQ(got.size(), want.size()) << where;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Event& g = got[i];
        const Event& w = want[i];
        SCOPED_TRACE(std::string(where) + " event " + std::to_string(i));
        EXPECT_EQ(g.type, w.type);
        EXPECT_EQ(g.code, w.code);
        EXPECT_EQ(g.name, w.name);
        EXPECT_EQ(g.down, w.down);
        EXPECT_EQ(g.hasPosition, w.hasPosition);
        EXPECT_EQ(g.phase, w.phase);
        EXPECT_EQ(bits(g.value), bits(w.value));
        EXPECT_EQ(bits(g.delta.x), bits(w.delta.x));
        EXPECT_EQ(bits(g.delta.y), bits(w.delta.y));
        if (w.hasPosition) {
            EXPECT_EQ(bits(g.position.x), bits(w.position.x));
            EXPECT_EQ(bits(g.position.y), bits(w.position.y));
        }
    }
}

TEST(RecordingFile, EveryFieldComesBackBitForBit) {
    TempDir dir;
    const Recording want = sample();
    write(want, dir.path() / "run.vrec");
    std::string why;
    const auto got = RecordingReader::read(dir.path() / "run.vrec", why);
    ASSERT_TRUE(got) << why;
    EXPECT_EQ(got->header.seed, want.header.seed);
    EXPECT_EQ(bits(got->header.frameStep), bits(want.header.frameStep));
    EXPECT_EQ(got->header.headless, want.header.headless);
    EXPECT_EQ(got->header.settings, want.header.settings);
    EXPECT_EQ(got->header.setting("level"), "7");
    EXPECT_EQ(got->header.progress, want.header.progress);
    // Stops the test when the counts differ, as the loop below indexes both lists by the wanted
    // size.
    ASSERT_EQ(got->frames.size(), want.frames.size());
    for (std::size_t i = 0; i < want.frames.size(); ++i) {
        const FrameRecord& g = got->frames[i];
        const FrameRecord& w = want.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(bits(g.step), bits(w.step));
        EXPECT_EQ(g.screen, w.screen);
        EXPECT_EQ(g.loads, w.loads);
        expectSame(g.desktop, w.desktop, "desktop");
        expectSame(g.scripted, w.scripted, "script");
    }
    EXPECT_EQ(got->ending.frames, 3u);
    EXPECT_EQ(got->ending.progress, want.ending.progress);
}

TEST(RecordingFile, AFrameThatKeepsStepAndScreenAndHasNoInputIsOneByte) {
    TempDir dir;
    Recording r = sample();
    write(r, dir.path() / "a.vrec");
    // Repeats the step and screen of the last frame, the only one it follows directly, so neither
    // has changed and there are no events or loads to store.
    const FrameRecord idle{r.frames.back().step, r.frames.back().screen, {}, {}, {}};
    r.frames.insert(r.frames.end(), 200, idle);
    // The count goes from 3 to 203, which makes its stored form one byte longer. Together with 200
    // idle frames that gives the 201 bytes expected below.
    r.ending.frames = r.frames.size();
    write(r, dir.path() / "b.vrec");
    EXPECT_EQ(bytesOf(dir.path() / "b.vrec").size() - bytesOf(dir.path() / "a.vrec").size(), 201u)
        << "200 one-byte frames, and the frame count takes a second byte";
}

// One way of spoiling a good recording. The function changes the file's bytes in place, and why is
// the exact text the reader must then give.
struct Refusal {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* why;
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RecordingRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RecordingRefusal, IsOneLineAndNothingIsRead) {
    TempDir dir;
    const auto file = dir.path() / "run.vrec";
    // Starts from a valid recording, so what spoil does to it is the only reason for a refusal.
    write(sample(), file);
    Bytes bytes = bytesOf(file);
    GetParam().spoil(bytes);
    put(file, bytes);
    std::string why;
    EXPECT_FALSE(RecordingReader::read(file, why));
    EXPECT_EQ(why, GetParam().why);
}

// The exact texts also fix which fault is reported when a file has several. A half file is called
// cut short and not damaged, so the closing record is looked for before a checksum is compared.
// The two cases that flip a bit keep the length, so the end is still found and the mismatch is
// what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordingRefusal,
    ::testing::Values(Refusal{"AnotherVersion", [](Bytes& b) { b[8] = 2; },
                              "it is a recording of format version 2; this game plays version 1"},
                      Refusal{"OneByteChanged", [](Bytes& b) { b[b.size() / 2] ^= 0x20; },
                              "it is damaged (its checksum does not match its contents)"},
                      Refusal{"ChecksumChanged", [](Bytes& b) { b[b.size() - 6] ^= 0x01; },
                              "it is damaged (its checksum does not match its contents)"},
                      Refusal{"CutInTheMiddle", [](Bytes& b) { b.resize(b.size() / 2); },
                              "it is cut short (its closing record is missing)"},
                      Refusal{"LastByteMissing", [](Bytes& b) { b.pop_back(); },
                              "it is cut short (its closing record is missing)"},
                      Refusal{"CutInItsFirstBytes", [](Bytes& b) { b.resize(10); },
                              "it is cut short (it ends inside its first bytes)"},
                      Refusal{"AnotherKindOfFile",
                              [](Bytes& b) {
                                  // Fourteen bytes, more than the ten of the case above, which is
                                  // still taken for a cut recording. It is therefore the opening
                                  // bytes that tell another kind of file, not its length.
                                  b.assign({'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                              },
                              "it is not a Vantage recording"},
                      Refusal{"Empty", [](Bytes& b) { b.clear(); }, "it is not a Vantage recording"}),
    [](const auto& item) { return std::string(item.param.name); });

TEST(RecordingFile, AMissingFileOrAFolderIsNamedAsSuch) {
    TempDir dir;
    std::string why;
    // The same string serves both calls, so each refusal has to replace the text of the one
    // before.
    EXPECT_FALSE(RecordingReader::read(dir.path() / "none.vrec", why));
    EXPECT_EQ(why, "there is no such file");
    EXPECT_FALSE(RecordingReader::read(dir.path(), why));
    EXPECT_EQ(why, "it is not a file");
}

TEST(RecordingFile, AFileThatCannotBeMadeIsRefusedAtOnce) {
    TempDir dir;
    std::string why;
    // The writer does not make missing parent folders. It fails on creation, before a run has been
    // played that could not be saved.
    EXPECT_FALSE(RecordingWriter::create(dir.path() / "no" / "such" / "folder.vrec", why));
    // Only the beginning of the message is checked, since the path after it lies in a temporary
    // folder.
    EXPECT_NE(why.find("cannot write the recording to "), std::string::npos) << why;
}

}  // namespace
