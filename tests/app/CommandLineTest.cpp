#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct BadCase {
    std::vector<std::string> args;
    const char* error;
};

TEST(CommandLine, RejectsWrongOptionsAndValuesWithOneLine) {
    const BadCase cases[] = {
        {{"--frames", "x"}, "option --frames: 'x' is not a whole number of 1 or more"},
        {{"--frames", "0"}, "option --frames: '0' is not a whole number of 1 or more"},
        {{"--frames", "12abc"}, "option --frames: '12abc' is not a whole number of 1 or more"},
        {{"--frames"}, "option --frames needs a number"},
        {{"--seed", "-1"}, "option --seed: '-1' is not a whole number of 0 or more"},
        {{"--level", "41"}, "option --level: '41' is not a level from 0 to 40"},
        {{"--data-dir"}, "option --data-dir needs a folder"},
        {{"--data-dir", ""}, "option --data-dir needs a folder"},
        {{"--fullscreen"}, "unknown option '--fullscreen' (see --help)"},
        {{"--headless", "extra"}, "unknown option 'extra' (see --help)"},
        {{"--record"}, "option --record needs a file name"},
        {{"--replay", ""}, "option --replay needs a file name"},
        {{"--replay", "a", "--record", "b"}, "options --record and --replay cannot be used together"},
        {{"--replay", "a", "--seed", "2"}, "option --replay takes the seed, level and autoplay from the recording"},
        {{"--level", "3", "--replay", "a"}, "option --replay takes the seed, level and autoplay from the recording"},
        {{"--replay", "a", "--autoplay"}, "option --replay takes the seed, level and autoplay from the recording"},
        {{"--replay", "a", "--data-dir", "/tmp/v"},
         "option --replay plays on the progress kept in the recording; it takes no --data-dir"},
    };
    for (const BadCase& c : cases) {
        CommandLine cl;
        const auto error = cl.parse(c.args);
        ASSERT_TRUE(error.has_value()) << c.error;
        EXPECT_EQ(*error, c.error);
        EXPECT_EQ(error->find('\n'), std::string::npos);
    }
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLine cl;
    EXPECT_FALSE(cl.parse({"--headless", "--seed", "42", "--frames", "120", "--data-dir", "/tmp/v", "--level", "40",
                           "--autoplay", "--screenshot", "shot.png"}));
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.frames, 120);
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/tmp/v"));
    EXPECT_EQ(cl.level, 40);
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.screenshot, std::filesystem::path("shot.png"));

    CommandLine recording;
    EXPECT_FALSE(recording.parse({"--record", "hunt.vrec", "--level", "3"}));
    EXPECT_EQ(recording.record, std::filesystem::path("hunt.vrec"));
    CommandLine replay;
    EXPECT_FALSE(replay.parse({"--replay", "hunt.vrec", "--headless", "--frames", "60"}));
    EXPECT_EQ(replay.replay, std::filesystem::path("hunt.vrec"));
}

}  // namespace
