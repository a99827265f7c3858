// The armoury in the menu scene: prices and purchases, browsing with its
// wraps, the notices, entering on a locked rifle, the cards against the
// hunt's rifles, and a bought rifle taken into the hunt.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuSceneTest.h"
#include "analytics/GameAnalyticsManager.h"
#include "frontend/Guns_Selection.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/analytics/Analytics.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "progress/GlobalScripts.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "support/TempDir.h"

using platform::Prefs;

namespace {

// Plays the armoury through the real menu scene, with analytics written to a file in a temporary
// directory so that purchases can be read back. The selected rifle, Guns_Selection::g_no, is
// static, so a test that wants to enter on a certain rifle sets it before the menu loads.
class ArmouryTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        platform::analytics::Analytics::start(events);
        engine().createObject("GameAnalyticsManager")->addComponent<GameAnalyticsManager>();
    }
    void TearDown() override {
        // The scene goes first, while analytics is still running; only then is the static
        // analytics state cleared for the next test.
        MenuSceneTest::TearDown();
        platform::analytics::Analytics::resetStatics();
    }
    // The purchase reports sent, without their time stamps.
    std::vector<std::string> purchaseReports() const {
        std::ifstream in(events);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            // The cut at the time stamp also takes the line's final brace, which is why the
            // expected reports in the tests end one brace short. A line without the stamp would be
            // kept whole, as substr then gets npos.
            if (line.find("gun_purchase") != std::string::npos)
                out.push_back(line.substr(0, line.find(",\"time\":")));
        }
        return out;
    }

    // Through the selection into the armoury, as a player taps.
    void enterArmoury() {
        // An ASSERT in a helper returns only from the helper, so a failed tap marks the test as
        // failed but the caller still goes on.
        loadMenu();
        ASSERT_TRUE(tap("PlayButton"));
        ASSERT_TRUE(tap("Mission1"));
        ASSERT_TRUE(tap("Level1"));
        ASSERT_TRUE(tap("ForestChoice"));
        ASSERT_TRUE(tap("EnvironmentNext"));
        ASSERT_TRUE(shown("ArmouryHeader"));
    }
    Guns_Selection& guns() { return *object("GunSelectionPanel")->getComponent<Guns_Selection>(); }
    std::string text(const std::string& name) {
        return object(name)->getComponent<platform::ui::Text>()->text();
    }
    // Counts a hidden parent as well: an object that is itself active but under an inactive panel
    // is not on.
    bool on(const std::string& name) { return object(name)->activeInHierarchy(); }

    // dir must stay above events, since members are initialised in the order they are declared and
    // events is built from its path.
    TempDir dir;
    std::filesystem::path events = dir.path() / "analytics.jsonl";
    // Exactly rifle n's model and card are showing.
    void expectOnShow(int n) {
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(guns().Gun_Model[static_cast<std::size_t>(k)]->activeSelf(), k == n) << "model " << k;
            EXPECT_EQ(guns().Gun_Specification[static_cast<std::size_t>(k)]->activeSelf(), k == n)
                << "card " << k;
        }
    }
    void expectLocked(const std::string& price) {
        EXPECT_TRUE(on("GunsBuy"));
        EXPECT_FALSE(on("Selectbtn"));
        EXPECT_TRUE(on("LockImage"));
        EXPECT_EQ(text("CashRequired"), price);
        EXPECT_FALSE(usable("StartButton"));
    }
    void expectOwned() {
        EXPECT_FALSE(on("GunsBuy"));
        EXPECT_TRUE(on("Selectbtn"));
        EXPECT_FALSE(on("LockImage"));
        EXPECT_TRUE(usable("StartButton"));
    }
};

// One attempt to buy. key is the preference that records ownership, and where bought is true coins
// has to equal the price, because the test takes the whole sum as spent.
struct PurchaseCase {
    int rifle;
    int coins;
    bool bought;
    const char* key;
    const char* lockedLabel;
};

