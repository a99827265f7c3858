#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scenes/animals/AnimalKind.h"

// Test names of the kinds, for TEST_P over kAllAnimalKinds.
inline std::string kindTestName(const ::testing::TestParamInfo<AnimalKind>& info) {
    return std::string(animalKindName(info.param));
}
