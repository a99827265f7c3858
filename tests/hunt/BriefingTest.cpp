/*
 * Loads the hunt scene level by level and checks the headline and objective line the player is
 * shown. The table holds one row for each level from 0 to 40; a row's kill target and time limit
 * go into the fixture's configuration before the load, because the scene is built from it at that
 * moment. A further case loads a level past the table, where the scene's own texts must survive.
 * The number format of the time limit is checked by itself, without a scene.
 */
#include <string>

#include "HuntScene.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelBriefing.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace {

// Inputs first, then the exact texts expected. The kill target and time limit show up in the
// objective line, while the headline is fixed wording, so a changed kill target alters one text
// and not the other.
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
    // Both tables are indexed by level, and just this level's entry is replaced. Writing them
    // after loadHunt would have no effect, since buildHunt hands copies to the scene.
    config.kills[static_cast<std::size_t>(c.level)] = c.kills;
    config.timeCount[static_cast<std::size_t>(c.level)] = c.timeLimit;
    loadHunt(c.level);
    // Spacing counts: level 1 ends its headline with a space and has two spaces before WithIn,
    // while level 0 has neither.
    EXPECT_EQ(ui().Animalname->text(), c.headline);
    EXPECT_EQ(ui().ObjectiveText->text(), c.objective);
    // Looking at the front line also demands that nothing is logged ahead of this message.
    EXPECT_EQ(platform::Log::lines().front(),
              "game play ui handeler running, current level: " + std::to_string(c.level));
}

