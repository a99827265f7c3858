#pragma once

#include "platform/core/Component.h"

// Kept with the scenes that carry it; it does nothing (watching a rewarded
// ad grants nothing in this game).
class RewardedAdsHandler : public platform::ComponentOf<RewardedAdsHandler> {
public:
    void onStart() override {}
};
