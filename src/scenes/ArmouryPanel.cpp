/*
 * Builds the armoury panel in one pass and hands Guns_Selection references to the parts it works
 * with: models, cards, lock, notices, price, Buy and the owned mark. That component is created
 * first because the arrow and Buy callbacks capture a reference to it. Clicks then travel from a
 * button through that reference to one of its methods, or to InspectionViews for the view buttons.
 * The cards are filled once, from HuntBalance::rifles, and are not updated here afterwards.
 */
#include "scenes/ArmouryPanel.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frontend/Guns_Selection.h"
#include "frontend/InspectionViews.h"
#include "frontend/StartGate.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchControlRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "rifle/RifleModel.h"
#include "scenes/ArmouryStand.h"
#include "scenes/HuntBalance.h"
#include "scenes/MenuWidgets.h"

using platform::GameObject;
using platform::Ref;

namespace scenes {
namespace {

constexpr glm::vec4 kAmber{0.95f, 0.86f, 0.6f, 1.0f};
constexpr glm::vec4 kGlass{0.05f, 0.08f, 0.06f, 0.7f};

// Two significant figures, not two decimals: 8.571 gives "8.6", 12.3 gives "12" and 2.0 gives "2".
// Values need to stay below about 99.5, where %g changes to exponent form.
std::string twoFigures(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2g", static_cast<double>(value));
    return text;
}

// Binds a button to a Guns_Selection method. The reference is looked up at each click, so a click
// after the component has gone does nothing.
std::function<void()> onGuns(Ref<Guns_Selection> guns, void (Guns_Selection::*operation)()) {
    return [guns, operation] {
        if (Guns_Selection* g = guns.get()) (g->*operation)();
    };
}

// Rifle n's card: its name and number, and the five figures under their captions.
GameObject* card(platform::Engine& engine, GameObject& footer, int n, const RifleTraits& rifle) {
    GameObject* c = engine.createObject("RifleCard" + std::to_string(n), &footer);
    // Every card takes this same place in the footer, so two cards switched on together would
    // cover each other.
    c->addComponent<platform::ui::UiRect>()->place({0.0f, 0.5f}, {20, 0}, {730, 170});
    platform::ui::Text* name =
        MenuWidgets::label(engine, *c, "RifleName", rifle.name, {0.0f, 0.0f}, {14, 6}, {400, 62}, 46);
    name->bold = true;
    name->alignment = platform::ui::TextAlignment::MiddleLeft;
    platform::ui::Text* number =
        MenuWidgets::label(engine, *c, "RifleNumber",
                           "RIFLE " + std::to_string(n + 1) + " / " + std::to_string(Guns_Selection::kRifles),
                           {1.0f, 0.0f}, {-14, 6}, {260, 62}, 28, kAmber);
    number->alignment = platform::ui::TextAlignment::MiddleRight;
    const std::array<std::string, 5> values = ArmouryPanel::cardValues(rifle);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Five columns 142 units apart: the last starts at 10 + 4 * 142 = 578 and its 140 units
        // end at 718, inside the card's 730.
        const float x = 10.0f + 142.0f * static_cast<float>(k);
        MenuWidgets::label(engine, *c, std::string("Caption") + std::to_string(k),
                           ArmouryPanel::kCardCaptions[k], {0.0f, 0.0f}, {x, 76}, {140, 32}, 22, kAmber);
        // Text longer than six characters gets the small size to fit its column: "SEMI-AUTO" has
        // nine and is drawn at 22, "BOLT" at 38.
        MenuWidgets::label(engine, *c, std::string("Value") + std::to_string(k), values[k], {0.0f, 0.0f},
                           {x, 108}, {140, 52}, values[k].size() > 6 ? 22 : 38)
            ->bold = true;
    }
    c->setActive(false);
    return c;
}

// Both notices are built at this one spot and start off.
GameObject* notice(platform::Engine& engine, GameObject& panel, const char* name, const char* text,
                   glm::vec4 colour) {
    GameObject* n = MenuWidgets::card(engine, panel, name, {0.5f, 0.0f}, {0, 215}, {620, 76}, colour);
    MenuWidgets::label(engine, *n, "Text", text, {0.5f, 0.5f}, {0, 0}, {600, 76}, 36)->bold = true;
    n->setActive(false);
    return n;
}

}  // namespace

