/*
 * Checks hunt scoring on components living in a real engine: points looked up by body part and
 * distance, a running total that is also readable from the saved preferences, and a single
 * instance that outlives scene loads. The first two tests add the component to an object
 * themselves, while the last lets a registered scene create it, so that loading the scene twice
 * runs the creation twice.
 */
#include "hunt/ScoreSystem.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "support/EngineTest.h"

namespace {

class ScoreSystemTest : public EngineTest {};

TEST_F(ScoreSystemTest, GetScoreByBodyPartAndDistanceBand) {
    ScoreSystem* score = engine().createObject("Score")->addComponent<ScoreSystem>();
    struct Case {
        int bodyPart, distance;
        float points;
    };
    // Several rows sit on both sides of a band edge: for body part 0, distance 25 gives 100 and 26
    // gives 125. A negative distance scores like the nearest band, so -3 and 10 both give 50.
    const Case cases[] = {{0, 10, 50},  {1, 11, 200}, {1, 101, 600}, {5, 50, 250}, {0, -3, 50},
                          {0, 25, 100}, {0, 26, 125}, {2, 51, 300},  {2, 70, 300}, {0, 71, 175},
                          {0, 80, 175}, {1, 81, 400}, {1, 90, 400},  {1, 91, 500}, {0, 100, 250}};
    for (const Case& c : cases)
        EXPECT_EQ(score->GetScore(c.bodyPart, c.distance), c.points) << c.bodyPart << "," << c.distance;
}

TEST_F(ScoreSystemTest, TotalAccumulatesInTheSavedKey) {
    ScoreSystem* score = engine().createObject("Score")->addComponent<ScoreSystem>();
    EXPECT_EQ(score->GetTotalScore(), 0.0f);
    score->SetScore(125.0f);
    score->SetScore(50.5f);
    // 125 + 50.5 is exact in binary floating point, so plain equality works; a setter that
    // replaced the total would leave 50.5.
    EXPECT_EQ(score->GetTotalScore(), 175.5f);
    EXPECT_EQ(platform::Prefs::getFloat("totalScore"), 175.5f);
}

TEST_F(ScoreSystemTest, OneInstanceSurvivesSceneLoads) {
    engine().scenes().registerScene({"A",
                                     0,
                                     [](platform::Engine& e, const std::shared_ptr<void>&) {
                                         e.createObject("Score")->addComponent<ScoreSystem>();
                                     },
                                     {}});
    engine().scenes().loadSceneNow("A");
    frames(1);
    ScoreSystem* first = ScoreSystem::instance;
    ASSERT_NE(first, nullptr);
    engine().scenes().loadSceneNow("A");
    frames(2);
    EXPECT_EQ(ScoreSystem::instance, first);
    // The pointer check alone would pass with an idle second copy in the scene; the count shows
    // that the copy is gone.
    EXPECT_EQ(engine().findObjectsOfType<ScoreSystem>().size(), 1u);
}

}  // namespace
