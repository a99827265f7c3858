// Runs the real executable as a player's shell would.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RunVantage.h"
#include "support/TempDir.h"

namespace {

// Each test starts the real program with one command line and judges it by exit code, printed text
// and files left in a fresh temporary folder. Exit code 0 marks a completed run, 2 options refused
// at start and 1 a widget list that could not be written. Where a data folder is given, it does
// not exist beforehand, so its presence afterwards shows that the program got as far as creating
// it. readFile brings README.md and the widget dumps in as text for comparison.
TEST(VantageBinary, HeadlessRunLeavesAStoreAndExitsZero) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const VantageRun r = runVantage("--headless --frames 120 --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
    EXPECT_NE(r.output.find("Vantage launch scene ready"), std::string::npos) << r.output;
}

TEST(VantageBinary, BadOptionExitsTwoWithOneLineAndWritesNothing) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const VantageRun r = runVantage("--frames x --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "vantage: option --frames: 'x' is not a whole number of 1 or more\n");
    EXPECT_FALSE(std::filesystem::exists(data));
}

// Appends just the n bytes that each read delivered, so a short last chunk adds no stale buffer
// content. A file that cannot be opened gives an empty string, which makes the callers' searches
// fail.
std::string readFile(const std::filesystem::path& file) {
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) text.append(buffer.data(), n);
        std::fclose(f);
    }
    return text;
}

// The README's "Running" block is what --help prints, so the two cannot drift.
TEST(VantageBinary, HelpPrintsTheReadmesRunningBlock) {
    const VantageRun r = runVantage("--help");
    EXPECT_EQ(r.exitCode, 0);
    const std::string readme = readFile(std::filesystem::path(VANTAGE_SOURCE_DIR) / "README.md");
    const std::string opening = "## Running\n\n```\n";
    const std::size_t at = readme.find(opening);
    // The test must stop here when nothing is found: npos plus the 16 characters of opening would
    // wrap round to index 15.
    ASSERT_NE(at, std::string::npos) << "README.md has no Running block";
    // The block starts after the opening fence's newline and keeps the newline before the closing
    // fence, so --help has to print that one too.
    const std::size_t begin = at + opening.size();
    const std::size_t end = readme.find("```\n", begin);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(begin, end - begin), r.output);
}

TEST(VantageBinary, PlainRunStartsAtTheSplashAndDumpsTheMenuWithItsNotice) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const auto splash = dir.path() / "splash.jsonl";
    VantageRun r =
        runVantage("--headless --frames 30 --data-dir " + data.string() + " --dump-ui " + splash.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(readFile(splash).find("{\"name\":\"Title\",\"text\":\"VANTAGE\""), std::string::npos);
    const auto menu = dir.path() / "menu.jsonl";
    // Same data folder, but 200 frames take the run past the splash that 30 frames still show.
    r = runVantage("--headless --frames 200 --data-dir " + data.string() + " --dump-ui " + menu.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string widgets = readFile(menu);
    // The notice covers the menu: its Accept can be tapped, Play cannot.
    EXPECT_NE(widgets.find("{\"name\":\"AcceptButton\",\"text\":\"ACCEPT\",\"x\":670,\"y\":444,\"w\":280,"
                           "\"h\":96,\"usable\":true}"),
              std::string::npos)
        << widgets;
    const std::size_t play = widgets.find("{\"name\":\"PlayButton\",\"text\":\"PLAY\"");
    ASSERT_NE(play, std::string::npos);
    // Cuts out the button's own line, because another widget with usable false would satisfy a
    // search of the whole dump.
    const std::string line = widgets.substr(play, widgets.find('\n', play) - play);
    EXPECT_NE(line.find("\"usable\":false}"), std::string::npos) << line;
}

TEST(VantageBinary, DumpUiIntoAMissingFolderEndsWithOneLine) {
    TempDir dir;
    // The folder named no is never created, so the run starts normally and fails at writing the
    // list.
    const VantageRun r = runVantage("--headless --frames 2 --data-dir " + (dir.path() / "data").string() +
                                    " --dump-ui " + (dir.path() / "no" / "ui.jsonl").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("vantage: the widget list could not be written to "), std::string::npos)
        << r.output;
}

TEST(VantageBinary, DumpUiWithoutFramesIsRefused) {
    TempDir dir;
    const VantageRun r = runVantage("--headless --dump-ui " + (dir.path() / "ui.jsonl").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "vantage: --dump-ui needs --frames N: the frame whose widgets to write\n");
}

// The hunt's creation logs "True" when it dresses the hunt as jungle.
TEST(VantageBinary, EnvironmentChoosesTheHuntsDressAsTheLevelSelectionWould) {
    struct Case {
        const char* environment;
        bool jungle;
    };
    for (const Case c : {Case{"jungle", true}, Case{"forest", false}, Case{"snow", false}}) {
        TempDir dir;
        const VantageRun r = runVantage(std::string("--headless --level 3 --frames 3 --environment ") +
                                        c.environment + " --data-dir " + (dir.path() / "data").string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The newline in the pattern demands that True ends its line. Comparing with c.jungle also
        // fails forest and snow if the line appears at all.
        EXPECT_EQ(r.output.find("[info] True\n") != std::string::npos, c.jungle) << c.environment << "\n"
                                                                                 << r.output;
    }
}

}  // namespace
