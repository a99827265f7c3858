/*
 * Assembles the thermal view's HUD button, cameras and materials around an existing level set-up.
 * A press reaches LevelsContoller through the button's listener, and the set-up in turn holds the
 * gauge image and two material tables, indexed by slot, to swap between. The main camera gets a
 * disabled tint, and a child camera draws the markers over its picture. The level index and the
 * animal templates must be in place first, because the tables are filled from them.
 */
#include "scenes/ThermalVisionRig.h"

#include <string>

#include "hunt/HuntPanels.h"
#include "hunt/HuntSpawnPoints.h"
#include "hunt/LevelsContoller.h"
#include "hunt/ThermalCamView.h"
#include "hunt/ThermalKey.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorTint.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "progress/GlobalScripts.h"
#include "scenes/LevelTable.h"
#include "scenes/animals/AnimalBodyPlans.h"
#include "scenes/animals/AnimalModel.h"
#include "scenes/animals/AnimalZones.h"

using platform::GameObject;
using platform::render::MaterialPtr;
using platform::ui::Image;
using platform::ui::UiRect;

namespace scenes {
namespace {

constexpr glm::vec2 kButtonSize{170.0f, 64.0f};
constexpr glm::vec4 kButtonColour{0.06f, 0.08f, 0.12f, 0.78f};
constexpr glm::vec4 kGaugeBack{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kGaugeFill{1.0f, 0.55f, 0.1f, 1.0f};
// The slots run to 10, the slot of level 20.
constexpr int kSlots = 11;

// The button swells and settles until its first press switches the pulse off.
void addPulse(GameObject& button) {
    using platform::anim::AnimationClip;
    // The clip itself poses nothing; its two events do the work. In each 1.2 second loop the
    // button grows to 180 x 70 at 0.3 and returns to 170 x 64 at 0.9.
    AnimationClip pulse("ThermalPulse", 1.2f, platform::anim::WrapMode::Loop,
                        [](float, platform::anim::ClipPose&) {});
    const auto size = [](glm::vec2 s) {
        return [s](GameObject& o) {
            if (auto* rect = o.getComponent<UiRect>()) rect->sizeDelta = s;
        };
    };
    pulse.addEvent(0.3f, size(kButtonSize + glm::vec2(10.0f, 6.0f)));
    pulse.addEvent(0.9f, size(kButtonSize));
    auto* machine = button.addComponent<platform::anim::AnimatorController>();
    machine->addState("Pulse", std::move(pulse));
}

platform::ui::Button* buildButton(platform::Engine& engine, LevelsContoller& setup, GameObject& hud) {
    GameObject* o = engine.createObject("ThermalButton", &hud);
    o->addComponent<UiRect>()->place({1.0f, 0.2f}, {-40.0f, 0.0f}, kButtonSize);
    o->addComponent<Image>(kButtonColour);
    auto* button = o->addComponent<platform::ui::Button>();
    // References instead of raw pointers let a press after the set-up has been destroyed do
    // nothing.
    const platform::Ref<LevelsContoller> owner(&setup);
    const platform::Ref<platform::ui::Button> self(button);
    button->onClick.addListener([owner, self] {
        if (LevelsContoller* s = owner.get()) s->Infra_Active(self.get());
    });
    addPulse(*o);

    GameObject* caption = HuntPanels::label(engine, *o, "Caption", "THERMAL", {0.5f, 0.36f}, {0.0f, 0.0f},
                                            {kButtonSize.x, 36.0f}, 24);
    caption->getComponent<platform::ui::Text>()->alignment = platform::ui::TextAlignment::MiddleCenter;

    GameObject* gauge = engine.createObject("ThermalGaugeBack", o);
    auto* back = gauge->addComponent<UiRect>();
    // With a zero sizeDelta the anchors alone fix the size: 84 percent of the button's width and
    // 14 percent of its height, 142.8 x 8.96 at rest. The gauge therefore grows and shrinks with
    // the pulse.
    back->anchorMin = {0.08f, 0.72f};
    back->anchorMax = {0.92f, 0.86f};
    back->sizeDelta = glm::vec2(0.0f);
    gauge->addComponent<Image>(kGaugeBack)->raycastTarget = false;
    GameObject* fill = engine.createObject("ThermalGauge", gauge);
    fill->addComponent<UiRect>()->stretch();
    auto* bar = fill->addComponent<Image>(kGaugeFill);
    bar->raycastTarget = false;
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The set-up keeps a pointer to the fill, not to its dark background, so changing its fill
    // amount shortens only the coloured part.
    setup.infraimg = bar;

    engine.createObject("ThermalKey")->addComponent<ThermalKey>()->button = button;
    return button;
}

void buildCameras(platform::Engine& engine, platform::render::Camera& mainCamera) {
    // A cold-to-hot sensor picture of the whole first-person view.
    auto* tint = mainCamera.gameObject().addComponent<platform::render::ColorTint>(
        glm::vec3(1.0f), 1.0f, platform::render::TintMode::Thermal);
    // Off at first, so the hunt opens with the normal picture.
    tint->setEnabled(false);

    GameObject* o = engine.createObject("ThermalCamera", &mainCamera.gameObject());
    auto* markers = o->addComponent<platform::render::Camera>();
    // Clearing only depth keeps the picture already drawn, while the bodies' depth no longer hides
    // the markers inside them.
    markers->setClearFlags(platform::render::CameraClear::DepthOnly);
    markers->setCullingMask(1u << AnimalZones::kMarkerLayer);
    // After the main camera (and its tint), before the rifle's own view.
    markers->setDepth(mainCamera.depth() + 0.5f);
    // The clip planes and field of view must match the main camera's, or the markers would drift
    // away from the bodies they belong to. The clip planes are copied once, here.
    markers->setNearClipPlane(mainCamera.nearClipPlane());
    markers->setFarClipPlane(mainCamera.farClipPlane());
    markers->setFieldOfView(mainCamera.fieldOfView());
    o->addComponent<ThermalCamView>()->NormalCam = &mainCamera;
}

// The skin the played level's template wears, when it was built.
MaterialPtr playedSkin(const LevelsContoller& setup, int level) {
    GameObject& holder = HuntSpawnPoints::templates(setup);
    const auto k = static_cast<std::size_t>(LevelsContoller::templateIndex(level));
    // A negative index turns into a huge unsigned value and fails this test too. A missing
    // template, model or renderer likewise ends in null, which fillSlots answers with a newly
    // requested skin.
    if (k >= holder.transform().childCount()) return nullptr;
    platform::Transform* model = holder.transform().child(k).find(AnimalRig::kModel);
    auto* skin = model ? model->gameObject().getComponent<platform::render::SkinnedMeshRenderer>() : nullptr;
    return skin ? skin->material() : nullptr;
}

void fillSlots(LevelsContoller& setup) {
    const int played = GlobalScripts::CurrLevelIndex;
    const MaterialPtr playedNormal = playedSkin(setup, played);
    // Both tables get all 11 entries as null first, so a slot that no level maps to stays null and
    // indexing by slot stays in range.
    setup.DummyMaterials.assign(kSlots, nullptr);
    setup.StandredMaterial.assign(kSlots, nullptr);
    for (int level = 0; level < LevelTable::kLevelCount; ++level) {
        const int slot = LevelsContoller::materialSlot(level);
        // Levels without a usable slot are skipped. If several levels map to one slot, the last
        // one fills it.
        if (slot < 0 || slot >= kSlots) continue;
        const int k = LevelsContoller::templateIndex(level);
        const AnimalKind kind = LevelTable::row(k).kind;
        // Compares templates, not level numbers, so a different level that uses the played
        // template also gets the skin that animal is wearing.
        const bool same = k == LevelsContoller::templateIndex(played) && playedNormal;
        MaterialPtr thermal = AnimalModel::thermalSkin();
        thermal->name = "Thermal " + std::string(animalKindName(kind));
        setup.DummyMaterials[static_cast<std::size_t>(slot)] = std::move(thermal);
        setup.StandredMaterial[static_cast<std::size_t>(slot)] =
            same ? playedNormal : AnimalModel::skin(AnimalBodyPlans::of(kind));
    }
}

}  // namespace

// setup, mainCamera and hud must already exist; the objects made here are attached to them or
// refer to them. Calling it twice would add a second button, tint and marker camera.
void ThermalVisionRig::build(platform::Engine& engine, LevelsContoller& setup,
                             platform::render::Camera& mainCamera, GameObject& hud) {
    buildButton(engine, setup, hud);
    buildCameras(engine, mainCamera);
    fillSlots(setup);
}

}  // namespace scenes
