#pragma once

#include <array>
#include <functional>

#include <glm/glm.hpp>

class AnimalModelParts;
struct AnimalRig;

// Proportions of a low-poly animal, in units of its torso length (the kind's
// size scales them to metres). Angles are degrees.
struct AnimalBodyPlan {
    // Torso width, height and length (length is 1 by definition).
    glm::vec3 torso{0.4f, 0.4f, 1.0f};
    // Ground to hip and to shoulder; a biped's front pair are arms of this length.
    float hindLeg = 0.8f;
    float frontLeg = 0.8f;
    float legThickness = 0.1f;
    // Leg x as a fraction of half the torso width; z of the front and hind
    // legs as a fraction of half its length.
    float legSpread = 0.7f;
    float frontReach = 0.75f;
    float hindReach = 0.75f;
    // Sprawling legs lean outwards by this much (dimetrodon).
    float legSplay = 0.0f;
    bool biped = false;
    // Lower legs in the dark paint (socks).
    bool darkSocks = false;

    float neckLength = 0.4f;
    float neckThickness = 0.15f;
    float neckPitch = 40.0f;  // above level
    // Head width, height, length; pitched below level.
    glm::vec3 head{0.18f, 0.2f, 0.32f};
    float headDown = 20.0f;
    float earSize = 0.1f;

    float tailLength = 0.2f;
    float tailThickness = 0.05f;
    float tailDroop = 40.0f;  // below level

    // Coat, light (belly, muzzle), dark (hooves, nose), accent, eye: one
    // cell each of the skin's palette.
    std::array<glm::vec3, 5> palette{glm::vec3(0.5f), glm::vec3(0.8f), glm::vec3(0.15f), glm::vec3(0.4f),
                                     glm::vec3(0.05f)};

    // Kind-specific shapes (horns, antlers, plates, mane ...) added after the
    // common body.
    std::function<void(AnimalModelParts&, const AnimalRig&, const AnimalBodyPlan&)> extras;

    // Height of the torso's centre above the ground.
    float torsoHeight() const {
        return biped ? hindLeg + torso.y * 0.1f : (hindLeg + frontLeg) * 0.5f + torso.y * 0.15f;
    }
};
