#pragma once

// The health of an animal driven by the animal AI kit, as the health bar
// reads it. The kit's main component (or a companion on the same object)
// implements it; Change_Health_Bar finds it with getComponent.
class AnimalKitHealth {
public:
    virtual float kitStartingHealth() const = 0;
    virtual float kitCurrentHealth() const = 0;

protected:
    AnimalKitHealth() = default;
    AnimalKitHealth(const AnimalKitHealth&) = default;
    AnimalKitHealth& operator=(const AnimalKitHealth&) = default;
    ~AnimalKitHealth() = default;
};
