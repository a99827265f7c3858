#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Rates a shot by the body part hit and the distance band, and keeps the
// running total in the saved "totalScore". One instance per run: the first
// one to start survives scene loads, later copies remove their object.
class ScoreSystem : public platform::ComponentOf<ScoreSystem> {
public:
    static platform::Ref<ScoreSystem> instance;

    // Base 100 for body part 0, else 200, times the distance band's factor.
    float GetScore(int bodyPartMultiplier, int distanceMultiplier) const;
    // Adds score to the stored total. No caller in the game.
    void SetScore(float score);
    float GetTotalScore() const;

    void onStart() override;
    void onDestroy() override;

    static void resetStatics();
};
