#pragma once

#include <cstdint>
#include <string>

namespace platform::ads {

// What an ad earned, as the paid events report it.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    std::int64_t valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode = "USD";
    Precision precision = Precision::Estimated;
};

// What a rewarded ad grants once watched to the end.
struct Reward {
    std::string type;
    double amount = 0.0;
};

}  // namespace platform::ads
