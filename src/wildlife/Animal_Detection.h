#pragma once

#include "platform/core/Component.h"

// A marker on detectable animals; it has no behaviour of its own.
class Animal_Detection : public platform::ComponentOf<Animal_Detection> {};
