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
        {{"--level", "3", "--environment", "desert"}, "option --environment: 'desert' is not forest, jungle or snow"},
        {{"--level", "3", "--environment", "Snow"}, "option --environment: 'Snow' is not forest, jungle or snow"},
        {{"--level", "3", "--environment"}, "option --environment needs forest, jungle or snow"},
        {{"--environment", "snow"}, "option --environment needs --level N or --autoplay (the menus choose it otherwise)"},
        {{"--data-dir"}, "option --data-dir needs a folder"},
        {{"--data-dir", ""}, "option --data-dir needs a folder"},
        {{"--dump-ui"}, "option --dump-ui needs a file name"},
        {{"--fullscreen"}, "unknown option '--fullscreen' (see --help)"},
        {{"--headless", "extra"}, "unknown option 'extra' (see --help)"},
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
                           "--autoplay", "--screenshot", "shot.png", "--dump-ui", "ui.jsonl", "--environment", "jungle"}));
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_EQ(cl.frames, 120);
    EXPECT_EQ(cl.dataDir, std::filesystem::path("/tmp/v"));
    EXPECT_EQ(cl.level, 40);
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(cl.dumpUi, std::filesystem::path("ui.jsonl"));
    EXPECT_EQ(cl.environment, "jungle");
}

}  // namespace
