/*
 * Forwards the hunt's ad requests to the object that instance points at, which is borrowed and not
 * owned here.
 */
#include "hunt/InterstitialAds.h"

#include "platform/StaticState.h"

InterstitialAds* InterstitialAds::instance = nullptr;

namespace {
const platform::StaticState::Registration registration(&InterstitialAds::resetStatics);
}  // namespace

void InterstitialAds::request() {
    if (instance) instance->showVexilInterstitialAd();
}

void InterstitialAds::resetStatics() {
    instance = nullptr;
}
