/*
 * Keeps one constant row per animal kind saying how it moves, how far it sees and how it strikes,
 * and returns the row for a given kind. Rows without an aggressive form leave damage and interval
 * at zero.
 */
#include "scenes/animals/AnimalTemperament.h"

#include "platform/ai/AnimalAISettings.h"

namespace {

using F = AggressiveForm;
using K = AnimalKind;
// Taken from the AI kit's settings instead of repeated here, so the table follows if those levels
// change.
constexpr int kShy = platform::ai::kShy;
constexpr int kBold = platform::ai::kBold;

// In AnimalKind order: kind, aggression, walk, run, sight, form, damage, interval, run-attack, call.
constexpr std::array<AnimalTemperament, kAllAnimalKinds.size()> kTable{{
    {K::Brachiosaurus, kShy, 1.2f, 4.5f, 35.0f, F::None, 0.0f, 0.0f, false, "roar"},
    {K::Deer, kShy, 1.4f, 8.0f, 30.0f, F::None, 0.0f, 0.0f, false, "deer_call"},
    {K::Triceratops, kShy, 1.2f, 6.0f, 30.0f, F::None, 0.0f, 0.0f, false, "roar"},
    {K::Fox, kShy, 1.5f, 8.0f, 25.0f, F::None, 0.0f, 0.0f, false, "dog_bark"},
    {K::Hippopotamus, kShy, 1.0f, 5.5f, 25.0f, F::Biter, 10.0f, 1.4f, false, "bear_growl"},
    {K::Bear, kBold, 1.2f, 6.5f, 30.0f, F::Biter, 10.0f, 1.1f, false, "bear_growl"},
    {K::Rhinoceros, kShy, 1.2f, 7.0f, 25.0f, F::Biter, 10.0f, 1.3f, false, "bear_growl"},
    {K::Dimetrodon, kShy, 1.0f, 5.0f, 25.0f, F::None, 0.0f, 0.0f, false, "roar"},
    {K::Tyrannosaur, kBold, 1.5f, 6.0f, 30.0f, F::Hunter, 25.0f, 1.5f, false, "roar"},
    {K::Stag, kShy, 1.4f, 8.5f, 30.0f, F::None, 0.0f, 0.0f, false, "deer_call"},
    {K::Stegosaurus, kShy, 1.0f, 5.0f, 30.0f, F::None, 0.0f, 0.0f, false, "roar"},
    {K::Lion, kBold, 1.5f, 7.5f, 30.0f, F::Hunter, 15.0f, 1.0f, true, "lion_roar"},
}};

}  // namespace

// Looks up by position and never reads the row's kind, so a new kind needs its row at the matching
// place in the table.
const AnimalTemperament& temperamentOf(AnimalKind kind) { return kTable[static_cast<std::size_t>(kind)]; }
