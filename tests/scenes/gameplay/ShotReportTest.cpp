// The shot report of the hunt scene: each kill is rated by the score system
// from its zone and distance, added to "totalScore" and shown for four real
// seconds; the menu shows the total.
#include <optional>
#include <string>

#include "HuntSceneTest.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "hunt/ShotReportCard.h"
#include "platform/core/Time.h"
#include "platform/physics/RaycastHit.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "rifle/BulletFlight.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Brain.h"
#include "rifle/Hit_Head.h"
#include "rifle/Hit_Heart.h"
#include "rifle/Hit_Lungs.h"

using platform::GameObject;

namespace {

// Hits real zones in a loaded hunt level and compares the report card's texts and the stored total
// with the expected points. The fixture loads level 0, confirms the briefing and finds the card;
// shoot() then builds a bullet by hand and passes it straight to the zone's OnHit, so no flight is
// simulated. The total lives in Prefs, where a test can seed an earlier score before it shoots.
// The menu test needs neither level nor card and runs on the base fixture.
struct KillCase {
    const char* name;
    // A lookup instead of a pointer, because the suite's rows are built before any scene or animal
    // exists.
    std::function<HitZone*(GameObject&)> zoneOf;
    float distance;
    const char* zone;
    const char* metres;
    // Base points times the band's factor: 143.4 m rounds to 143, factor 3, so a head gives 200 *
    // 3 = 600; 10.4 m rounds to 10, factor 0.5, so a body gives 50.
    float points;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

template <class Zone>
std::function<HitZone*(GameObject&)> zoneOf() {
    return [](GameObject& animal) -> HitZone* { return animal.getComponentInChildren<Zone>(true); };
}

class ShotReportTest : public HuntSceneTest {
protected:
    void SetUp() override {
        HuntSceneTest::SetUp();
        loadLevel(0);
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        frames(1);
        card_ = engine().findObjectOfType<ShotReportCard>();
        // A fatal failure in SetUp skips the test body, so the tests can use card_ without
        // checking it again.
        ASSERT_NE(card_, nullptr);
    }

    GameObject* animal(std::size_t i) const { return LevelsContoller::instance->Animals.at(i).get(); }

    // A bullet fired from `distance` in front of the zone hits it; hp 1 makes
    // it a kill, no hp leaves the animal's health as it is.
    void shoot(GameObject& target, HitZone& zone, float distance, std::optional<int> hp = 1) {
        if (hp) target.getComponent<DamageManager>()->hp = *hp;
        platform::physics::RaycastHit hit;
        hit.point = zone.transform().position();
        GameObject* b = engine().createObject("Bullet");
        auto* bullet = b->addComponent<BulletFlight>();
        // Disabled, so its own per-frame flight stays out of the test and the hit comes from the
        // OnHit call below.
        bullet->setEnabled(false);
        // The shot's length is measured from here to the hit point; an offset along one axis makes
        // it equal `distance`, wherever the zone stands.
        bullet->pointShoot = hit.point + glm::vec3(0.0f, 0.0f, distance);
        b->transform().setPosition(hit.point);
        zone.OnHit(hit, *bullet);
    }

    bool shown() const { return card_->card && card_->card->activeSelf(); }
    // A missing label fails as a text mismatch instead of crashing the test.
    static std::string text(const platform::Ref<platform::ui::Text>& t) { return t ? t->text() : "(none)"; }

