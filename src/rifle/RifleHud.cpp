#include "rifle/RifleHud.h"

#include <cctype>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"

using platform::GameObject;
using platform::ui::Image;
using platform::ui::Text;
using platform::ui::UiRect;

namespace {
constexpr glm::vec4 kAir{0.8f, 0.93f, 1.0f, 0.9f};
constexpr glm::vec4 kWinded{1.0f, 0.3f, 0.2f, 0.95f};

Text* label(platform::Engine& engine, GameObject& hud, const char* name, glm::vec2 position, glm::vec2 size,
            int fontSize) {
    GameObject* o = engine.createObject(name, &hud);
    o->addComponent<UiRect>()->place({0.0f, 0.0f}, position, size);
    auto* text = o->addComponent<Text>("", fontSize);
    text->bold = true;
    return text;
}

void show(platform::Component* widget, bool on) {
    if (widget && widget->enabled() != on) widget->setEnabled(on);
}
}  // namespace

std::string RifleHud::roundsText(const Gun& gun) {
    if (gun.gunState == 3 || gun.gunState == 4) return "RELOADING";
    return std::to_string(gun.AmmoIn) + " + " + std::to_string(gun.Clip);
}

std::string RifleHud::nameText(const Gun& gun) {
    std::string name = gun.gameObject().name();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void RifleHud::onLateFrame() {
    const Gun* gun = Gun::instance.get();
    if (Text* text = rifleName.get()) text->setText(gun ? nameText(*gun) : "");
    if (Text* text = rounds.get()) text->setText(gun ? roundsText(*gun) : "");

    const FirstPersonLook* look = gun ? gun->FPSmotor.get() : nullptr;
    const platform::render::Camera* view = gun ? gun->NormalCamera.get() : nullptr;
    const bool gauge = look && view && view->enabled() && (gun->Zooming || look->air() < 1.0f);
    show(breathGauge.get(), gauge);
    Image* fill = breathFill.get();
    show(fill, gauge);
    if (fill && look) {
        fill->setFillAmount(look->air());
        fill->color = look->winded() ? kWinded : kAir;
    }
}

RifleHud* RifleHud::build(platform::Engine& engine, GameObject& hud) {
    GameObject* o = engine.createObject("RifleHud", &hud);
    o->addComponent<UiRect>()->stretch();
    auto* self = o->addComponent<RifleHud>();
    // Beside the pause button.
    self->rifleName = label(engine, *o, "RifleName", {128, 14}, {360, 30}, 24);
    self->rounds = label(engine, *o, "Rounds", {128, 40}, {360, 46}, 38);

    GameObject* frame = engine.createObject("BreathGauge", o);
    frame->addComponent<UiRect>()->place({0.5f, 0.5f}, {0, 150}, {200, 12});
    auto* back = frame->addComponent<Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
    back->raycastTarget = false;
    back->setEnabled(false);
    GameObject* fillObject = engine.createObject("BreathAir", frame);
    fillObject->addComponent<UiRect>()->stretch();
    auto* fill = fillObject->addComponent<Image>(kAir);
    fill->raycastTarget = false;
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->setEnabled(false);
    self->breathGauge = back;
    self->breathFill = fill;
    return self;
}
