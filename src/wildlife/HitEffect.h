#pragma once

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// Effect settings kept on an animal for its hits; the game reads neither at
// run time.
class HitEffect : public platform::ComponentOf<HitEffect> {
public:
    platform::ObjectRef Effect;

    // Seconds; negative values are stored as 0.
    float DestroyAfter() const { return destroyAfter_; }
    void setDestroyAfter(float seconds) { destroyAfter_ = std::max(0.0f, seconds); }

private:
    float destroyAfter_ = 5.0f;
};
