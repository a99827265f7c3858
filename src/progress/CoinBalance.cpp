/*
 * Holds no copy of the balance: add rereads the stored value, sums with clamping and writes it
 * back.
 */
#include "progress/CoinBalance.h"

#include "platform/prefs/Prefs.h"
#include "progress/PrefKeys.h"

int CoinBalance::get() { return platform::Prefs::getInt(progress::keys::Coins); }

int CoinBalance::add(int amount) {
    const int balance = saturatingSum(get(), amount);
    platform::Prefs::setInt(progress::keys::Coins, balance);
    return balance;
}
