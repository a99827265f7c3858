#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "scenes/animals/AnimalKind.h"

// Test names of the kinds, for TEST_P over kAllAnimalKinds.
inline std::string kindTestName(const ::testing::TestParamInfo<AnimalKind>& info) {
    return std::string(animalKindName(info.param));
}

// A part of an animal by path ("Model/Torso"), or by name anywhere below it.
inline platform::GameObject* findPart(platform::GameObject& animal, const char* name) {
    if (platform::Transform* t = animal.transform().find(name)) return &t->gameObject();
    for (std::size_t i = 0; i < animal.transform().childCount(); ++i) {
        if (platform::GameObject* found = findPart(animal.transform().child(i).gameObject(), name))
            return found;
    }
    return nullptr;
}
