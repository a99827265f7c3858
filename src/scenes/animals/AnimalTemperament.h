#pragma once

#include <array>
#include <string_view>

#include "scenes/animals/AnimalKind.h"

// What an animal turns into once the player comes within reach of it
// (ChangeAi): nothing, a chaser that bites through its attack collider
// (PrisonDogcontroller and damageGiver), or an AI-kit hunter whose own attack
// step hurts the player.
enum class AggressiveForm { None, Biter, Hunter };

// How each kind behaves under the animal AI kit. Grazers are shy and flee in
// herds; bears, tyrannosaurs and lions are bold: provoked (a shot heard, a
// hit seen, a wound, the player close by), they turn and charge the player.
// Every kind with an aggressive form turns into it within 25 units of the
// player: hippos and rhinos when they wander that close, the bold kinds at
// the end of their charge.
struct AnimalTemperament {
    AnimalKind kind;
    int aggression;
    float walkSpeed;
    float runSpeed;
    float sightRadius;
    AggressiveForm form;
    // The aggressive form's strike: damage per strike (a Biter's bite is the
    // attack collider's damageGiver), seconds between strikes (the Biter's
    // punchRate, the Hunter's attack interval) and, for a Hunter, on the run.
    float attackDamage;
    float attackInterval;
    bool runAttack;
    // SoundBank clips: the call given when it turns on the player.
    std::string_view alertSound;
};

const AnimalTemperament& temperamentOf(AnimalKind kind);
