#include <string>

#include "HuntScene.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelBriefing.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"

namespace {

struct BriefingCase {
    int level;
    int kills;
    float timeLimit;
    const char* headline;
    const char* objective;
};

class BriefingTest : public HuntTest, public ::testing::WithParamInterface<BriefingCase> {};

TEST_P(BriefingTest, StartWritesTheLevelsHeadlineAndObjectiveLine) {
    const BriefingCase c = GetParam();
    config.kills[static_cast<std::size_t>(c.level)] = c.kills;
    config.timeCount[static_cast<std::size_t>(c.level)] = c.timeLimit;
    loadHunt(c.level);
    EXPECT_EQ(ui().Animalname->text(), c.headline);
    EXPECT_EQ(ui().ObjectiveText->text(), c.objective);
    EXPECT_EQ(platform::Log::lines().front(),
              "game play ui handeler running, current level: " + std::to_string(c.level));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BriefingTest,
    ::testing::Values(
        // "With In" in two words, three spaces after the animal.
        BriefingCase{4, 7, 120.0f, "kill Seven hippoptamus ", "Kill 7 hippoptamus   With In 120 Seconds"},
        // FOXES in the headline, FOXS in the objective; a fractional limit.
        BriefingCase{20, 10, 90.5f, "kill Ten FOXES", "Kill 10 FOXS  WithIn 90.5 Seconds"},
        // The lions rows.
        BriefingCase{30, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
        BriefingCase{33, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
        BriefingCase{36, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
        BriefingCase{40, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
        // 34 shares the headline of 38 and 39 but not the middle piece.
        BriefingCase{34, 10, 200.0f, "kill Ten TRIC", "Kill 10 Tric WithIn 200 Seconds"},
        BriefingCase{38, 10, 200.0f, "kill Ten TRIC", "Kill 10 TRIC WithIn 200 Seconds"},
        BriefingCase{39, 10, 200.0f, "kill Ten TRIC", "Kill 10 TRIC WithIn 200 Seconds"},
        // The headline's number word is its own: the kill table says 3 here.
        BriefingCase{5, 3, 120.0f, "kill Ten Bears ", "Kill 3 Bears  WithIn 120 Seconds"}));

TEST_F(HuntTest, LevelOutsideTheTableLeavesTheScenesTexts) {
    loadHunt(41);
    EXPECT_EQ(ui().Animalname->text(), "Scene headline");
    EXPECT_EQ(ui().ObjectiveText->text(), "Scene objective");
    EXPECT_TRUE(platform::Log::contains("game play ui handeler running, current level: 41"));
}

TEST(LevelBriefing, TimeLimitInGeneralDecimalForm) {
    const std::pair<float, const char*> cases[] = {{120.0f, "120"}, {90.5f, "90.5"},         {0.25f, "0.25"},
                                                   {45.1f, "45.1"}, {1000000.0f, "1000000"}, {0.0f, "0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(LevelBriefing::generalDecimal(value), text) << value;
}

}  // namespace
