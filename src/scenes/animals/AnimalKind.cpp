/*
 * Holds one fixed row of stats per animal kind and hands out references to it. Rows are found by
 * position alone, so a reordered or missing row would give a kind another animal's stats.
 */
#include "scenes/animals/AnimalKind.h"

const std::array<AnimalInfo, kAllAnimalKinds.size()>& animalTable() {
    // In AnimalKind order: kind, dinosaur, size, score, speed, call, death cry.
    static constexpr std::array<AnimalInfo, kAllAnimalKinds.size()> table{{
        {AnimalKind::Brachiosaurus, true, 7.0f, 30, 2.5f, "roar", "death"},
        {AnimalKind::Deer, false, 1.1f, 10, 3.0f, "deer_call", "death"},
        {AnimalKind::Triceratops, true, 4.5f, 20, 2.5f, "roar", "death"},
        {AnimalKind::Fox, false, 0.55f, 10, 3.5f, "dog_bark", "death"},
        {AnimalKind::Hippopotamus, false, 3.0f, 15, 2.0f, "bear_growl", "death"},
        {AnimalKind::Bear, false, 1.6f, 15, 2.5f, "bear_growl", "death"},
        {AnimalKind::Rhinoceros, false, 2.8f, 15, 2.5f, "bear_growl", "death"},
        {AnimalKind::Dimetrodon, true, 1.6f, 15, 2.5f, "roar", "death"},
        {AnimalKind::Tyrannosaur, true, 4.5f, 30, 3.0f, "roar", "death"},
        {AnimalKind::Stag, false, 1.35f, 12, 3.0f, "deer_call", "death"},
        {AnimalKind::Stegosaurus, true, 4.5f, 20, 2.0f, "roar", "death"},
        {AnimalKind::Lion, false, 1.5f, 15, 3.0f, "lion_roar", "death"},
    }};
    return table;
}

// The enum value is the index, so Deer (1) reads the second row. The kind field is not compared,
// and kind must be one of the enumerators because operator[] makes no promise to check the range.
const AnimalInfo& animalInfo(AnimalKind kind) { return animalTable()[static_cast<std::size_t>(kind)]; }
