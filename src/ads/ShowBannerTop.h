#pragma once

#include "platform/core/Component.h"

// Kept with the scenes that carry it; it does nothing.
class ShowBannerTop : public platform::ComponentOf<ShowBannerTop> {
public:
    void onStart() override {}
};
