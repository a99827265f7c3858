/*
 * Builds the world the rifle tests run in, on top of the engine fixture: a floor, a shared dead
 * body, and on request a rifle rig, animals, a reward controller and walls. SetUp must run first,
 * since every animal points at the dead body made there. The rig is kept in rig_, which gun() and
 * the tests read, so a rig has to be built before either is used.
 */
#include "rifle/RifleWorld.h"

#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Head.h"

using platform::GameObject;

void RifleWorld::SetUp() {
    EngineTest::SetUp();
    engine().systemOrAdd<platform::input::InputSystem>();
    GameObject* ground = engine().createObject("Ground");
    ground->setTag("scene");
    ground->transform().setPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
    ground->addComponent<platform::physics::BoxCollider>(glm::vec3(4000.0f, 1.0f, 4000.0f));

    deadBody_ = engine().createTemplate("DeadDeer");
    engine().createObject("Body", deadBody_);
    engine().createObject("Head", deadBody_);
}

platform::input::ScriptedInput& RifleWorld::input() {
    return engine().systemOrAdd<platform::input::InputSystem>().scripted();
}

RifleRig& RifleWorld::buildRig(RifleRig::Settings settings) {
    // The returned reference is to the member, so a second build overwrites the rig seen through
    // an earlier reference.
    rig_ = buildRifleRig(engine(), settings);
    return rig_;
}

RifleRig& RifleWorld::buildSingleRifleRig() {
    RifleRig::Settings settings;
    settings.rifles = {RifleTraits{}};
    settings.touchRig = false;
    return buildRig(settings);
}

RifleWorld::Animal RifleWorld::buildAnimal(const glm::vec3& at, int hp) {
    Animal animal;
    GameObject* root = engine().createObject("Deer");
    root->transform().setPosition(at);
    // The half turn maps local +Z to world -Z. For an animal at z = 60 the head's local offset of
    // 1.2 lands at z = 58.8, nearer to a player at the origin than the body.
    root->transform().setEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    animal.health = root->addComponent<DamageManager>();
    animal.health->hp = hp;
    animal.health->deadbody = {deadBody_, deadBody_, deadBody_};

    GameObject* body = engine().createObject("Body", root);
    body->transform().setLocalPosition(glm::vec3(0.0f, 1.2f, 0.0f));
    body->addComponent<platform::physics::BoxCollider>(glm::vec3(1.0f, 1.0f, 1.6f));
    animal.body = body->addComponent<Hit_Body>();

    GameObject* head = engine().createObject("Head", root);
    head->setTag("Head");
    // In front of the body (the animal faces the player), at eye height.
    head->transform().setLocalPosition(glm::vec3(0.0f, 1.6f, 1.2f));
    // The sphere's centre is 1.2 ahead and its back reaches 0.9, clear of the body box, which ends
    // at 0.8, so the two zones do not overlap.
    head->addComponent<platform::physics::SphereCollider>(0.3f);
    animal.head = head->addComponent<Hit_Head>();
    animal.root = root;
    return animal;
}

GamePlay_UI_Handler& RifleWorld::buildFlowController() {
    GameObject* flow = engine().createObject("GameController");
    flow->setTag("GameController");
    GameObject* hitText = engine().createObject("HitText", flow);
    hitText->addComponent<platform::ui::Text>();
    GameObject* scoreText = engine().createObject("ScoreText", flow);
    scoreText->addComponent<platform::ui::Text>();
    auto* handler = flow->addComponent<GamePlay_UI_Handler>();
    handler->hitText = hitText;
    handler->ScoreText = scoreText;
    handler->kills = std::vector<int>(41, 1);
    return *handler;
}

GameObject* RifleWorld::buildWall(float z, const char* tag) {
    GameObject* wall = engine().createObject("Wall");
    wall->setTag(tag);
    wall->transform().setPosition(glm::vec3(0.0f, 1.6f, z));
    // The box is 0.5 thick, so a wall at z = 30 is first met at 29.75.
    wall->addComponent<platform::physics::BoxCollider>(glm::vec3(20.0f, 20.0f, 0.5f));
    return wall;
}
