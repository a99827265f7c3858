#include "scenes/animals/AnimalKind.h"

const std::array<AnimalInfo, kAllAnimalKinds.size()>& animalTable() {
    // In AnimalKind order: kind, dinosaur, size, hp, score, speed, call, death cry.
    static constexpr std::array<AnimalInfo, kAllAnimalKinds.size()> table{{
        {AnimalKind::Brachiosaurus, true, 7.0f, 200, 30, 2.5f, "roar", "death"},
        {AnimalKind::Deer, false, 1.1f, 100, 10, 3.0f, "deer_call", "death"},
        {AnimalKind::Triceratops, true, 4.5f, 160, 20, 2.5f, "roar", "death"},
        {AnimalKind::Fox, false, 0.55f, 60, 10, 3.5f, "dog_bark", "death"},
        {AnimalKind::Hippopotamus, false, 3.0f, 150, 15, 2.0f, "bear_growl", "death"},
        {AnimalKind::Bear, false, 1.6f, 130, 15, 2.5f, "bear_growl", "death"},
        {AnimalKind::Rhinoceros, false, 2.8f, 150, 15, 2.5f, "bear_growl", "death"},
        {AnimalKind::Dimetrodon, true, 1.6f, 100, 15, 2.5f, "roar", "death"},
        {AnimalKind::Tyrannosaur, true, 4.5f, 200, 30, 3.0f, "roar", "death"},
        {AnimalKind::Stag, false, 1.35f, 110, 12, 3.0f, "deer_call", "death"},
        {AnimalKind::Stegosaurus, true, 4.5f, 170, 20, 2.0f, "roar", "death"},
        {AnimalKind::Lion, false, 1.5f, 120, 15, 3.0f, "lion_roar", "death"},
    }};
    return table;
}

const AnimalInfo& animalInfo(AnimalKind kind) {
    return animalTable()[static_cast<std::size_t>(kind)];
}
