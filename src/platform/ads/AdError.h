#pragma once

#include <string>

#include "platform/ads/ResponseInfo.h"

namespace platform::ads {

// Why the primary network could not load or show an ad.
struct AdError {
    int code = 0;
    std::string domain = "platform.ads";
    std::string message;

    // "Error <code>: <message>".
    std::string toString() const { return "Error " + std::to_string(code) + ": " + message; }
};

// A failed load, with the answer of the request that failed.
struct LoadAdError : AdError {
    ResponseInfo responseInfo;
};

// The primary network's error codes.
namespace AdErrorCode {
inline constexpr int InternalError = 0;
inline constexpr int InvalidRequest = 1;
inline constexpr int NetworkError = 2;
inline constexpr int NoFill = 3;
inline constexpr int AlreadyShown = 4;
inline constexpr int NotReady = 5;
inline constexpr int AnotherAdShowing = 6;
}  // namespace AdErrorCode

}  // namespace platform::ads
