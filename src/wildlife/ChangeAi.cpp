/*
 * Measures the distance to the player each frame and, inside the limit, swaps this animal for a
 * copy of AggrasiveModel. onFrame decides; InstiateAggrasiveAnimal places the copy, then passes on
 * the hit points and the list entry, and asks for its own removal last.
 */
#include "wildlife/ChangeAi.h"

#include "hunt/DamageManager.h"
#include "hunt/LevelsContoller.h"
#include "platform/ai/AnimalAI.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"

void ChangeAi::onStart() {
    navAgent = getComponent<platform::nav::NavAgent>();
    animalAi = getComponent<platform::ai::AnimalAI>();
    Target = player_.find(engine());
}

void ChangeAi::onFrame() {
    platform::GameObject* player = player_.find(engine());
    Target = player;
    if (!player) return;
    distance = glm::distance(player->transform().position(), transform().position());
    if (distance < max_followdistance) {
        if (platform::nav::NavAgent* agent = navAgent.get(); agent && !agent->enabled())
            agent->setEnabled(true);
        InstiateAggrasiveAnimal();
    }
}

void ChangeAi::InstiateAggrasiveAnimal() {
    const platform::GameObject* model = AggrasiveModel.get();
    // With no model set the animal stays as it is, and the attempt repeats on each frame the
    // player is near.
    if (!model) return;
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    platform::GameObject* copy = engine().instantiate(*model, nullptr, &position, &rotation);
    const DamageManager* passive = getComponent<DamageManager>();
    if (auto* aggressive = copy->getComponent<DamageManager>(); passive && aggressive)
        aggressive->hp = passive->hp;
    // Both objects must still exist here, so this comes before the destroy.
    if (LevelsContoller* setup = LevelsContoller::instance.get()) setup->replaceAnimal(gameObject(), *copy);
    engine().destroy(&gameObject());
}
