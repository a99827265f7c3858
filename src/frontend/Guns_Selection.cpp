/*
 * Runs a rifle shop panel: browsing, choosing and buying. The static g_no is the rifle in view,
 * and the show helpers bring models, cards, buttons and price into line with it. The arrow
 * handlers either wrap around at once or start a routine that changes g_no after a wait, with
 * stepPending_ blocking further steps meanwhile; Select_Gun and onDisable settle a step that was
 * cut short. Ownership and coins are read from the saved preferences when needed.
 */
#include "frontend/Guns_Selection.h"

#include <array>

#include "analytics/GameAnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "progress/CoinBalance.h"
#include "progress/PrefKeys.h"

using platform::ObjectRef;
using platform::Prefs;
namespace keys = progress::keys;

int Guns_Selection::g_no = 0;

namespace {
const platform::StaticState::Registration registration(&Guns_Selection::resetStatics);

constexpr int kLastRifle = Guns_Selection::kRifles - 1;
// Rifles 1 to 5: the price; a purchase needs a balance above price - 1.
constexpr std::array<int, 6> kPrices = {0, 15000, 20000, 25000, 30000, 50000};
// Locked-rifle labels of rifles 1 to 9.
constexpr std::array<const char*, 10> kPriceLabels = {
    "", "$ 15,000", "$ 20,000", "$ 25,000", "$ 30,000", "$ 50,000", "$ 4500", "$ 1500", "$ 5000", "$ 6000"};

void setActive(const ObjectRef& ref, bool on) {
    if (platform::GameObject* o = ref.get()) o->setActive(on);
}

bool showing(const ObjectRef& ref) {
    const platform::GameObject* o = ref.get();
    return o && o->activeSelf();
}

// An index outside the list is ignored, so the model and card lists may differ in length.
void setActiveAt(const std::vector<ObjectRef>& list, int i, bool on) {
    if (i >= 0 && i < static_cast<int>(list.size())) setActive(list[static_cast<std::size_t>(i)], on);
}

}  // namespace

void Guns_Selection::resetStatics() { g_no = 0; }

// Zero also comes back for numbers that are not for sale, so it must not be read as free; affords
// checks the range itself for that reason.
int Guns_Selection::price(int n) {
    return n >= 1 && n <= kLastRifle ? kPrices[static_cast<std::size_t>(n)] : 0;
}

std::string Guns_Selection::priceLabel(int n) {
    return n >= 1 && n <= 9 ? kPriceLabels[static_cast<std::size_t>(n)] : "";
}

// Rifle 0 is owned without any saved entry. Numbers outside 0 to 9 are never owned, and no key is
// looked up for them.
bool Guns_Selection::owned(int n) { return n == 0 || (n >= 1 && n <= 9 && Prefs::getInt(keys::gun(n)) == 1); }

// The exact price is enough: rifle 1 can be bought with 15,000 coins but not with 14,999.
bool Guns_Selection::affords(int n, int coins) { return n >= 1 && n <= kLastRifle && coins >= price(n); }

void Guns_Selection::onStart() {
    setActive(GunsPrefebs, true);
    showBalance(Prefs::getInt(keys::Coins));
    showRifle(g_no, true);
}

void Guns_Selection::onDisable() {
    // A browse step still waiting ends with the panel: give back the rifle
    // PreviousGun had already hidden, and let the arrows work again.
    if (!stepPending_) return;
    stepPending_ = false;
    showRifle(g_no, true);
}

void Guns_Selection::Guns_Selected() {
    setActive(GunsPrefebs, true);
    if (g_no == 0) {
        showOwned();
        setPriceText(" ");
    } else if (g_no >= 1 && g_no <= kLastRifle && !owned(g_no)) {
        showLocked();
    } else {
        showOwned();
        setPriceText("");
    }
}

void Guns_Selection::lockCheck() {
    if (owned(g_no)) {
        showOwned();
    } else {
        showLocked();
    }
}

void Guns_Selection::NextModleBtn() {
    if (showing(PurchasedText)) setActive(PurchasedText, false);
    if (stepPending_) return;
    // The size is made signed before the subtraction, so an empty list gives -1 and takes the wrap
    // below. With six models, 0 to 4 step onwards and 5 wraps to 0.
    if (g_no < static_cast<int>(Gun_Model.size()) - 1) {
        stepPending_ = true;
        startRoutine(NextGun(), "NextGun");
        return;
    }
    allOff();
    showRifle(0, true);
    g_no = 0;
    showOwned();
    setPriceText(" ");
    lockCheck();
}

