/*
 * Puts the ad and analytics components on objects of their own, and writes the house adverts from
 * HuntBalance and LevelTable, so that their figures follow any change made to those tables.
 */
#include "scenes/GameServices.h"

#include <string>

#include "ads/AdmobAds.h"
#include "analytics/GameAnalyticsManager.h"
#include "platform/core/Engine.h"
#include "rifle/RifleModel.h"
#include "scenes/HuntBalance.h"
#include "scenes/LevelTable.h"

void GameServices::build(platform::Engine& engine, bool ads) {
    if (ads) engine.createObject("AdmobAds")->addComponent<AdmobAds>();
    engine.createObject("GameAnalyticsManager")->addComponent<GameAnalyticsManager>();
}

std::vector<platform::ads::AdCreative> GameServices::houseAds() {
    static const glm::vec4 colours[] = {
        {0.55f, 0.27f, 0.12f, 1.0f}, {0.16f, 0.36f, 0.24f, 1.0f}, {0.18f, 0.26f, 0.45f, 1.0f},
        {0.45f, 0.16f, 0.2f, 1.0f},  {0.3f, 0.3f, 0.14f, 1.0f},   {0.12f, 0.12f, 0.14f, 1.0f},
    };
    std::vector<platform::ads::AdCreative> ads;
    const std::vector<RifleTraits> rifles = HuntBalance::rifles();
    // Starts at 1 to leave out rifle 0, the starter.
    for (std::size_t i = 1; i < rifles.size(); ++i) {
        const RifleTraits& r = rifles[i];
        // Each rifle needs at least one entry in zoomFOVs for back(); the cast drops any fraction
        // of a degree.
        const int zoom = static_cast<int>(r.zoomFOVs.back());
        ads.push_back({"The " + r.name + " rifle",
                       std::string(r.semiAuto ? "Semi-automatic, " : "Bolt action, ") +
                           std::to_string(r.damage) + " damage a shot, zoom down to " + std::to_string(zoom) +
                           " degrees. In the armoury now.",
                       colours[i % std::size(colours)]});
    }
    // Levels count from 0 and titles from 1, so 4 is advertised as Level 5. Divided by 5, the
    // numbers pick colours 0, 1, 2, 4 and 8, and the 8 wraps round to 2.
    for (const int level : {4, 9, 14, 24, 40}) {
        const LevelRow& row = LevelTable::row(level);
        ads.push_back(
            {"Level " + std::to_string(level + 1) + ": " + std::string(animalKindName(row.kind)) + " hunt",
             "Bring down " + std::to_string(row.kills) +
                 " before the countdown ends. Can you hold your breath?",
             colours[static_cast<std::size_t>(level / 5) % std::size(colours)]});
    }
    return ads;
}
