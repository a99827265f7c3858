#pragma once

#include <string_view>

namespace platform::analytics {

// What a send came to.
enum class AnalyticsResult {
    Ok,              // recorded
    NotInitialized,  // the service has not been started
    InvalidData,     // an empty name, a key without text, a value that is not a number
    TooManyItems,    // more parameters than an event may carry
    WriteFailed,     // the service could not record it
};

// The result's name, as the game writes it to its log ("Ok", "WriteFailed", ...).
constexpr std::string_view name(AnalyticsResult result) {
    switch (result) {
        case AnalyticsResult::Ok:
            return "Ok";
        case AnalyticsResult::NotInitialized:
            return "NotInitialized";
        case AnalyticsResult::InvalidData:
            return "InvalidData";
        case AnalyticsResult::TooManyItems:
            return "TooManyItems";
        case AnalyticsResult::WriteFailed:
            return "WriteFailed";
    }
    return "WriteFailed";
}

}  // namespace platform::analytics
