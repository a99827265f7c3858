#pragma once

// A player's answer about advertising, stored as its integer. A stored value
// outside the three is kept as it is.
enum class UserConsent : int {
    Unset = 0,
    Accept = 1,
    Deny = 2,
};