class Purchase : public ArmouryTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, BuysExactlyWhenTheCoinsCoverThePrice) {
    const PurchaseCase c = GetParam();
    Prefs::setInt("Coins", c.coins);
    enterArmoury();
    guns().Select_Gun(c.rifle);
    frames(1);
    expectLocked(c.lockedLabel);
    EXPECT_EQ(text("coins"), "$ " + std::to_string(c.coins));
    ASSERT_TRUE(tap("GunsBuy"));
    // Every attempt is reported, a failed one too, with the rifle's number.
    const std::string report =
        R"({"event":"gun_purchase","parameters":{"Gun ID":)" + std::to_string(c.rifle) + "}";
    EXPECT_EQ(purchaseReports(), std::vector<std::string>{report});
    EXPECT_EQ(platform::Log::count("Gun id " + std::to_string(c.rifle) + " purchased : Ok"), 1u);
    // A purchase leaves 15000 - 15000 = 0, while a refusal at 14999 takes 0 and leaves 14999.
    const int price = c.bought ? c.coins : 0;
    EXPECT_EQ(Prefs::getInt("Coins"), c.coins - price);
    EXPECT_EQ(Prefs::getInt(c.key), c.bought ? 1 : 0);
    EXPECT_EQ(on("PurchasedText"), c.bought);
    EXPECT_EQ(on("LowCashText"), !c.bought);
    if (c.bought) {
        expectOwned();
        EXPECT_EQ(text("CashRequired"), " ");
        EXPECT_EQ(text("coins"), "$ 0");
    } else {
        expectLocked(c.lockedLabel);
        EXPECT_EQ(text("coins"), "$ " + std::to_string(c.coins));
    }
}

// Rifles 1, 2, 4 and 5 are tried at the exact price and one coin below it, which pins the
// comparison at its limit; rifle 3 only at its price.
INSTANTIATE_TEST_SUITE_P(Prices, Purchase,
                         ::testing::Values(PurchaseCase{1, 15000, true, "Gun1", "$ 15,000"},
                                           PurchaseCase{1, 14999, false, "Gun1", "$ 15,000"},
                                           PurchaseCase{2, 20000, true, "Gun2", "$ 20,000"},
                                           PurchaseCase{2, 19999, false, "Gun2", "$ 20,000"},
                                           PurchaseCase{3, 25000, true, "Gun3", "$ 25,000"},
                                           PurchaseCase{4, 29999, false, "Gun4", "$ 30,000"},
                                           PurchaseCase{4, 30000, true, "Gun4", "$ 30,000"},
                                           PurchaseCase{5, 50000, true, "Gun5", "$ 50,000"},
                                           PurchaseCase{5, 49999, false, "Gun5", "$ 50,000"}));

TEST_F(ArmouryTest, RifleZeroIsNeverBoughtAndAnOwnedRifleShowsNoPrice) {
    Prefs::setInt("Coins", 90000);
    Prefs::setInt("Gun3", 1);
    enterArmoury();
    expectOnShow(0);
    expectOwned();
    EXPECT_EQ(text("CashRequired"), " ");
    // Called directly because the buy button is hidden for an owned rifle. 90000 coins would cover
    // any of the prices tried above, yet the answer is the low-cash notice, and the attempt is
    // still reported.
    guns().buy_Guns();
    EXPECT_EQ(Prefs::getInt("Coins"), 90000);
    EXPECT_TRUE(on("LowCashText"));
    EXPECT_EQ(purchaseReports(),
              std::vector<std::string>{R"({"event":"gun_purchase","parameters":{"Gun ID":0})"});
    guns().Select_Gun(3);
    expectOwned();
    EXPECT_EQ(text("CashRequired"), " ");
}

TEST_F(ArmouryTest, TheLockCheckKnowsRiflesSixToNineWhichAreNeverOwned) {
    const char* labels[] = {"$ 4500", "$ 1500", "$ 5000", "$ 6000"};
    for (int n = 6; n <= 9; ++n) {
        // Label n - 6 belongs to rifle n, so rifle 6 reads $ 4500; unlike rifles 1 to 5 these have
        // no thousands comma.
        EXPECT_EQ(Guns_Selection::priceLabel(n), labels[n - 6]);
        EXPECT_FALSE(Guns_Selection::owned(n));
        EXPECT_FALSE(Guns_Selection::affords(n, 1000000));
    }
    // Ownership follows the saved preference, even for a rifle that the million coins tried above
    // cannot buy.
    Prefs::setInt("Gun7", 1);
    EXPECT_TRUE(Guns_Selection::owned(7));
}

