#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/EngineSystem.h"

namespace platform {
class Engine;
}

namespace platform::ai {

class AnimalAI;

// The AI-kit animals of an engine, in the order they were enabled, and the
// news of shots that reaches them. A shot is told twice: when it is fired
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

    void sceneUnloaded(Engine&) override { animals_.clear(); }

  private:
    std::vector<AnimalAI*> animals_;
};

}  // namespace platform::ai
