#pragma once

#include <array>
#include <cstddef>

// Every key the game keeps in the preference store, in one flat namespace.
// Game code names keys only through these constants. Integer keys read 0 and
// the real key "totalScore" reads 0.0 when absent; "UserConsent",
// "CcpaConsent" and "RemoveAds" are also tested for presence (absent = not
// asked yet / ads allowed).
namespace progress::keys {

inline constexpr const char* Coins = "Coins";
inline constexpr const char* Unlocked = "Unlocked";
inline constexpr const char* temp = "temp";
inline constexpr const char* temp1 = "temp1";
inline constexpr const char* Gun1 = "Gun1";
inline constexpr const char* Gun2 = "Gun2";
inline constexpr const char* Gun3 = "Gun3";
inline constexpr const char* Gun4 = "Gun4";
inline constexpr const char* Gun5 = "Gun5";
inline constexpr const char* Gun6 = "Gun6";
inline constexpr const char* Gun7 = "Gun7";
inline constexpr const char* Gun8 = "Gun8";
inline constexpr const char* Gun9 = "Gun9";
inline constexpr const char* CurrentMission = "CurrentMission";
inline constexpr const char* Selection = "Selection";
inline constexpr const char* Mission = "Mission";
inline constexpr const char* Mission1 = "Mission1";
inline constexpr const char* Mission2 = "Mission2";
inline constexpr const char* Pressed = "Pressed";
inline constexpr const char* PrivacyPolicy = "PrivacyPolicy";
inline constexpr const char* totalScore = "totalScore";
inline constexpr const char* UserConsent = "UserConsent";
inline constexpr const char* CcpaConsent = "CcpaConsent";
inline constexpr const char* RemoveAds = "RemoveAds";
inline constexpr const char* RewardKey = "RewardKey";

inline constexpr std::array<const char*, 9> Guns = {Gun1, Gun2, Gun3, Gun4, Gun5, Gun6, Gun7, Gun8, Gun9};

// "Gun" + n, the ownership key of rifle n (1 to 9). Rifle 0 is always owned
// and has no key; for it and any other number the result is "", a key the
// game never stores.
constexpr const char* gun(int n) { return n >= 1 && n <= 9 ? Guns[static_cast<std::size_t>(n - 1)] : ""; }

// The complete key set.
inline constexpr std::array<const char*, 25> all = {
    Coins,   Unlocked,      temp,       temp1,       Gun1,           Gun2,      Gun3,     Gun4,     Gun5,
    Gun6,    Gun7,          Gun8,       Gun9,        CurrentMission, Selection, Mission,  Mission1, Mission2,
    Pressed, PrivacyPolicy, totalScore, UserConsent, CcpaConsent,    RemoveAds, RewardKey};

}  // namespace progress::keys
