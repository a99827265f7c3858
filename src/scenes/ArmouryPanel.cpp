#include "scenes/ArmouryPanel.h"

#include "frontend/StartGate.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/RifleModel.h"
#include "scenes/MenuWidgets.h"

using platform::GameObject;

namespace scenes {

ArmouryPanelHandles ArmouryPanel::build(platform::Engine& engine, GameObject& parent, std::function<void()> start,
                                        std::function<void()> back) {
    ArmouryPanelHandles handles;
    GameObject* panel = engine.createObject("GunSelectionPanel", &parent);
    panel->addComponent<platform::ui::UiRect>()->stretch();
    handles.panel = panel;

    GameObject* header = MenuWidgets::card(engine, *panel, "ArmouryHeader", {0.5f, 0.0f}, {0, 0}, {1280, 110},
                                           glm::vec4(0.07f, 0.1f, 0.08f, 1.0f));
    MenuWidgets::label(engine, *header, "ArmouryTitle", "ARMOURY", {0.5f, 0.5f}, {0, 0}, {600, 90}, 56)->bold = true;
    MenuWidgets::button(engine, *header, "ArmouryBack", "BACK", {0.0f, 0.5f}, {20, 0}, {180, 80}, std::move(back),
                        MenuWidgets::kSecondary);

    GameObject* footer = MenuWidgets::card(engine, *panel, "RifleCard", {0.5f, 1.0f}, {0, 0}, {1280, 180},
                                           MenuWidgets::kCard);
    const RifleTraits rifle = defaultRifles().front();
    MenuWidgets::label(engine, *footer, "RifleName", rifle.name, {0.0f, 0.5f}, {40, -28}, {420, 60}, 44)->bold = true;
    MenuWidgets::label(engine, *footer, "RifleSpec",
                       "Damage " + std::to_string(rifle.damage) + "   Magazine " + std::to_string(rifle.clipSize),
                       {0.0f, 0.5f}, {40, 30}, {420, 44}, 28);
    GameObject* owned = MenuWidgets::card(engine, *footer, "Selectbtn", {0.5f, 0.5f}, {0, 0}, {200, 64},
                                          glm::vec4(0.3f, 0.62f, 0.32f, 1.0f));
    MenuWidgets::label(engine, *owned, "Caption", "OWNED", {0.5f, 0.5f}, {0, 0}, {200, 64}, 30)->bold = true;

    GameObject* startObject = MenuWidgets::button(engine, *footer, "StartButton", "START", {1.0f, 0.5f}, {-40, 0},
                                                  {320, 120}, std::move(start), MenuWidgets::kPrimary, 48);
    handles.startButton = startObject->getComponent<platform::ui::Button>();
    handles.startButton->setInteractable(false);

    handles.gate = panel->addComponent<StartGate>();
    handles.gate->startButton = handles.startButton;
    handles.gate->ownedMark = owned->ref();
    panel->setActive(false);
    return handles;
}

}  // namespace scenes
