#pragma once

#include <limits>

// The player's coin balance, kept under the key "Coins". Every change goes
// through add(): rewards and purchases alike, so that a balance near the
// limits of int stops there instead of overflowing into the other sign.
class CoinBalance {
public:
    CoinBalance() = delete;

    static int get();
    // Adds amount (negative to spend), stores the sum and returns it.
    static int add(int amount);
    // a + b, held at the nearest limit of int when it would pass one.
    static constexpr int saturatingSum(int a, int b) {
        int sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
};
