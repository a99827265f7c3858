// How many hits each rifle of the hunt needs to kill each kind of animal: the
// rifles' bullets as the hunt scene arms them, the animals as their templates
// build them, the hits through the animals' own head and body zones.

#include <array>
#include <string>
#include <vector>

#include "HuntSceneTest.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Engine.h"
#include "platform/physics/RaycastHit.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Head.h"
#include "scenes/animals/AnimalTemplates.h"

using platform::GameObject;

namespace {

struct KillCase {
    AnimalKind kind;
    // Rifles 0 (the starter) to 5.
    std::array<int, 6> headHits;
    std::array<int, 6> bodyHits;
};

const KillCase kKills[] = {
    {AnimalKind::Deer, {1, 1, 1, 1, 1, 1}, {3, 2, 2, 2, 2, 1}},
    {AnimalKind::Fox, {1, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1}},
    {AnimalKind::Stag, {1, 1, 1, 1, 1, 1}, {3, 3, 2, 2, 2, 1}},
    {AnimalKind::Bear, {2, 2, 1, 1, 1, 1}, {4, 4, 3, 3, 2, 2}},
    {AnimalKind::Lion, {2, 1, 1, 1, 1, 1}, {4, 3, 3, 2, 2, 2}},
    {AnimalKind::Dimetrodon, {2, 1, 1, 1, 1, 1}, {4, 3, 3, 2, 2, 2}},
    {AnimalKind::Hippopotamus, {3, 2, 2, 2, 1, 1}, {7, 6, 5, 4, 3, 3}},
    {AnimalKind::Rhinoceros, {3, 2, 2, 2, 2, 1}, {7, 6, 5, 4, 4, 3}},
    {AnimalKind::Triceratops, {3, 2, 2, 2, 2, 1}, {8, 6, 5, 4, 4, 3}},
    {AnimalKind::Stegosaurus, {3, 3, 2, 2, 2, 1}, {8, 7, 6, 5, 4, 3}},
    {AnimalKind::Tyrannosaur, {3, 3, 2, 2, 2, 1}, {9, 7, 6, 5, 4, 3}},
    {AnimalKind::Brachiosaurus, {3, 3, 2, 2, 2, 1}, {9, 8, 6, 5, 4, 3}},
};

class HuntBalanceTest : public HuntSceneTest {
public:
    using HuntSceneTest::engine;
    using HuntSceneTest::frames;
};

// Hits of the given zone kind until the animal dies (0 if it never does).
// The animal is placed, far below the map, and started first.
template <class Zone>
int hitsToKill(HuntBalanceTest& test, const GameObject& animalTemplate, BulletFlight& bullet) {
    const glm::vec3 at(0.0f, -500.0f, 0.0f);
    GameObject* animal = test.engine().instantiate(animalTemplate, nullptr, &at);
    test.frames(1);
    auto* health = animal->getComponent<DamageManager>();
    Zone* zone = animal->getComponentInChildren<Zone>();
    if (!health || !zone) return 0;
    platform::physics::RaycastHit hit;
    hit.object = platform::ObjectRef(&zone->gameObject());
    hit.point = zone->transform().position();
    int hits = 0;
    while (!health->isDead && hits < 50) {
        zone->OnHit(hit, bullet);
        ++hits;
    }
    test.engine().destroy(animal);
    return health->isDead ? hits : 0;
}

TEST_F(HuntBalanceTest, HitsToKillEachKindWithEachRifleOfTheArmoury) {
    loadLevel(0);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    GameObject* handler = engine().find("GunHanddle");
    ASSERT_NE(handler, nullptr);
    std::vector<BulletFlight*> bullets;
    for (Gun* gun : handler->getComponentsInChildren<Gun>(true)) {
        ASSERT_TRUE(gun->Bullets);
        bullets.push_back(gun->Bullets->getComponent<BulletFlight>());
        ASSERT_NE(bullets.back(), nullptr);
    }
    ASSERT_EQ(bullets.size(), 6u);
    for (const KillCase& c : kKills) {
        const GameObject* animal = AnimalTemplates::build(engine(), c.kind);
        for (std::size_t rifle = 0; rifle < bullets.size(); ++rifle) {
            SCOPED_TRACE(std::string(animalKindName(c.kind)) + ", rifle " + std::to_string(rifle));
            EXPECT_EQ(hitsToKill<Hit_Head>(*this, *animal, *bullets[rifle]), c.headHits[rifle]);
            EXPECT_EQ(hitsToKill<Hit_Body>(*this, *animal, *bullets[rifle]), c.bodyHits[rifle]);
        }
    }
}

}  // namespace
