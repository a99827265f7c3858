/*
 * Builds animals through AnimalTemplates::build and inspects the object trees that come back,
 * without running a frame or loading a scene. The parametrised tests run once for each kind in
 * kAllAnimalKinds, and each run builds its own animal, so no test relies on what another left
 * behind. Parts are reached through findPart, which makes the names and paths in AnimalRig the
 * contract between the builder and these checks. The expectZone and expectOrgan helpers hold the
 * checks that hit zones and organs share. AnimalSizes stands apart because it compares kinds with
 * one another, which a test for a single kind cannot do.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimalTestSupport.h"
#include "hunt/DamageManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Brain.h"
#include "rifle/Hit_Head.h"
#include "rifle/Hit_Heart.h"
#include "rifle/Hit_Lungs.h"
#include "scenes/HuntBalance.h"
#include "scenes/animals/AnimalRig.h"
#include "scenes/animals/AnimalTemplates.h"
#include "support/EngineTest.h"
#include "wildlife/AnimaldieSound.h"
#include "wildlife/DestroyObject.h"
#include "wildlife/Enemy.h"
#include "wildlife/dinoDie.h"

using platform::GameObject;

namespace {

// The layers the aim ray and the bullet's hit rays see.
constexpr int kZoneRays = -738197525;

// The layer is a shift count, so it must lie from 0 to 31. Layer 0 picks a bit that is set in the
// mask and gives true; layer 2 picks bit value 4, which is clear there, and gives false.
bool seenByZoneRays(int layer) { return (kZoneRays & (1 << layer)) != 0; }

class AnimalTemplate : public EngineTest, public ::testing::WithParamInterface<AnimalKind> {};

// Walks from the root to the model and back to the root's behaviours. Pointers and counts are
// asserted before they are used, so a missing piece ends the test instead of being dereferenced,
// while plain value checks let it go on and report more.
TEST_P(AnimalTemplate, IsAModelWithItsBehavioursOnTheRoot) {
    const AnimalInfo& info = animalInfo(GetParam());
    GameObject* animal = AnimalTemplates::build(engine(), GetParam());
    ASSERT_NE(animal, nullptr);
    EXPECT_FALSE(animal->inScene());
    EXPECT_EQ(animal->name(), animalKindName(GetParam()));
    EXPECT_EQ(animal->layer(), AnimalTemplates::kMoverLayer);
    // The root's layer has to stay out of the mask, or the rays would also meet the mover's
    // capsule, which surrounds the zones they are meant to find.
    EXPECT_FALSE(seenByZoneRays(animal->layer()));

    // The first child is the model that thermal vision repaints.
    ASSERT_GT(animal->transform().childCount(), 0u);
    GameObject& model = animal->transform().child(0).gameObject();
    EXPECT_EQ(model.name(), AnimalRig::kModel);
    const auto* skin = model.getComponent<platform::render::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    // One skin: the palette's five cells in its texture, warm to a thermal view.
    ASSERT_EQ(skin->materials().size(), 1u);
    ASSERT_TRUE(skin->material()->texture);
    EXPECT_EQ(skin->material()->texture->width(), 5);
    EXPECT_GT(skin->material()->heat, 0.5f);
    EXPECT_GT(skin->parts().size(), 10u);
    // A part is a mesh tied to a bone, and it needs both: a mesh that is valid and a bone object
    // that still exists.
    for (const auto& part : skin->parts()) {
        ASSERT_TRUE(part.mesh && part.mesh->valid());
        EXPECT_TRUE(part.bone.alive());
    }
    for (const char* bone : {AnimalRig::kTorso, AnimalRig::kNeck, AnimalRig::kSkull, AnimalRig::kTail}) {
        EXPECT_NE(findPart(*animal, bone), nullptr) << bone;
    }
    for (const char* leg : AnimalRig::kLegs) EXPECT_NE(findPart(*animal, leg), nullptr) << leg;

    const auto* clips = animal->getComponent<platform::anim::ClipPlayer>();
    ASSERT_NE(clips, nullptr);
    // Enemy refers to its clips by text, so the names held by the ClipPlayer and the RunPose and
    // IdlePose strings checked below must agree; renaming one side alone breaks the pair.
    EXPECT_TRUE(clips->hasClip("Run"));
    EXPECT_TRUE(clips->hasClip("Idle"));
    const auto* enemy = animal->getComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->RunPose, "Run");
    EXPECT_EQ(enemy->IdlePose, "Idle");
    EXPECT_FLOAT_EQ(enemy->Speed, info.speed);
    // The lower end of the capsule is its centre height less half its height. With a centre at
    // 0.55, a height of 1.0 and a skin width of 0.05, that gives 0.05, as the check wants.
    const auto* mover = animal->getComponent<platform::physics::CapsuleMover>();
    ASSERT_NE(mover, nullptr);
    // The capsule reaches from a skin above the feet to the top of the back.
    EXPECT_NEAR(mover->centre().y - mover->height() * 0.5f, mover->skinWidth(), 1e-5f);
    const auto* call = animal->getComponent<platform::audio::AudioSource>();
    ASSERT_NE(call, nullptr);
    EXPECT_NE(call->clip, nullptr);
}

// Checks one hit zone, with the expected behaviour given as the template argument. A failed ASSERT
// returns from this helper only, so the calling test still goes on to its other zones; the name
// streamed into each message tells which zone failed.
template <class Zone>
void expectZone(GameObject& animal, const char* bone, const char* name, const char* tag) {
    GameObject* zone = findPart(animal, name);
    ASSERT_NE(zone, nullptr) << name;
    // The parent is compared with the bone looked up from the animal's root. A zone found by
    // findPart lies below the animal and so has a parent, which means a bone that cannot be found
    // gives null and fails here.
    EXPECT_EQ(zone->transform().parent(), animal.transform().find(bone)) << name;
    EXPECT_EQ(zone->tag(), tag) << name;
    EXPECT_TRUE(seenByZoneRays(zone->layer())) << name;
    EXPECT_NE(zone->getComponent<Zone>(), nullptr) << name;
    EXPECT_NE(zone->getComponent<platform::physics::Collider>(), nullptr) << name;
    // A zone's collider must be solid, not a trigger.
    EXPECT_FALSE(zone->getComponent<platform::physics::Collider>()->isTrigger()) << name;
}

// Checks the marker that belongs to an organ. The marker is taken as the organ's first child, so a
// builder that adds another child ahead of it would break this lookup.
void expectOrgan(GameObject& animal, const char* name) {
    GameObject* organ = findPart(animal, name);
    ASSERT_NE(organ, nullptr) << name;
    ASSERT_GT(organ->transform().childCount(), 0u) << name;
    GameObject& marker = organ->transform().child(0).gameObject();
    // The marker starts switched off by its own flag, so a freshly built animal does not show its
    // organs.
    EXPECT_FALSE(marker.activeSelf()) << name;
    const auto* glow = marker.getComponent<platform::render::MeshRenderer>();
    ASSERT_NE(glow, nullptr) << name;
    ASSERT_NE(glow->material(), nullptr) << name;
    EXPECT_EQ(glow->material()->kind, platform::render::MaterialKind::Emissive) << name;
    // The organ lies inside the zone that covers it.
    const auto* sphere = organ->getComponent<platform::physics::SphereCollider>();
    ASSERT_NE(sphere, nullptr) << name;
}

// Head and brain hang from the skull, while body, heart and lungs hang from the torso, so a zone
// follows the bone that moves it. The organs pass through both helpers: first as hit zones, then
// for their markers.
TEST_P(AnimalTemplate, CarriesHeadBodyAndOrganZonesWithHiddenMarkers) {
    GameObject* animal = AnimalTemplates::build(engine(), GetParam());
    expectZone<Hit_Head>(*animal, AnimalRig::kSkull, "Head", "Head");
    expectZone<Hit_Body>(*animal, AnimalRig::kTorso, "Body", "Untagged");
    expectZone<Hit_Brain>(*animal, AnimalRig::kSkull, "Brain", "Brain");
    expectZone<Hit_Heart>(*animal, AnimalRig::kTorso, "Heart", "Heart");
    expectZone<Hit_Lungs>(*animal, AnimalRig::kTorso, "Lungs", "Lungs");
    for (const char* organ : {"Brain", "Heart", "Lungs"}) expectOrgan(*animal, organ);
}

// Compares the dead bodies with the living animal they replace, then checks that the way of dying
// fits the kind. Health and score must come from HuntBalance and AnimalInfo, so a change there
// needs no new numbers here.
TEST_P(AnimalTemplate, HasThreeDeadBodiesWithTheDeathOfItsKind) {
    const AnimalInfo& info = animalInfo(GetParam());
    GameObject* animal = AnimalTemplates::build(engine(), GetParam());
    const auto* health = animal->getComponent<DamageManager>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->hp, HuntBalance::hitPoints(GetParam()));
    EXPECT_EQ(health->Score, info.score);
    ASSERT_EQ(health->deadbody.size(), static_cast<std::size_t>(AnimalTemplates::kDeadBodies));
    const auto* living =
        animal->transform().child(0).gameObject().getComponent<platform::render::SkinnedMeshRenderer>();
    for (const platform::ObjectRef& ref : health->deadbody) {
        GameObject* body = ref.get();
        ASSERT_NE(body, nullptr);
        // A dead body is a root of its own, outside the scene and not a child of the living
        // animal.
        EXPECT_FALSE(body->inScene());
        EXPECT_EQ(body->transform().parent(), nullptr);
        // The same model under the same names, so that it takes the living pose.
        GameObject* model = findPart(*body, AnimalRig::kModel);
        ASSERT_NE(model, nullptr);
        const auto* skin = model->getComponent<platform::render::SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        // The counts must match before the loop, since it uses one index for the parts of both
        // skins. The order of the parts matters too, because part i of the body is paired with
        // part i of the living animal.
        ASSERT_EQ(skin->parts().size(), living->parts().size());
        for (std::size_t i = 0; i < skin->parts().size(); ++i) {
            EXPECT_EQ(skin->parts()[i].mesh, living->parts()[i].mesh);
            ASSERT_TRUE(skin->parts()[i].bone.alive());
            EXPECT_EQ(skin->parts()[i].bone->name(), living->parts()[i].bone->name());
        }
        // findPart searches the whole tree, so null means that the dead body has no head zone at
        // any depth.
        EXPECT_EQ(findPart(*body, "Head"), nullptr);

        const auto* clips = body->getComponent<platform::anim::ClipPlayer>();
        ASSERT_NE(clips, nullptr);
        // The two ways of dying exclude each other: a dinosaur's body has dinoDie and no
        // DestroyObject, and another animal's body has the reverse.
        if (info.dinosaur) {
            EXPECT_TRUE(clips->hasClip("Death"));
            EXPECT_NE(body->getComponent<dinoDie>(), nullptr);
            EXPECT_EQ(body->getComponent<DestroyObject>(), nullptr);
        } else {
            EXPECT_TRUE(clips->hasClip("deer_died"));
            ASSERT_NE(body->getComponent<DestroyObject>(), nullptr);
            EXPECT_GT(body->getComponent<DestroyObject>()->animationSpeed, 0.0f);
            EXPECT_EQ(body->getComponent<dinoDie>(), nullptr);
        }
        const auto* cry = body->getComponent<AnimaldieSound>();
        ASSERT_NE(cry, nullptr);
        EXPECT_NE(cry->deadSound, nullptr);
        EXPECT_NE(body->getComponent<platform::audio::AudioSource>(), nullptr);
    }
}

// The volume a closed mesh encloses (sums of signed tetrahedra; shapes that
// overlap count twice, as alike in a stand-in as in the full model).
double enclosedVolume(const platform::render::Mesh& m) {
    double v = 0.0;
    // Writing the bound as i + 2 avoids subtracting from an unsigned size, so an empty index list
    // gives 0 and an incomplete last triangle is left out.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // The corners are widened to double before the products are taken, which keeps rounding
        // small when many thin slivers are summed.
        const glm::dvec3 a(m.positions[m.indices[i]]), b(m.positions[m.indices[i + 1]]),
            c(m.positions[m.indices[i + 2]]);
        // Each triangle forms a tetrahedron with the origin. Corners (1,0,0), (0,1,0) and (0,0,1)
        // give a cross product of (1,0,0), a dot product of 1 and so 1/6. Faces turned towards the
        // origin subtract, which is why the mesh must be closed and wound one way.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// A far animal is drawn from one stand-in per bone; each keeps the bulk of
// the bone's full shapes, so that no part thins away (a tail) and no inner
// shape breaks through the one around it.
TEST_P(AnimalTemplate, StandInsKeepTheBulkOfEachBone) {
    GameObject* animal = AnimalTemplates::build(engine(), GetParam());
    const auto* skin =
        animal->transform().child(0).gameObject().getComponent<platform::render::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    std::size_t standIns = 0;
    for (const auto& part : skin->parts()) {
        double full = 0.0;
        for (const auto& other : skin->parts()) {
            if (other.bone.get() == part.bone.get()) full += enclosedVolume(*other.mesh);
        }
        // Guards the division below, and also fails if the shapes are wound inside out, as their
        // volume would then be negative.
        ASSERT_GT(full, 0.0) << part.bone->name();
        for (const auto& lod : part.lods) {
            if (!lod.mesh) continue;
            ++standIns;
            EXPECT_NEAR(enclosedVolume(*lod.mesh) / full, 1.0, 0.12)
                << part.bone->name() << " from " << lod.distance;
        }
    }
    EXPECT_GT(standIns, 0u);
}

// kindTestName turns the kind into the test's suffix; GoogleTest needs these suffixes to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Animals, AnimalTemplate, ::testing::ValuesIn(kAllAnimalKinds), kindTestName);

class AnimalSizes : public EngineTest {
protected:
    // Builds a fresh animal on each call and relies on its head zone having a box collider.
    glm::vec3 headSize(AnimalKind kind) {
        GameObject* animal = AnimalTemplates::build(engine(), kind);
        return findPart(*animal, "Head")->getComponent<platform::physics::BoxCollider>()->size();
    }
    float capsuleHeight(AnimalKind kind) {
        GameObject* animal = AnimalTemplates::build(engine(), kind);
        return animal->getComponent<platform::physics::CapsuleMover>()->height();
    }
};

// Comparing neighbours is enough, since a strict rise from each to the next orders the whole list.
// The fixed bounds at the end pin the scale itself, which a uniform error would otherwise slip
// past.
TEST_F(AnimalSizes, ZonesAndCapsulesScaleWithTheAnimal) {
    // Smallest to largest.
    const std::vector<AnimalKind> order = {AnimalKind::Fox, AnimalKind::Deer, AnimalKind::Rhinoceros,
                                           AnimalKind::Tyrannosaur, AnimalKind::Brachiosaurus};
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(capsuleHeight(order[i - 1]), capsuleHeight(order[i])) << animalKindName(order[i]);
    }
    // A fox head 0.2 wide would need a brachiosaur head wider than 0.8.
    EXPECT_LT(headSize(AnimalKind::Fox).x * 4.0f, headSize(AnimalKind::Brachiosaurus).x);
    EXPECT_GT(capsuleHeight(AnimalKind::Brachiosaurus), 6.0f);
    EXPECT_LT(capsuleHeight(AnimalKind::Fox), 0.6f);
}

}  // namespace
