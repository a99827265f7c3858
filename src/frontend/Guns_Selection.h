#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class Text;
}

// The armoury panel: one rifle on show at a time (its model and its
// card of figures), owned or locked, a locked one bought with coins. The
// rifle on show is g_no, which the hunt takes as its rifle when play starts.
//
// Rifles 0 to 5; rifle 0 is always owned, rifle n (1 to 5) is owned when the
// key "Gun<n>" holds 1. The lock check also knows rifles 6 to 9 (keys
// "Gun6".."Gun9", never written), which no browse step reaches.
//
// Display states of the rifle on show:
//   owned:  GunsBuy off, Selectbtn on, LockImage off;
//   locked: GunsBuy on, Selectbtn off, LockImage on, CashRequired = its price.
//
// Browsing: an arrow press runs its step one frame later (NextGun and
// PreviousGun wait 0.001 s). While a step is pending a further arrow press is
// dropped and Select_Gun stops the pending step, so g_no always names a
// position of both lists.
class Guns_Selection : public platform::ComponentOf<Guns_Selection> {
public:
    static constexpr int kRifles = 6;
    static constexpr float kNoticeSeconds = 3.0f;
    static constexpr float kStepWait = 0.001f;

    // The rifle on show and taken into the hunt; kept for the whole process.
    static int g_no;

    platform::ObjectRef GunsPrefebs;
    platform::ObjectRef GunsBuy;
    std::vector<platform::ObjectRef> Gun_Model;
    std::vector<platform::ObjectRef> Gun_Specification;
    platform::ObjectRef Selectbtn;
    platform::ObjectRef PurchasedText;
    platform::ObjectRef LowCashText;
    platform::ObjectRef LockImage;
    platform::Ref<platform::ui::Text> cash;
    platform::Ref<platform::ui::Text> CashRequired;

    // Price in coins of rifle n (1 to 5); 0 for any other number.
    static int price(int n);
    // The price label of a locked rifle n (1 to 9): "$ 15,000" for rifle 1;
    // "" for any other number.
    static std::string priceLabel(int n);
    // Rifle 0, or rifle n whose owned key holds 1.
    static bool owned(int n);
    // Whether a balance buys rifle n (1 to 5).
    static bool affords(int n, int coins);

    // GunsPrefebs on, the balance, and the model and card of g_no on; no lock check.
    void onStart() override;
    void onDisable() override;

    void Guns_Selected();
    void NextModleBtn();
    void PreviousModleBtn();
    void Select_Gun(int Gun);
    void buy_Guns();
    void textoff();

    platform::Routine NextGun();
    platform::Routine PreviousGun();

    // A browse step has been asked for and has not run yet.
    bool stepPending() const { return stepPending_; }

    static void resetStatics();

private:
    void lockCheck();
    void showOwned();
    void showLocked();
    void showRifle(int n, bool on) const;
    void allOff() const;
    void setPriceText(const std::string& text) const;
    void showBalance(int coins) const;
    // Reports the attempt (g_no) to GameAnalyticsManager::instance, when there is one.
    void sendGunPurchaseReport() const;

    bool stepPending_ = false;
};
