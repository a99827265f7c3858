/*
 * Each address is a function-local static, built on the first call and kept, so callers may hold
 * the returned reference.
 */
#include "frontend/PageAddresses.h"

const std::string& PageAddresses::gameStore() {
    static const std::string address = VANTAGE_STORE_URL;
    return address;
}

const std::string& PageAddresses::makerStore() {
    static const std::string address = VANTAGE_MAKER_URL;
    return address;
}

const std::string& PageAddresses::privacyPolicy() {
    static const std::string address = VANTAGE_PRIVACY_URL;
    return address;
}