TEST_F(ArmouryTest, NextAndPreviousStepOneFrameLaterAndWrap) {
    enterArmoury();
    ASSERT_TRUE(tap("NextButton"));  // the tap's frames run the step
    EXPECT_EQ(Guns_Selection::g_no, 1);
    expectOnShow(1);
    expectLocked("$ 15,000");
    guns().Select_Gun(5);
    guns().Gun_Model[1]->setActive(false);
    guns().Gun_Model[5]->setActive(true);
    guns().NextModleBtn();  // at the last rifle: at once, no step
    EXPECT_EQ(Guns_Selection::g_no, 0);
    expectOnShow(0);
    frames(1);
    expectOwned();
    EXPECT_EQ(text("CashRequired"), " ");
    guns().PreviousModleBtn();  // at rifle 0: at once to rifle 5, checked
    EXPECT_EQ(Guns_Selection::g_no, 5);
    expectOnShow(5);
    frames(1);
    expectLocked("$ 50,000");
    // From rifle 5 back to 4 is an ordinary step, so the number stays 5 until a frame has run; the
    // wraps above changed it at once.
    guns().PreviousModleBtn();
    EXPECT_EQ(Guns_Selection::g_no, 5);
    frames(1);
    EXPECT_EQ(Guns_Selection::g_no, 4);
    expectOnShow(4);
}

// A starting rifle, the arrow pressed twice and the rifle expected after both presses.
struct DoublePress {
    int from;
    bool next;
    int after;
};

class TwoPresses : public ArmouryTest, public ::testing::WithParamInterface<DoublePress> {};

// A second arrow press while the first step waits is dropped.
TEST_P(TwoPresses, BeforeTheFirstStepRunKeepTheRifleInTheLists) {
    const DoublePress c = GetParam();
    Guns_Selection::g_no = c.from;
    enterArmoury();
    // No frame runs between the two presses, so the second arrives while the first step is still
    // waiting.
    for (int i = 0; i < 2; ++i) c.next ? guns().NextModleBtn() : guns().PreviousModleBtn();
    frames(3);
    EXPECT_EQ(Guns_Selection::g_no, c.after);
    expectOnShow(c.after);
    c.next ? guns().NextModleBtn() : guns().PreviousModleBtn();  // the arrows work on
    frames(1);
    EXPECT_NE(Guns_Selection::g_no, c.after);
}

// Two steps run from 4 would end at 6, beyond the last rifle, and two back from 1 at -1. From 5
// the first press wraps to 0 at once and leaves nothing waiting, so the second starts a real step
// and the result is 1.
INSTANTIATE_TEST_SUITE_P(Arrows, TwoPresses,
                         ::testing::Values(DoublePress{4, true, 5}, DoublePress{1, false, 0},
                                           DoublePress{2, true, 3}, DoublePress{5, true, 1}));

TEST_F(ArmouryTest, AStepCutShortByLeavingTheArmouryLeavesTheRifleOnShow) {
    Guns_Selection::g_no = 2;
    enterArmoury();
    guns().PreviousModleBtn();  // hides rifle 2 and waits a frame
    // Hiding the panel in the same frame drops the waiting step; showing it again has to bring
    // back rifle 2 and leave nothing pending, or the arrows would stay dead.
    object("GunSelectionPanel")->setActive(false);
    object("GunSelectionPanel")->setActive(true);
    frames(2);
    EXPECT_EQ(Guns_Selection::g_no, 2);
    expectOnShow(2);
    EXPECT_FALSE(guns().stepPending());
    guns().PreviousModleBtn();
    frames(1);
    EXPECT_EQ(Guns_Selection::g_no, 1);
}

TEST_F(ArmouryTest, SelectGunWhileAStepWaitsWins) {
    Guns_Selection::g_no = 4;
    enterArmoury();
    guns().NextModleBtn();
    guns().Select_Gun(5);
    frames(2);
    EXPECT_EQ(Guns_Selection::g_no, 5);
    EXPECT_TRUE(guns().Gun_Specification[5]->activeSelf());
}

