#include <set>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Brain.h"
#include "rifle/Hit_Head.h"
#include "rifle/Hit_Heart.h"
#include "rifle/Hit_Lungs.h"
#include "rifle/RifleWorld.h"
#include "rifle/camRAy.h"
#include "rifle/follow.h"

using platform::GameObject;

namespace {
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

struct ZoneCase {
    const char* name;
    const char* tag;
    HitReceiver* (*add)(GameObject&);
    float z;  // of the zone's centre, on the line of sight
    const char* label;
    const char* distance;
};

template <class Zone>
HitReceiver* add(GameObject& o) {
    return o.addComponent<Zone>();
}

// Zones are spheres of radius 0.5: the point under the crosshair lies half a
// unit nearer than the zone's position, so every case would read one less
// if the distance were measured to the hit point.
const ZoneCase kZones[] = {
    {"Head", "Head", add<Hit_Head>, 153.6f, "HEAD", "154M"},
    {"Body", "Untagged", add<Hit_Body>, 80.7f, "BODY", "81M"},
    {"Brain", "Brain", add<Hit_Brain>, 40.8f, "BODY", "41M"},
    {"Heart", "Heart", add<Hit_Heart>, 12.6f, "BODY", "13M"},
    {"Lungs", "Lungs", add<Hit_Lungs>, 999.7f, "BODY", "1000M"},
};
}  // namespace

// The aim ray on the rig's main camera, at eye height 1.6 looking along +Z.
class AimRayTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        buildSingleRifleRig();
        frames(2);
    }
    GameObject* buildZone(const ZoneCase& c) {
        GameObject* root = engine().createObject("Animal");
        GameObject* zone = engine().createObject(c.name, root);
        zone->setTag(c.tag);
        zone->transform().setPosition(glm::vec3(0.0f, 1.6f, c.z));
        zone->addComponent<platform::physics::SphereCollider>(0.5f);
        c.add(*zone);
        return root;
    }
    platform::anim::AnimatorController* pulse() const {
        return rig_.simpleAim->gameObject().getComponent<platform::anim::AnimatorController>();
    }
    bool labelsShown() const { return rig_.zoneText->enabled() && rig_.distanceText->enabled(); }
    bool labelsHidden() const { return !rig_.zoneText->enabled() && !rig_.distanceText->enabled(); }
};

class AimRayZoneTest : public AimRayTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(AimRayZoneTest, AZoneReadsItsLabelAndTheRoundedMetresToItsOwnPosition) {
    const ZoneCase& c = GetParam();
    buildZone(c);
    frames(2);
    EXPECT_EQ(rig_.simpleAim->color, kGreen);
    EXPECT_TRUE(follow::followChk);
    ASSERT_TRUE(labelsShown());
    EXPECT_EQ(rig_.zoneText->text(), c.label);
    EXPECT_EQ(rig_.distanceText->text(), c.distance);
}

INSTANTIATE_TEST_SUITE_P(Zones, AimRayZoneTest, ::testing::ValuesIn(kZones),
                         [](const auto& item) { return std::string(item.param.name); });

TEST_F(AimRayTest, DistanceTextRoundsHalvesAwayFromZero) {
    EXPECT_EQ(camRAy::distanceText(153.6f), "154M");
    EXPECT_EQ(camRAy::distanceText(40.5f), "41M");
    EXPECT_EQ(camRAy::distanceText(40.49f), "40M");
    EXPECT_EQ(camRAy::distanceText(0.2f), "0M");
}

// Green and pulsing on a zone; the sky leaves everything as it was; any
// other collider turns the marker red, stops the pulse and hides the labels.
TEST_F(AimRayTest, TheMarkerIsGreenOnAZoneRedOnAnythingElseAndUnchangedOnTheSky) {
    ASSERT_NE(pulse(), nullptr);
    EXPECT_FALSE(pulse()->enabled());
    GameObject* animal = buildZone(kZones[1]);
    frames(2);
    EXPECT_EQ(rig_.simpleAim->color, kGreen);
    EXPECT_TRUE(pulse()->enabled());
    EXPECT_TRUE(labelsShown());

    engine().destroy(animal);
    frames(3);
    EXPECT_EQ(rig_.simpleAim->color, kGreen) << "the sky changed the marker";
    EXPECT_TRUE(pulse()->enabled());
    EXPECT_TRUE(labelsShown());

    buildWall(30.0f);
    frames(2);
    EXPECT_EQ(rig_.simpleAim->color, kRed);
    EXPECT_FALSE(pulse()->enabled());
    EXPECT_TRUE(labelsHidden());

    // A zone behind the wall stays out of sight.
    buildZone(kZones[0]);
    follow::followChk = false;
    frames(2);
    EXPECT_EQ(rig_.simpleAim->color, kRed);
    EXPECT_FALSE(follow::followChk);
}

// A shot fired later in the frame than the aim ray hands the view to the
// kill-cam: the labels are gone from that frame's picture on.
struct TakesTheView : platform::ComponentOf<TakesTheView> {
    platform::render::Camera* view = nullptr;
    void onFrame() override { view->setEnabled(false); }
};

TEST_F(AimRayTest, TheLabelsAreHiddenInTheFrameTheKillCamTakesTheView) {
    buildZone(kZones[0]);
    frames(2);
    ASSERT_TRUE(labelsShown());
    engine().createObject("Trigger")->addComponent<TakesTheView>()->view = rig_.mainCamera;
    frames(1);
    EXPECT_TRUE(labelsHidden());
}

// The pulse is the marker's own clip: while it runs the marker's rectangle
// swells and settles.
TEST_F(AimRayTest, ThePulseResizesTheMarker) {
    buildZone(kZones[0]);
    auto* rect = rig_.simpleAim->gameObject().getComponent<platform::ui::UiRect>();
    ASSERT_NE(rect, nullptr);
    std::set<float> sizes;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        sizes.insert(rect->sizeDelta.x);
    }
    EXPECT_GE(sizes.size(), 2u);
}