    ShotReportCard* card_ = nullptr;
};

class ShotReportKills : public ShotReportTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ShotReportKills, TheCardShowsTheZoneTheDistanceAndThePointsOfItsBand) {
    const KillCase& c = GetParam();
    GameObject* target = animal(0);
    HitZone* zone = c.zoneOf(*target);
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(shown());
    shoot(*target, *zone, c.distance);
    ASSERT_TRUE(shown());
    EXPECT_EQ(text(card_->zoneText), c.zone);
    EXPECT_EQ(text(card_->distanceText), c.metres);
    EXPECT_EQ(text(card_->pointsText), "+" + std::to_string(static_cast<int>(c.points)));
    // Total and points agree only because the total starts at zero; a score left by another test
    // would break this.
    EXPECT_EQ(text(card_->totalText), std::to_string(static_cast<int>(c.points)));
    EXPECT_EQ(platform::Prefs::getFloat("totalScore"), c.points);
}

// Zone code 0 (body) is 100 base points, code 2 (head and vitals) 200; the
// distance rounded to whole metres picks the band's factor.
INSTANTIATE_TEST_SUITE_P(
    Bands, ShotReportKills,
    ::testing::Values(KillCase{"HeadFarOff", zoneOf<Hit_Head>(), 143.4f, "HEAD", "143 m", 600},
                      KillCase{"BodyAtTen", zoneOf<Hit_Body>(), 10.4f, "BODY", "10 m", 50},
                      KillCase{"BodyRoundedToEleven", zoneOf<Hit_Body>(), 10.6f, "BODY", "11 m", 100},
                      KillCase{"BodyAtTwentySix", zoneOf<Hit_Body>(), 25.6f, "BODY", "26 m", 125},
                      KillCase{"BrainAtFifty", zoneOf<Hit_Brain>(), 50.2f, "BRAIN", "50 m", 250},
                      KillCase{"BodyAtFiftyOne", zoneOf<Hit_Body>(), 51.2f, "BODY", "51 m", 150},
                      KillCase{"HeartAtSeventyOne", zoneOf<Hit_Heart>(), 70.6f, "HEART", "71 m", 350},
                      KillCase{"LungsAtAHundred", zoneOf<Hit_Lungs>(), 100.4f, "LUNGS", "100 m", 500},
                      KillCase{"HeadAtEightyFive", zoneOf<Hit_Head>(), 85.0f, "HEAD", "85 m", 400},
                      KillCase{"BodyAtNinetyFive", zoneOf<Hit_Body>(), 95.0f, "BODY", "95 m", 250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotReportTest, KillsAddUpAndOnlyTheKillingHitIsReported) {
    platform::Prefs::setFloat("totalScore", 1000.0f);  // from earlier hunts
    GameObject* first = animal(0);
    GameObject* second = animal(1);
    shoot(*first, *first->getComponentInChildren<Hit_Body>(true), 30.0f, 100);
    EXPECT_FALSE(shown()) << "a wound is no kill";
    shoot(*first, *first->getComponentInChildren<Hit_Head>(true), 120.0f);
    EXPECT_EQ(text(card_->totalText), "1600");
    // The health stays as the kill left it, so this hit meets an animal already dead.
    shoot(*first, *first->getComponentInChildren<Hit_Head>(true), 120.0f, std::nullopt);
    EXPECT_EQ(platform::Prefs::getFloat("totalScore"), 1600.0f) << "a hit on the dead scores nothing";
    // 60 m has factor 1.5, so a body gives 150 and the total 1600 + 150 = 1750. The first kill's
    // card is still up, so its texts have to be replaced.
    shoot(*second, *second->getComponentInChildren<Hit_Body>(true), 60.0f);
    EXPECT_EQ(text(card_->zoneText), "BODY");
    EXPECT_EQ(text(card_->pointsText), "+150");
    EXPECT_EQ(text(card_->totalText), "1750");
    EXPECT_EQ(platform::Prefs::getFloat("totalScore"), 1750.0f);
}

TEST_F(ShotReportTest, TheCardStaysFourRealSecondsEvenWhileTimeStands) {
    GameObject* target = animal(0);
    shoot(*target, *target->getComponentInChildren<Hit_Head>(true), 200.0f);
    // A card timed by game time would never hide after this, which tells the two clocks apart.
    GamePlay_UI_Handler::instance->OnTapPause();  // game time stops
    frames(238);                                  // 3.97 s at the fixed 1/60 s
    EXPECT_TRUE(shown());
    // 238 + 3 = 241 frames are about 4.02 s, just past the limit.
    frames(3);
    EXPECT_FALSE(shown());
}

TEST_F(HuntSceneTest, TheMainMenuShowsTheTotalScore) {
    // Stored before the scene loads, so the label finds it when the menu starts.
    platform::Prefs::setFloat("totalScore", 1850.0f);
    ASSERT_TRUE(engine().scenes().loadSceneNow("MainMenu"));
    frames(1);
    GameObject* label = engine().find("TotalScore");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<platform::ui::Text>()->text(), "Total score: 1850");
}

}  // namespace
