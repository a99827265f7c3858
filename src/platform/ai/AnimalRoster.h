#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectRef.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace platform::ai {

class AnimalAI;

// The AI-kit animals of an engine, in the order they were enabled, the
// hunters outside the kit (animals of the game's own that chase a target,
// counted with the kit's chargers of that target), and the news of shots
// that reaches the kit's animals. A shot is told twice: when it is fired
// (heard within each animal's hearing radius of where it was fired) and where
// it struck (seen within each animal's sight radius of that point). What an
// animal does with it is its own affair (AnimalAI).
class AnimalRoster : public EngineSystem {
public:
    static AnimalRoster& of(Engine& engine);

    void shotFired(const glm::vec3& origin) const;
    void shotLanded(const glm::vec3& point, const glm::vec3& origin) const;

    const std::vector<AnimalAI*>& animals() const { return animals_; }
    void add(AnimalAI& animal);
    void remove(AnimalAI& animal);

    // A hunter outside the kit takes up (or gives up) a charger's place on target.
    void joinHunt(const GameObject& hunter, const GameObject& target);
    void leaveHunt(const GameObject& hunter);
    // Hunters outside the kit on target that still exist.
    int huntersOutsideTheKit(const GameObject& target) const;

    void sceneUnloaded(Engine&) override {
        animals_.clear();
        hunts_.clear();
    }

private:
    struct Hunt {
        ObjectRef hunter;
        ObjectRef target;
    };
    std::vector<AnimalAI*> animals_;
    std::vector<Hunt> hunts_;
};

}  // namespace platform::ai