// Every row as the player reads it, with the kill target (the headline's
// number word unless noted) and the time limit the fixture's tables give.
const BriefingCase kRows[] = {
    {0, 2, 120.0f, "kill Two Brachs", "Kill 2 Brachs WithIn 120 Seconds"},
    {1, 3, 120.0f, "kill Three Deers ", "Kill 3 Deers  WithIn 120 Seconds"},
    {2, 5, 120.0f, "kill five Trics ", "Kill 5 Trics  WithIn 120 Seconds"},
    {3, 5, 120.0f, "kill Five Foxes ", "Kill 5 Foxes  WithIn 120 Seconds"},
    // "With In" in two words, three spaces after the animal.
    {4, 7, 120.0f, "kill Seven hippoptamus ", "Kill 7 hippoptamus   With In 120 Seconds"},
    // The headline's number word is its own: the kill table says 3 here.
    {5, 3, 120.0f, "kill Ten Bears ", "Kill 3 Bears  WithIn 120 Seconds"},
    {6, 12, 120.0f, "kill Twelve Rhinoceros ", "Kill 12 Rhinoceros  WithIn 120 Seconds"},
    {7, 10, 120.0f, "kill Ten Deers ", "Kill 10 Deers  WithIn 120 Seconds"},
    {8, 5, 120.0f, "kill Five  Trics ", "Kill 5 Trics  WithIn 120 Seconds"},
    {9, 12, 120.0f, "kill Twelve Dimes  ", "Kill 12 Dimes  WithIn 120 Seconds"},
    {10, 10, 120.0f, "kill Ten BEARS ", "Kill 10 BEARS  WithIn 120 Seconds"},
    {11, 10, 120.0f, "kill Ten Rex Attack  ", "Kill 10 Rex Attack   WithIn 120 Seconds"},
    {12, 10, 120.0f, "kill Ten STAGS ", "Kill 10  STAGS  WithIn 120 Seconds"},
    {13, 8, 120.0f, "kill Eight Brachs ", "Kill 8  Brachs  WithIn 120 Seconds"},
    {14, 5, 120.0f, "kill Five  DeerS ", "Kill 5  DeerS  WithIn 120 Seconds"},
    // "TricS" in the headline, "Trics" in the objective.
    {15, 7, 120.0f, "kill Seven  TricS ", "Kill 7 Trics  WithIn 120 Seconds"},
    {16, 10, 120.0f, "kill Ten DeerS ", "Kill 10 DeerS  WithIn 120 Seconds"},
    {17, 10, 120.0f, "kill Ten  Rex AttackS ", "Kill 10  Rex AttackS  WithIn 120 Seconds"},
    {18, 12, 120.0f, "kill Twelve  TricS ", "Kill 12  TricS  WithIn 120 Seconds"},
    {19, 12, 120.0f, "kill Twelve  Rex AttackS ", "Kill 12  Rex AttackS  WithIn 120 Seconds"},
    // FOXES in the headline, FOXS in the objective; a fractional limit.
    {20, 10, 90.5f, "kill Ten FOXES", "Kill 10 FOXS  WithIn 90.5 Seconds"},
    {21, 11, 120.0f, "kill Eleven BEARS ", "Kill 11 BEARS  WithIn 120 Seconds"},
    {22, 10, 120.0f, "kill Ten Stegs ", "Kill 10 Stegs  WithIn 120 Seconds"},
    {23, 11, 120.0f, "kill Eleven Deers  ", "Kill 11 Deers  WithIn 120 Seconds"},
    {24, 12, 120.0f, "kill Twelve Rex Attack", "Kill 12 Rex Attack  WithIn 120 Seconds"},
    {25, 10, 120.0f, "kill Ten Rex Attacks", "Kill 10 Rex Attacks  WithIn 120 Seconds"},
    {26, 10, 120.0f, "kill Ten TricS", "Kill 10 TricS  WithIn 120 Seconds"},
    {27, 10, 120.0f, "kill Ten  Deers", "Kill 10  Deers  WithIn 120 Seconds"},
    {28, 10, 120.0f, "kill Ten Rex Attacks", "Kill 10 Rex Attacks  WithIn 120 Seconds"},
    {29, 10, 120.0f, "kill Ten Rex Attack ", "Kill 10 Rex Attack  WithIn 120 Seconds"},
    // The lions rows (30, 33, 36, 40) are alike; 34 shares the headline of
    // 38 and 39 but not the middle piece.
    {30, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
    {31, 10, 120.0f, "kill Ten TricS", "Kill 10 TricS WithIn 120 Seconds"},
    {32, 10, 120.0f, "kill Ten Rex Attacks", "Kill 10 Rex Attacks WithIn 120 Seconds"},
    {33, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
    {34, 10, 200.0f, "kill Ten TRIC", "Kill 10 Tric WithIn 200 Seconds"},
    {35, 10, 120.0f, "kill Ten Rex Attack", "Kill 10 Rex Attack WithIn 120 Seconds"},
    {36, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
    {37, 10, 120.0f, "kill Ten Rex AttackS", "Kill 10 Rex AttackS WithIn 120 Seconds"},
    {38, 10, 200.0f, "kill Ten TRIC", "Kill 10 TRIC WithIn 200 Seconds"},
    {39, 10, 200.0f, "kill Ten TRIC", "Kill 10 TRIC WithIn 200 Seconds"},
    {40, 10, 150.0f, "kill Ten LIONS", "Kill 10 LIONS WithIn 150 Seconds"},
};

INSTANTIATE_TEST_SUITE_P(Rows, BriefingTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<BriefingCase>& info) {
                             // Test names must be unique within the suite, which holds because no
                             // level appears in two rows; level 5 becomes Level5.
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(HuntTest, LevelOutsideTheTableLeavesTheScenesTexts) {
    // 41 is the first index past the last row. The texts expected below are the ones buildHunt
    // puts on the labels once the interface is built, and the log line is written even though no
    // briefing is.
    loadHunt(41);
    EXPECT_EQ(ui().Animalname->text(), "Scene headline");
    EXPECT_EQ(ui().ObjectiveText->text(), "Scene objective");
    EXPECT_TRUE(platform::Log::contains("game play ui handeler running, current level: 41"));
}

TEST(LevelBriefing, TimeLimitInGeneralDecimalForm) {
    // The values cover whole numbers without a decimal point, a million without an exponent, where
    // the default stream format would print 1e+06, and 45.1f, whose stored value is not exactly
    // 45.1 but must still print in the short form.
    const std::pair<float, const char*> cases[] = {{120.0f, "120"}, {90.5f, "90.5"},         {0.25f, "0.25"},
                                                   {45.1f, "45.1"}, {1000000.0f, "1000000"}, {0.0f, "0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(LevelBriefing::generalDecimal(value), text) << value;
}

}  // namespace