void Guns_Selection::PreviousModleBtn() {
    if (showing(PurchasedText)) setActive(PurchasedText, false);
    if (stepPending_) return;
    if (g_no > 0) {
        stepPending_ = true;
        startRoutine(PreviousGun(), "PreviousGun");
        return;
    }
    // The wrap needs no routine: everything is switched off and the last rifle shown in the same
    // call, so stepPending_ stays false.
    allOff();
    showRifle(kLastRifle, true);
    g_no = kLastRifle;
    lockCheck();
}

// The old rifle stays visible through the wait. g_no changes only afterwards, so until then it
// still names the rifle being left, which onDisable and Select_Gun rely on.
platform::Routine Guns_Selection::NextGun() {
    co_await platform::wait(kStepWait);
    stepPending_ = false;
    showRifle(g_no, false);
    ++g_no;
    showRifle(g_no, true);
    lockCheck();
}

// Unlike NextGun this hides the old rifle before waiting, so a step cut short has to show it again
// or replace it.
platform::Routine Guns_Selection::PreviousGun() {
    showRifle(g_no, false);
    co_await platform::wait(kStepWait);
    stepPending_ = false;
    --g_no;
    showRifle(g_no, true);
    lockCheck();
    if (g_no == 0) {
        showOwned();
        setPriceText(" ");
    }
}

void Guns_Selection::Select_Gun(int Gun) {
    // A step still waiting would move g_no away from the rifle chosen here, so both routines are
    // stopped, and the rifle that was being left is hidden.
    if (stepPending_) {
        stopRoutine("NextGun");
        stopRoutine("PreviousGun");
        stepPending_ = false;
        showRifle(g_no, false);
    }
    // Set before the buttons are updated, because showLocked takes the price label from g_no and
    // not from a parameter.
    g_no = Gun;
    for (const ObjectRef& card : Gun_Specification) setActive(card, false);
    if (Gun == 0) {
        showOwned();
        setPriceText(" ");
    } else if (Gun >= 1 && Gun <= kLastRifle) {
        if (owned(Gun)) {
            showOwned();
            setPriceText(" ");
        } else {
            showLocked();
        }
    } else {
        return;
    }
    setActiveAt(Gun_Specification, g_no, true);
}

void Guns_Selection::buy_Guns() {
    const int balance = Prefs::getInt(keys::Coins);
    if (affords(g_no, balance)) {
        // The price goes in as a negative amount, -20000 for rifle 2, and the returned balance is
        // what the label shows.
        const int left = CoinBalance::add(-price(g_no));
        // This is the entry owned() reads, so from now on lockCheck treats the rifle as bought.
        Prefs::setInt(keys::gun(g_no), 1);
        showBalance(left);
        setActive(GunsBuy, false);
        setActive(PurchasedText, true);
        setActive(Selectbtn, true);
        setActive(LockImage, false);
        setPriceText(" ");
    } else {
        setActive(LowCashText, true);
    }
    // The notices go 3 s after the last attempt, not the first.
    cancelInvoke("textoff");
    invoke("textoff", kNoticeSeconds, [this] { textoff(); });
    sendGunPurchaseReport();
}

void Guns_Selection::textoff() {
    setActive(PurchasedText, false);
    setActive(LowCashText, false);
}

void Guns_Selection::sendGunPurchaseReport() const {
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::instance.get())
        analytics->SendGunPurchaseData(g_no);
}

void Guns_Selection::showOwned() {
    setActive(GunsBuy, false);
    setActive(Selectbtn, true);
    setActive(LockImage, false);
}

// Expects g_no to name the locked rifle already, as the label is looked up from it; for rifle 3 it
// reads "$ 25,000".
void Guns_Selection::showLocked() {
    setActive(GunsBuy, true);
    setActive(Selectbtn, false);
    setActive(LockImage, true);
    setPriceText(priceLabel(g_no));
}

// A model and its specification card share the rifle's number as their index, so the two lists
// must be in the same order.
void Guns_Selection::showRifle(int n, bool on) const {
    setActiveAt(Gun_Model, n, on);
    setActiveAt(Gun_Specification, n, on);
}

void Guns_Selection::allOff() const {
    for (const ObjectRef& model : Gun_Model) setActive(model, false);
    for (const ObjectRef& card : Gun_Specification) setActive(card, false);
}

void Guns_Selection::setPriceText(const std::string& text) const {
    if (platform::ui::Text* label = CashRequired.get()) label->setText(text);
}

void Guns_Selection::showBalance(int coins) const {
    if (platform::ui::Text* label = cash.get()) label->setText("$ " + std::to_string(coins));
}
