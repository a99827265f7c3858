/*
 * Rates a kill through ScoreSystem, writes the result into the four labels and hides the card once
 * its time is up. ReportKill restarts the clock that onFrame counts, so a second kill while the
 * card is up replaces the texts and gets the full time again.
 */
#include "hunt/ShotReportCard.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "hunt/ScoreSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

std::string whole(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

void setText(const platform::Ref<platform::ui::Text>& label, std::string text) {
    if (platform::ui::Text* t = label.get()) t->setText(std::move(text));
}

// The distance in whole metres, rounded to the nearest.
int distanceBand(float distance) {
    // Negated so that NaN ends here too and gives 0, as a negative distance does.
    if (!(distance > 0.0f)) return 0;
    // As a float the int maximum becomes 2^31, so what passes this test fits an int; 87.5 then
    // rounds to 88.
    if (distance >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(distance));
}

}  // namespace

void ShotReportCard::ReportKill(std::string_view zone, int zoneCode, float distance) {
    ScoreSystem* score = ScoreSystem::instance.get();
    if (!score) return;
    const int band = distanceBand(distance);
    const float points = score->GetScore(zoneCode, band);
    // Has to precede GetTotalScore below, or the total shown would lack this kill's points.
    score->SetScore(points);
    setText(zoneText, std::string(zone));
    setText(distanceText, std::to_string(band) + " m");
    setText(pointsText, "+" + whole(points));
    setText(totalText, whole(score->GetTotalScore()));
    if (platform::GameObject* c = card.get()) c->setActive(true);
    shownFor_ = 0.0f;
    showing_ = true;
}

void ShotReportCard::onFrame() {
    if (!showing_) return;
    shownFor_ += platform::Time::unscaledDeltaTime();
    if (shownFor_ < kShowSeconds) return;
    showing_ = false;
    if (platform::GameObject* c = card.get()) c->setActive(false);
}
