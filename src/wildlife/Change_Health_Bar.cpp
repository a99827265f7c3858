/*
 * Turns the kit's current and starting health into the fill of an image. onStart only reads the
 * two numbers; the bar itself moves when ChangeHealthBar is called, which reads them again first.
 */
#include "wildlife/Change_Health_Bar.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "wildlife/AnimalKitHealth.h"

namespace {
platform::GameObject* containerOf(const platform::Ref<platform::ui::Image>& bar) {
    platform::ui::Image* image = bar.get();
    if (!image) return nullptr;
    platform::Transform* parent = image->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}
}  // namespace

void Change_Health_Bar::readKit() {
    // Without a kit both fields keep the values they had.
    if (const auto* kit = getComponent<AnimalKitHealth>()) {
        currentHelth = kit->kitCurrentHealth();
        TotalHealth = kit->kitStartingHealth();
    }
}

void Change_Health_Bar::onStart() { readKit(); }

void Change_Health_Bar::ChangeHealthBar() {
    platform::GameObject* container = containerOf(Healthbar);
    if (container) container->setActive(true);
    readKit();
    platform::ui::Image* bar = Healthbar.get();
    if (!bar) return;
    // A kit without a starting health reads as an empty bar.
    bar->setFillAmount(TotalHealth > 0.0f ? currentHelth / TotalHealth : 0.0f);
    // Undoes the activation above when the fill reads back as exactly 0, as with 0 of 80 health.
    if (bar->fillAmount() == 0.0f && container) container->setActive(false);
}