TEST_F(ArmouryTest, ThePurchasedNoticeGoesAtTheNextArrowPressOrAfterThreeSeconds) {
    Prefs::setInt("Coins", 40000);
    enterArmoury();
    ASSERT_TRUE(tap("NextButton"));
    ASSERT_TRUE(tap("GunsBuy"));
    EXPECT_TRUE(on("PurchasedText"));
    frames(30);
    guns().NextModleBtn();
    EXPECT_FALSE(on("PurchasedText"));

    frames(2);
    ASSERT_TRUE(tap("GunsBuy"));  // rifle 2 for 20000 of the 25000 left
    EXPECT_EQ(Prefs::getInt("Coins"), 5000);
    frames(170);  // 2.9 s after the purchase
    EXPECT_TRUE(on("PurchasedText"));
    // At 60 frames a second these eight add 0.13 s to the 2.9, which takes the notice past its
    // three seconds.
    frames(8);
    EXPECT_FALSE(on("PurchasedText"));
}

TEST_F(ArmouryTest, TheLowCoinsNoticeStaysThreeSecondsFromTheLastAttempt) {
    Prefs::setInt("Coins", 100);
    enterArmoury();
    ASSERT_TRUE(tap("NextButton"));
    ASSERT_TRUE(tap("GunsBuy"));
    // Two seconds pass before the second attempt, which has to start the three seconds afresh; a
    // timer left from the first would hide the notice before the check at 4.5 s.
    frames(120);
    ASSERT_TRUE(tap("GunsBuy"));
    frames(150);  // 4.5 s after the first, 2.5 s after the second
    EXPECT_TRUE(on("LowCashText"));
    EXPECT_TRUE(tap("NextButton"));  // an arrow leaves this notice alone
    EXPECT_TRUE(on("LowCashText"));
    frames(40);
    EXPECT_FALSE(on("LowCashText"));
}

TEST_F(ArmouryTest, EnteringOnALockedRifleShowsItAndOffersNoStart) {
    Guns_Selection::g_no = 3;  // left there by an earlier visit
    loadMenu();
    // The start hook alone: the rifle shows, the display keeps the scene's state.
    object("LevelSelection")->setActive(true);
    // Opening the panel this way skips the lock check, so a rifle that is not owned still shows
    // the scene's select button and no lock.
    object("GunSelectionPanel")->setActive(true);
    frames(1);
    expectOnShow(3);
    EXPECT_TRUE(on("Selectbtn"));
    EXPECT_FALSE(on("LockImage"));
    object("GunSelectionPanel")->setActive(false);
    object("LevelSelection")->setActive(false);
    // Into the armoury the way a player comes: the rifle's lock is checked.
    ASSERT_TRUE(tap("PlayButton"));
    ASSERT_TRUE(tap("Mission1"));
    ASSERT_TRUE(tap("Level1"));
    ASSERT_TRUE(tap("EnvironmentNext"));
    expectOnShow(3);
    expectLocked("$ 25,000");
}

