#pragma once

#include <array>
#include <string_view>

// The kinds of animal the levels ask for. The hunt scene holds one template
// per kind; levels pick theirs through the level table.
enum class AnimalKind {
    Brachiosaurus,
    Deer,
    Triceratops,
    Fox,
    Hippopotamus,
    Bear,
    Rhinoceros,
    Dimetrodon,
    Tyrannosaur,
    Stag,
    Stegosaurus,
    Lion,
};

inline constexpr std::array<AnimalKind, 12> kAllAnimalKinds = {
    AnimalKind::Brachiosaurus, AnimalKind::Deer, AnimalKind::Triceratops, AnimalKind::Fox,
    AnimalKind::Hippopotamus,  AnimalKind::Bear, AnimalKind::Rhinoceros,  AnimalKind::Dimetrodon,
    AnimalKind::Tyrannosaur,   AnimalKind::Stag, AnimalKind::Stegosaurus, AnimalKind::Lion,
};

constexpr std::string_view animalKindName(AnimalKind kind) {
    switch (kind) {
        case AnimalKind::Brachiosaurus:
            return "Brachiosaurus";
        case AnimalKind::Deer:
            return "Deer";
        case AnimalKind::Triceratops:
            return "Triceratops";
        case AnimalKind::Fox:
            return "Fox";
        case AnimalKind::Hippopotamus:
            return "Hippopotamus";
        case AnimalKind::Bear:
            return "Bear";
        case AnimalKind::Rhinoceros:
            return "Rhinoceros";
        case AnimalKind::Dimetrodon:
            return "Dimetrodon";
        case AnimalKind::Tyrannosaur:
            return "Tyrannosaur";
        case AnimalKind::Stag:
            return "Stag";
        case AnimalKind::Stegosaurus:
            return "Stegosaurus";
        case AnimalKind::Lion:
            return "Lion";
    }
    return "Animal";
}

// Per-kind template data. size is the torso length in metres: the model, its
// hit zones, its capsule and its clips' stride all scale with it.
struct AnimalInfo {
    AnimalKind kind;
    // Dinosaurs die with the "Death" clip (dinoDie), mammals with "deer_died".
    bool dinosaur;
    float size;
    // Base kill points of the animal's DamageManager (its hit points are
    // set with the rifles' damage: HuntBalance).
    int score;
    // Wandering speed, units per second.
    float speed;
    // SoundBank clips: the animal's call and its death cry.
    std::string_view callSound;
    std::string_view deathSound;
};

const std::array<AnimalInfo, kAllAnimalKinds.size()>& animalTable();
const AnimalInfo& animalInfo(AnimalKind kind);