std::array<std::string, 5> ArmouryPanel::cardValues(const RifleTraits& rifle) {
    // zoomFOVs needs at least one entry, since both results are dereferenced, and no zero, since
    // the narrowest is the divisor. Views of 60 and 7 give 8.57, shown as "8.6x"; a single view
    // gives "1x".
    const float widest = *std::max_element(rifle.zoomFOVs.begin(), rifle.zoomFOVs.end());
    const float narrowest = *std::min_element(rifle.zoomFOVs.begin(), rifle.zoomFOVs.end());
    // The order must match kCardCaptions, because card pairs caption and value by index.
    return {std::to_string(rifle.damage), twoFigures(widest / narrowest) + "x",
            twoFigures(shotInterval(rifle)) + " s", std::to_string(rifle.clipSize),
            rifle.semiAuto ? "SEMI-AUTO" : "BOLT"};
}

// The stand must be built already: its models and rifles are dereferenced here without a check.
// The start and back callbacks are moved into their buttons, so they are empty or unspecified in
// this function afterwards.
ArmouryPanelHandles ArmouryPanel::build(platform::Engine& engine, GameObject& parent,
                                        const ArmouryStandHandles& stand, std::function<void()> start,
                                        std::function<void()> back) {
    ArmouryPanelHandles handles;
    GameObject* panel = engine.createObject("GunSelectionPanel", &parent);
    panel->addComponent<platform::ui::UiRect>()->stretch();
    handles.panel = panel;
    auto* guns = panel->addComponent<Guns_Selection>();
    const Ref<Guns_Selection> gunsRef(guns);
    handles.guns = guns;
    guns->GunsPrefebs = stand.models->ref();
    // Gun_Model and, further down, Gun_Specification are both filled in the order of
    // HuntBalance::rifles, so one index means the same rifle in each. Keep the two loops in step.
    for (GameObject* rifle : stand.rifles) guns->Gun_Model.push_back(rifle->ref());
    const Ref<InspectionViews> views(stand.views);

    GameObject* header = MenuWidgets::card(engine, *panel, "ArmouryHeader", {0.5f, 0.0f}, {0, 0}, {1280, 110},
                                           glm::vec4(0.07f, 0.1f, 0.08f, 1.0f));
    MenuWidgets::label(engine, *header, "ArmouryTitle", "ARMOURY", {0.5f, 0.5f}, {0, 0}, {600, 90}, 56)
        ->bold = true;
    MenuWidgets::button(engine, *header, "ArmouryBack", "BACK", {0.0f, 0.5f}, {20, 0}, {180, 80},
                        std::move(back), MenuWidgets::kSecondary);

    MenuWidgets::button(engine, *panel, "PreviousButton", "<", {0.0f, 0.5f}, {24, -50}, {110, 150},
                        onGuns(gunsRef, &Guns_Selection::PreviousModleBtn), kGlass, 60);
    MenuWidgets::button(engine, *panel, "NextButton", ">", {1.0f, 0.5f}, {-24, -50}, {110, 150},
                        onGuns(gunsRef, &Guns_Selection::NextModleBtn), kGlass, 60);

    GameObject* lock =
        MenuWidgets::card(engine, *panel, "LockImage", {0.5f, 0.0f}, {0, 128}, {250, 66}, kGlass);
    MenuWidgets::padlock(engine, *lock, "Padlock", {0.0f, 0.5f}, {18, 0}, 44.0f);
    MenuWidgets::label(engine, *lock, "Locked", "LOCKED", {0.5f, 0.5f}, {28, 0}, {180, 60}, 34, kAmber)
        ->bold = true;
    lock->setActive(false);
    guns->LockImage = lock->ref();
    guns->PurchasedText = notice(engine, *panel, "PurchasedText", "RIFLE BOUGHT: IT IS YOURS",
                                 glm::vec4(0.22f, 0.5f, 0.26f, 0.95f))
                              ->ref();
    guns->LowCashText =
        notice(engine, *panel, "LowCashText", "NOT ENOUGH COINS", glm::vec4(0.62f, 0.2f, 0.16f, 0.95f))
            ->ref();

    const char* viewNames[InspectionViews::kViews] = {"ViewTurntable", "ViewButt",  "ViewBody",
                                                      "ViewMagazine",  "ViewScope", "ViewMuzzle"};
    const char* viewCaptions[InspectionViews::kViews] = {"TURN",     "BUTT",  "BODY",
                                                         "MAGAZINE", "SCOPE", "MUZZLE"};
    for (int v = 0; v < InspectionViews::kViews; ++v) {
        // Offsets run from -2.5 * 166 = -415 to +415, which centres the six buttons; at 156 wide
        // they leave gaps of 10. The number v is captured by value, so each button keeps its own
        // view.
        MenuWidgets::button(
            engine, *panel, viewNames[v], viewCaptions[v], {0.5f, 1.0f}, {(float(v) - 2.5f) * 166.0f, -212},
            {156, 58},
            [views, v] {
                if (InspectionViews* i = views.get()) i->show(v);
            },
            kGlass, 24);
    }

    GameObject* footer = MenuWidgets::card(engine, *panel, "ArmouryFooter", {0.5f, 1.0f}, {0, 0}, {1280, 180},
                                           MenuWidgets::kCard);
    const std::vector<RifleTraits> rifles = HuntBalance::rifles();
    for (std::size_t n = 0; n < rifles.size(); ++n) {
        guns->Gun_Specification.push_back(card(engine, *footer, static_cast<int>(n), rifles[n])->ref());
    }
    guns->CashRequired = MenuWidgets::label(engine, *footer, "CashRequired", " ", {1.0f, 0.5f}, {-290, -72},
                                            {220, 40}, 30, kAmber);
    guns->CashRequired->bold = true;
    // Where the owned mark shows, clear of the banner in the bottom-right corner.
    GameObject* buy =
        MenuWidgets::button(engine, *footer, "GunsBuy", "BUY", {1.0f, 0.5f}, {-290, -10}, {220, 92},
                            onGuns(gunsRef, &Guns_Selection::buy_Guns), MenuWidgets::kPrimary, 44);
    // Buy and the OWNED mark have the same place and size, so only one should show at a time. Buy
    // starts off and the mark starts on.
    buy->setActive(false);
    guns->GunsBuy = buy->ref();
    GameObject* owned = MenuWidgets::card(engine, *footer, "Selectbtn", {1.0f, 0.5f}, {-290, -10}, {220, 92},
                                          glm::vec4(0.3f, 0.62f, 0.32f, 1.0f));
    MenuWidgets::label(engine, *owned, "Caption", "OWNED", {0.5f, 0.5f}, {0, 0}, {220, 92}, 38)->bold = true;
    guns->Selectbtn = owned->ref();

    // Above the bottom-right corner, where the selection's banner shows.
    GameObject* startObject =
        MenuWidgets::button(engine, *footer, "StartButton", "START", {1.0f, 0.5f}, {-24, -22}, {250, 110},
                            std::move(start), MenuWidgets::kPrimary, 48);
    handles.startButton = startObject->getComponent<platform::ui::Button>();
    // Start cannot be pressed as built. The gate receives both this button and the owned mark, the
    // same object Guns_Selection holds as Selectbtn.
    handles.startButton->setInteractable(false);
    handles.gate = panel->addComponent<StartGate>();
    handles.gate->startButton = handles.startButton;
    handles.gate->ownedMark = owned->ref();

    // A finger dragged over the rifle turns it; the panel's controls keep their fingers.
    auto* rig = platform::input::TouchControlRig::create(engine, panel);
    rig->lookZone = {0.1f, 0.16f, 0.8f, 0.5f};
    // These three rig controls are reset to their default values, which leaves the look zone as
    // the one set here.
    rig->fireButton = rig->zoomButton = rig->moveStick = {};
    // Switched off last, once the whole tree is in place; the caller has to activate it. The
    // returned handles are plain pointers and own nothing.
    panel->setActive(false);
    return handles;
}

}  // namespace scenes