// Each card's figures are those of the rifle of the same number in the hunt.
TEST_F(ArmouryTest, EveryCardShowsTheFiguresOfTheHuntsRifle) {
    GlobalScripts::CurrLevelIndex = 0;
    ASSERT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
    // Figures are kept as strings, since loading the menu replaces the scene and its rifles with
    // it.
    std::vector<std::array<std::string, 6>> hunt;
    // true takes in inactive rifles too; their order among the children is what matches them with
    // the card numbers.
    for (Gun* gun : engine().find("GunHanddle")->getComponentsInChildren<Gun>(true)) {
        const auto* flight = gun->Bullets->getComponent<BulletFlight>();
        float widest = 0.0f, narrowest = 1000.0f;
        for (float fov : gun->ZoomFOVLists)
            widest = std::max(widest, fov), narrowest = std::min(narrowest, fov);
        const float boltClip =
            gun->getComponent<platform::anim::ClipPlayer>()->state("Bolt")->clip().length();
        // A semi-automatic fires again after FireRate; a bolt rifle waits out the cooldown and
        // nine tenths of its bolt clip. A cooldown of 0.5 and a clip of 1.0 s give 1.4 s.
        const float interval = gun->SemiAuto ? gun->FireRate : gun->CooldownTime + 0.9f * boltClip;
        char zoom[16], rate[16];
        // %.2g keeps two significant digits and drops trailing zeros: a widest view of 60 over a
        // narrowest of 7.5 prints 8x.
        std::snprintf(zoom, sizeof zoom, "%.2gx", double(widest / narrowest));
        std::snprintf(rate, sizeof rate, "%.2g s", double(interval));
        hunt.push_back({gun->gameObject().name(), std::to_string(flight->Damage), zoom, rate,
                        std::to_string(gun->ClipSize), gun->SemiAuto ? "SEMI-AUTO" : "BOLT"});
    }
    ASSERT_EQ(hunt.size(), 6u);
    loadMenu();
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE("rifle " + std::to_string(n));
        platform::GameObject* card = guns().Gun_Specification[static_cast<std::size_t>(n)].get();
        auto textOf = [&](const char* child) {
            return card->transform().find(child)->gameObject().getComponent<platform::ui::Text>()->text();
        };
        EXPECT_EQ(textOf("RifleName"), hunt[static_cast<std::size_t>(n)][0]);
        for (int k = 0; k < 5; ++k) {
            // Entry 0 is the name, so Value0 to Value4 are entries 1 to 5: damage, zoom, interval,
            // clip size and action.
            EXPECT_EQ(textOf(("Value" + std::to_string(k)).c_str()),
                      hunt[static_cast<std::size_t>(n)][static_cast<std::size_t>(k + 1)]);
        }
        EXPECT_EQ(textOf("RifleNumber"), "RIFLE " + std::to_string(n + 1) + " / 6");
    }
}

// Every figure of every card stands on one line in its box ("SEMI-AUTO"
// included), as the player reads it under its caption.
TEST_F(ArmouryTest, EveryCardFigureFitsOnOneLine) {
    loadMenu();
    for (int n = 0; n < 6; ++n) {
        platform::GameObject* card = guns().Gun_Specification[static_cast<std::size_t>(n)].get();
        for (int k = 0; k < 5; ++k) {
            const auto* value = card->transform()
                                    .find("Value" + std::to_string(k))
                                    ->gameObject()
                                    .getComponent<platform::ui::Text>();
            platform::ui::TextLayout::Style style;
            style.size = static_cast<float>(value->fontSize);  // the headless screen is the canvas's own size
            style.bold = value->bold;
            style.alignment = value->alignment;
            // Parsing first takes markup out of the measured text, and the layout then breaks
            // lines in the box's real rectangle with the text's own size and weight.
            const auto laid = platform::ui::TextLayout::layout(platform::ui::RichText::parse(value->text()),
                                                               value->screenRect(), style);
            EXPECT_EQ(laid.lines.size(), 1u) << "rifle " << n << ": " << value->text();
        }
    }
}

TEST_F(ArmouryTest, ABoughtRifleGoesIntoTheHunt) {
    Prefs::setInt("Coins", 15050);
    enterArmoury();
    ASSERT_TRUE(tap("NextButton"));
    EXPECT_FALSE(usable("StartButton"));
    ASSERT_TRUE(tap("GunsBuy"));
    EXPECT_EQ(text("coins"), "$ 50");
    ASSERT_TRUE(tap("StartButton"));
    ASSERT_TRUE(runUntilScene("Game_Play", 5000000));
    frames(2);
    const GunHanddle* handler = engine().find("GunHanddle")->getComponent<GunHanddle>();
    // Only the rifle chosen in the armoury is kept by the handler, so the list has one entry.
    ASSERT_EQ(handler->Guns.size(), 1u);
    EXPECT_EQ(handler->CurrentGun->gameObject().name(), "Ranger");
    EXPECT_EQ(Gun::instance->gameObject().name(), "Ranger");
    for (const platform::ObjectRef& model : GamePlay_UI_Handler::instance->GunsModel) {
        EXPECT_EQ(model->activeSelf(), model->name() == "Ranger") << model->name();
    }
}

}  // namespace
