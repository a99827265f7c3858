/*
 * Turns a hit into points and keeps the total in Prefs rather than in the object. GetScore only
 * computes; nothing is stored until a score is passed to SetScore.
 */
#include "hunt/ScoreSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"

platform::Ref<ScoreSystem> ScoreSystem::instance;

namespace {
const platform::StaticState::Registration registration(&ScoreSystem::resetStatics);

// Upper bounds are inclusive: band 25 yields 1.0, band 26 yields 1.25.
float distanceFactor(int band) {
    if (band <= 10) return 0.5f;
    if (band <= 25) return 1.0f;
    if (band <= 50) return 1.25f;
    if (band <= 70) return 1.5f;
    if (band <= 80) return 1.75f;
    if (band <= 90) return 2.0f;
    if (band <= 100) return 2.5f;
    return 3.0f;
}
}  // namespace

void ScoreSystem::resetStatics() { instance = nullptr; }

void ScoreSystem::onStart() {
    if (instance && instance != this) {
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().markSurvivesLoads(&gameObject());
}

void ScoreSystem::onDestroy() {
    // A duplicate removed by onStart never became instance, so its destruction leaves the
    // surviving one registered.
    if (instance == this) instance = nullptr;
}

float ScoreSystem::GetScore(int bodyPartMultiplier, int distanceMultiplier) const {
    // Body part 1 at band 60 scores 1.5 * 200 = 300.
    const float base = bodyPartMultiplier == 0 ? 100.0f : 200.0f;
    return distanceFactor(distanceMultiplier) * base;
}

void ScoreSystem::SetScore(float score) {
    platform::Prefs::setFloat(progress::keys::totalScore, GetTotalScore() + score);
}

float ScoreSystem::GetTotalScore() const { return platform::Prefs::getFloat(progress::keys::totalScore); }
