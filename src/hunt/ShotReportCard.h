#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Text;
}

// The shot report shown for a few seconds after each kill: the zone the
// killing shot hit, its distance, the points ScoreSystem gives for them and
// the running total, which the points are added to.
//
// How a shot meets ScoreSystem::GetScore: bodyPartMultiplier is the zone's
// code (0 for the body, 2 for the head, brain, heart and lungs, so 100 or 200
// base points); distanceMultiplier is the shot's distance in whole metres
// (a world unit is a metre), rounded to the nearest.
class ShotReportCard : public platform::ComponentOf<ShotReportCard> {
public:
    // Real seconds, so that the kill's slow motion and a pause neither stretch
    // nor freeze it.
    static constexpr float kShowSeconds = 4.0f;

    platform::ObjectRef card;  // shown and hidden as a whole
    platform::Ref<platform::ui::Text> zoneText;
    platform::Ref<platform::ui::Text> distanceText;
    platform::Ref<platform::ui::Text> pointsText;
    platform::Ref<platform::ui::Text> totalText;

    // A kill by a shot at `zone` (its code) from `distance` away: rates it,
    // adds the points to the total and shows the card from this frame. A
    // scene without the score system shows nothing.
    void ReportKill(std::string_view zone, int zoneCode, float distance);

    void onFrame() override;

private:
    float shownFor_ = 0.0f;
    bool showing_ = false;
};
