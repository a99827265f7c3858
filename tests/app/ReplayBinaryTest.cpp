// Recording a hunt with the real executable and playing it back.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunVantage.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingWriter.h"
#include "support/TempDir.h"

using platform::replay::Recording;
using platform::replay::RecordingReader;
using Bytes = std::vector<char>;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed read
// therefore gives an empty optional, which callers must check before they use it.
std::optional<Recording> readRecording(const std::filesystem::path& file) {
    std::string why;
    auto recording = RecordingReader::read(file, why);
    EXPECT_TRUE(recording) << why;
    return recording;
}

// Writes header, frames and ending through the real writer, so a recording changed in memory
// becomes a well-formed file again and is not refused as damaged. A failed ASSERT leaves only this
// function; the caller carries on.
void writeRecording(const Recording& r, const std::filesystem::path& file) {
    std::string why;
    auto writer = platform::replay::RecordingWriter::create(file, why);
    ASSERT_TRUE(writer) << why;
    writer->header(r.header);
    for (const auto& frame : r.frames) writer->frame(frame);
    ASSERT_TRUE(writer->finish(r.ending, why)) << why;
}

// Twenty frames of the launch scene, recorded; empty when the run failed.
std::filesystem::path recordLaunchScene(const TempDir& dir) {
    const auto file = dir.path() / "run.vrec";
    const VantageRun r = runVantage("--headless --frames 20 --data-dir " + (dir.path() / "data").string() +
                                    " --record " + file.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.exitCode == 0 ? file : std::filesystem::path();
}

TEST(ReplayBinary, ARecordedAutoplayHuntReplaysToTheSameLineAndProgress) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const auto file = dir.path() / "hunt.vrec";
    const VantageRun played = runVantage("--headless --autoplay --level 0 --seed 7 --data-dir " +
                                         data.string() + " --record " + file.string());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string summary = played.line("autoplay: ");
    // Makes sure the hunt really succeeded, so that the later comparison of summaries is about a
    // complete run.
    ASSERT_NE(summary.find("autoplay: level 0 success kills 2 "), std::string::npos) << played.output;

    // The recording holds the progress the run started from (none) and the
    // progress it left, which is what the data folder holds.
    const auto recording = readRecording(file);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->header.seed, 7u);
    EXPECT_TRUE(recording->header.progress.empty());
    const auto saved = platform::prefs::PreferenceStore::open(data / "prefs.sqlite3");
    ASSERT_TRUE(saved);
    // Taken before the replay, to show at the end that the replay left this folder's progress
    // alone.
    const auto progress = saved->entries();
    EXPECT_EQ(recording->ending.progress, progress);
    // Without this, two empty lists would pass the comparison above.
    EXPECT_FALSE(progress.empty());

    // The replay prints the same line, checks that it ended with the same
    // progress, and writes nothing to any data folder.
    const auto home = dir.path() / "home";
    // --replay accepts no --data-dir, so HOME and XDG_DATA_HOME point at a folder that does not
    // exist yet. If the replay saved anything in a default place below them, the folder would
    // appear and the check further down would fail.
    const VantageRun replayed =
        runVantage("--headless --replay " + file.string(),
                   "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "xdg").string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.line("autoplay: "), summary);
    EXPECT_NE(replayed.output.find("ended with the progress the recorded run left"), std::string::npos)
        << replayed.output;
    EXPECT_FALSE(std::filesystem::exists(home));
    EXPECT_EQ(platform::prefs::PreferenceStore::open(data / "prefs.sqlite3")->entries(), progress);
}

TEST(ReplayBinary, AReplayThatEndsOtherwiseThanItsRecordingSaysSoAndFails) {
    TempDir dir;
    const auto file = recordLaunchScene(dir);
    ASSERT_FALSE(file.empty());
    auto recording = readRecording(file);
    ASSERT_TRUE(recording);
    // Adds an entry that the replayed launch scene never saves, so the replay itself runs properly
    // and only the closing comparison of progress fails.
    recording->ending.progress.emplace_back("zz", std::int64_t{5});
    writeRecording(*recording, file);
    const VantageRun replayed = runVantage("--headless --replay " + file.string());
    // Exit code 1 means that the replay ran but ended differently; a file that cannot be replayed
    // at all gives 2, as the tests below expect.
    EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
    EXPECT_NE(
        replayed.output.find("vantage: the replay went another way than the recorded run: \"zz\" was 5 after "
                             "the recorded run but is not saved after the replay\n"),
        std::string::npos)
        << replayed.output;
}

// One way to ruin a good recording: spoil edits its bytes in place, and why is the reason the
// executable must then print.
struct BadFile {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class BadRecording : public ::testing::TestWithParam<BadFile> {};

// Each case records a good file of its own first, so the edit made by spoil is the only thing
// wrong with it.
TEST_P(BadRecording, IsRefusedWithOneLineAndExitTwo) {
    TempDir dir;
    const auto file = recordLaunchScene(dir);
    ASSERT_FALSE(file.empty());
    std::ifstream in(file, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    GetParam().spoil(bytes);
    // The temporary stream is destroyed at the end of this statement, which writes out its buffer
    // and closes the file before the executable opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    const VantageRun r = runVantage("--headless --replay " + file.string());
    EXPECT_EQ(r.exitCode, 2);
    // Compares the whole output, so any further line would fail the test too.
    EXPECT_EQ(r.output, "vantage: cannot replay " + file.string() + ": " + GetParam().why + "\n");
}

// The three edits must be told apart. Setting byte 8 to 9 is reported as version 9, flipping one
// bit in the middle keeps the length and breaks the checksum, and dropping the last 5 bytes loses
// the closing record.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRecording,
    ::testing::Values(BadFile{"OfAnotherVersion", [](Bytes& b) { b[8] = 9; },
                              "it is a recording of format version 9; this game plays version 1"},
                      BadFile{"Damaged", [](Bytes& b) { b[b.size() / 2] ^= 0x10; },
                              "it is damaged (its checksum does not match its contents)"},
                      BadFile{"CutShort", [](Bytes& b) { b.erase(b.end() - 5, b.end()); },
                              "it is cut short (its closing record is missing)"}),
    [](const auto& item) { return std::string(item.param.name); });

}  // namespace
