#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Image;
}

// A fill bar over the animal AI kit's health of the animal on the same
// object. The bar's container (the parent of Healthbar) is shown on every
// refresh and hidden once the bar is empty.
class Change_Health_Bar : public platform::ComponentOf<Change_Health_Bar> {
public:
    platform::Ref<platform::ui::Image> Healthbar;
    float currentHelth = 0.0f;
    float TotalHealth = 0.0f;

    void ChangeHealthBar();

    void onStart() override;

private:
    void readKit();
};
