/*
 * Checks the command-line parser, whose parse() takes the arguments without the program name,
 * leaves the values in the fields of CommandLine and returns an error text, or nothing when it
 * accepts them. Refused argument lists are run from a table, accepted ones are read back field by
 * field, and the help text is compared with the README. Messages and help are compared word for
 * word, so rewording either means changing the table or the README as well.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct BadCase {
    std::vector<std::string> args;
    const char* error;
};

// Several rows sit just past a limit: 9223372036854775808 is 2^63, one above the largest signed
// 64-bit value, and 18446744073709551616 is 2^64, one above the largest unsigned one. Only a
// number too high is called too large; -9223372036854775809 does not fit 64 bits either, but gets
// the message for a value below the minimum. An option with a small range names that range however
// far off the value is, so 41 and 99999999999 read alike for --level.
TEST(CommandLine, RejectsWrongOptionsAndValuesWithOneLine) {
    // The rows with --replay put the conflicting option both before and after it, so the parser
    // cannot settle the conflict by order. An empty folder or file name counts as a missing one.
    const BadCase cases[] = {
        {{"--frames", "x"}, "option --frames: 'x' is not a whole number of 1 or more"},
        {{"--frames", "0"}, "option --frames: '0' is not a whole number of 1 or more"},
        {{"--frames", "12abc"}, "option --frames: '12abc' is not a whole number of 1 or more"},
        {{"--frames"}, "option --frames needs a number"},
        {{"--seed", "-1"}, "option --seed: '-1' is not a whole number of 0 or more"},
        {{"--frames", "9223372036854775808"},
         "option --frames: '9223372036854775808' is too large (at most 9223372036854775807)"},
        {{"--frames", "-9223372036854775809"},
         "option --frames: '-9223372036854775809' is not a whole number of 1 or more"},
        {{"--seed", "18446744073709551616"},
         "option --seed: '18446744073709551616' is too large (at most 18446744073709551615)"},
        {{"--seed", "1e3"}, "option --seed: '1e3' is not a whole number of 0 or more"},
        {{"--level", "99999999999"}, "option --level: '99999999999' is not a level from 0 to 40"},
        {{"--level", "41"}, "option --level: '41' is not a level from 0 to 40"},
        {{"--level", "3", "--environment", "desert"},
         "option --environment: 'desert' is not forest, jungle or snow"},
        {{"--level", "3", "--environment", "Snow"},
         "option --environment: 'Snow' is not forest, jungle or snow"},
        {{"--level", "3", "--environment"}, "option --environment needs forest, jungle or snow"},
        {{"--environment", "snow"},
         "option --environment needs --level N or --autoplay (the menus choose it otherwise)"},
        {{"--data-dir"}, "option --data-dir needs a folder"},
        {{"--data-dir", ""}, "option --data-dir needs a folder"},
        {{"--dump-ui"}, "option --dump-ui needs a file name"},
        {{"--fullscreen"}, "unknown option '--fullscreen' (see --help)"},
        {{"--headless", "extra"}, "unknown option 'extra' (see --help)"},
        {{"--level", "2", "--rifle", "6"}, "option --rifle: '6' is not a rifle from 0 to 5"},
        {{"--rifle", "2"}, "option --rifle needs --level N (the armoury chooses it otherwise)"},
        {{"--record"}, "option --record needs a file name"},
        {{"--replay", ""}, "option --replay needs a file name"},
        {{"--replay", "a", "--record", "b"}, "options --record and --replay cannot be used together"},
        {{"--replay", "a", "--seed", "2"},
         "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording"},
        {{"--level", "3", "--replay", "a"},
         "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording"},
        {{"--replay", "a", "--autoplay"},
         "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording"},
        {{"--replay", "a", "--environment", "snow"},
         "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording"},
        {{"--replay", "a", "--ads", "off"},
         "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording"},
        {{"--replay", "a", "--ad-fill", "0.5"},
         "option --replay takes the seed, level, environment, rifle, ads and autoplay from the recording"},
        {{"--replay", "a", "--data-dir", "/tmp/v"},
         "option --replay plays on the progress kept in the recording; it takes no --data-dir"},
        {{"--ads"}, "option --ads needs on or off"},
        {{"--ads", "no"}, "option --ads: 'no' is not on or off"},
        {{"--ad-latency", "-1"}, "option --ad-latency: '-1' is not a number of seconds from 0 to 60"},
        {{"--ad-latency", "nan"}, "option --ad-latency: 'nan' is not a number of seconds from 0 to 60"},
        {{"--ad-fill", "1.5"}, "option --ad-fill: '1.5' is not a rate from 0 to 1"},
        {{"--ad-fill"}, "option --ad-fill needs a rate"},
    };
    for (const BadCase& c : cases) {
        // A fresh object for each row, since parse() leaves its values behind and an option from
        // an earlier row could cause a conflict in a later one.
        CommandLine cl;
        const auto error = cl.parse(c.args);
        // Must be an ASSERT, because the next line dereferences the error. It ends the whole loop
        // at the first row that is wrongly accepted, and the expected text tells which row that
        // was.
        ASSERT_TRUE(error.has_value()) << c.error;
        EXPECT_EQ(*error, c.error);
        // Keeps the one-line rule apart from the table: a row whose expected text held a line
        // break would still fail here.
        EXPECT_EQ(error->find('\n'), std::string::npos);
    }
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLine cl;
    // False means that no error came back. Level 40 is the highest one allowed.
    EXPECT_FALSE(cl.parse({"--headless", "--seed", "42", "--frames", "120", "--data-dir", "/tmp/v", "--level",
                           "40", "--autoplay", "--screenshot", "shot.png", "--dump-ui", "ui.jsonl",
                           "--environment", "jungle"}));
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.frames, 120);
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/tmp/v"));
    EXPECT_EQ(cl.level, 40);
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(cl.dumpUi, std::filesystem::path("ui.jsonl"));
    EXPECT_EQ(cl.environment, "jungle");

    // Recording and replaying need objects of their own, because the two options exclude each
    // other.
    CommandLine recording;
    EXPECT_FALSE(recording.parse({"--record", "hunt.vrec", "--level", "3", "--rifle", "5"}));
    EXPECT_EQ(recording.record, std::filesystem::path("hunt.vrec"));
    EXPECT_EQ(recording.rifle, 5);
    CommandLine replay;
    // --headless and --frames stay allowed with --replay, as they are not among the settings taken
    // from the recording.
    EXPECT_FALSE(replay.parse({"--replay", "hunt.vrec", "--headless", "--frames", "60"}));
    EXPECT_EQ(replay.replay, std::filesystem::path("hunt.vrec"));
    // cl has been given no ad option so far, so these two lines check the defaults; the parse
    // after them changes the same object.
    EXPECT_TRUE(cl.ads);
    EXPECT_FALSE(cl.adLatency || cl.adFill);
    EXPECT_FALSE(cl.parse({"--ads", "off", "--ad-latency", "2.5", "--ad-fill", "0.25"}));
    EXPECT_FALSE(cl.ads);
    // 2.5 and 0.25 have exact binary forms, so comparing with == is sound.
    EXPECT_EQ(cl.adLatency, 2.5);
    EXPECT_EQ(cl.adFill, 0.25);
}

// The README's "Running" section shows --help word for word.
TEST(CommandLine, TheReadmeShowsTheHelpText) {
    // Starts from this source file's path as the compiler was given it, so moving the file to
    // another depth breaks the lookup.
    const std::filesystem::path readme = std::filesystem::path(__FILE__).parent_path() / "../../README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fence must follow the heading after exactly one blank line; a sentence put between them
    // in the README fails the test.
    const std::string opening = "## Running\n\n```\n";
    const std::size_t from = text.find(opening);
    ASSERT_NE(from, std::string::npos);
    const std::size_t begin = from + opening.size();
    // The search begins after the opening fence, which it would otherwise find again. The text
    // compared includes the line break before the closing fence, so usage() has to end with one.
    const std::size_t end = text.find("```", begin);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text.substr(begin, end - begin), CommandLine::usage());
}

}  // namespace
