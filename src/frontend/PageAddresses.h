#pragma once

#include <string>

// The web and store pages the menus open, fixed when the game is built
// (VANTAGE_STORE_URL, VANTAGE_MAKER_URL, VANTAGE_PRIVACY_URL). An empty
// address means the build has no such page: its button is not placed.
struct PageAddresses {
    static const std::string& gameStore();
    static const std::string& makerStore();
    static const std::string& privacyPolicy();
};
