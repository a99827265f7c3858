#pragma once

#include <string>

namespace platform::ads {

// Which answer of the network an ad came with.
struct ResponseInfo {
    std::string responseId;
    std::string adUnitId;
    std::string adSource;

    // Empty when there was no answer; else the three fields, labelled.
    std::string toString() const {
        if (responseId.empty()) return {};
        return "Response ID: " + responseId + ", Ad unit: " + adUnitId + ", Ad source: " + adSource;
    }
};

}  // namespace platform::ads
