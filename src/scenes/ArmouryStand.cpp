#include "scenes/ArmouryStand.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/CameraLookSc.h"
#include "frontend/InspectionViews.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "rifle/RifleModel.h"
#include "scenes/HuntBalance.h"

using platform::Engine;
using platform::GameObject;
using namespace platform::render;

namespace scenes {
namespace {

// The turntable's centre above the camera's eye line, its scale (the rifles
// read larger than life from the camera's 2 m), and its disc's top in its own space.
constexpr glm::vec3 kTurntableAt{0.0f, 0.1f, 0.0f};
constexpr float kTurntableScale = 1.3f;
constexpr float kTurntableTop = -0.17f;
constexpr float kStandTop = kTurntableAt.y + kTurntableTop * kTurntableScale - 0.03f;
// Every rifle sits this far back so that the middle of the starter rifle is
// on the turntable's axis; the views are laid out for it.
constexpr float kRifleShift = -0.16f;

GameObject* shape(Engine& engine, const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                  const glm::vec3& at, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->addComponent<MeshRenderer>(mesh, material);
    return o;
}

GameObject* point(Engine& engine, GameObject& parent, const char* name, const glm::vec3& at) {
    GameObject* o = engine.createObject(name, &parent);
    o->transform().setLocalPosition(at);
    return o;
}

void buildPedestal(Engine& engine) {
    const MaterialPtr lit = Material::make("StandShapes");
    const glm::vec4 timber{0.42f, 0.3f, 0.2f, 1.0f}, stone{0.36f, 0.35f, 0.33f, 1.0f};
    shape(engine, "StandDeck", MeshFactory::box({3.2f, 0.2f, 2.4f}, timber), lit,
          {0.0f, ArmouryStand::kFloor, 0.2f});
    const float height = kStandTop - ArmouryStand::kFloor;
    shape(engine, "Pedestal", MeshFactory::cylinder(0.3f, height, 16, stone), lit,
          {0.0f, ArmouryStand::kFloor + height * 0.5f, 0.0f});
    auto rim = Material::make("StandRim", glm::vec4(1.0f), MaterialKind::Emissive);
    rim->emission = {0.9f, 0.62f, 0.22f};
    shape(engine, "StandRim", MeshFactory::cylinder(0.42f, 0.025f, 24, glm::vec4(0.9f, 0.62f, 0.22f, 1.0f)),
          rim, {0.0f, kStandTop + 0.01f, 0.0f});
    // The lamp's beam from above onto the stand.
    auto beam = Material::make("StandBeam", glm::vec4(1.0f, 0.9f, 0.7f, 0.1f), MaterialKind::Unlit);
    beam->blend = BlendMode::Additive;
    beam->doubleSided = true;
    shape(engine, "StandBeam", MeshFactory::cone(0.85f, 2.2f, 24, glm::vec4(0.35f, 0.3f, 0.2f, 1.0f)), beam,
          {0.0f, kStandTop, 0.0f});
    auto lamp = Material::make("StandLamp", glm::vec4(1.0f), MaterialKind::Emissive);
    lamp->emission = {1.0f, 0.92f, 0.7f};
    shape(engine, "StandLamp", MeshFactory::cylinder(0.12f, 0.06f, 16, glm::vec4(1.0f)), lamp,
          {0.0f, kStandTop + 2.2f, 0.0f});
}

// The turntable's disc and the two rests the rifle lies on.
void buildTurntable(Engine& engine, GameObject& turntable) {
    const MaterialPtr lit = Material::make("TurntableShapes");
    const glm::vec4 felt{0.2f, 0.24f, 0.2f, 1.0f}, brass{0.5f, 0.4f, 0.22f, 1.0f};
    shape(engine, "Disc", MeshFactory::cylinder(0.4f, 0.03f, 24, felt), lit,
          {0.0f, kTurntableTop - 0.015f, 0.0f}, &turntable);
    const float stockRest = -0.07f - kTurntableTop, barrelRest = 0.008f - kTurntableTop;
    shape(engine, "StockRest", MeshFactory::box({0.02f, stockRest, 0.02f}, brass), lit,
          {0.0f, kTurntableTop + stockRest * 0.5f, -0.25f + kRifleShift}, &turntable);
    shape(engine, "BarrelRest", MeshFactory::box({0.02f, barrelRest, 0.02f}, brass), lit,
          {0.0f, kTurntableTop + barrelRest * 0.5f, 0.3f + kRifleShift}, &turntable);
}

// The views, in the starter rifle's space (shifted onto the turntable), on its +x side.
InspectionViews* buildViews(Engine& engine, GameObject& turntable, CameraLookSc& look) {
    GameObject* views = engine.createObject("InspectionViews", &turntable);
    views->transform().setLocalPosition({0.0f, 0.0f, kRifleShift});
    // Each look point sits a little below its part, so that the part shows
    // in the band between the panel's header and its buttons.
    look.backBut = point(engine, *views, "backBut", {0.42f, 0.1f, -0.58f})->ref();
    look.backbuLook = point(engine, *views, "backbuLook", {0.0f, -0.08f, -0.3f})->ref();
    look.body = point(engine, *views, "body", {0.72f, 0.14f, 0.05f})->ref();
    look.bodyLook = point(engine, *views, "bodyLook", {0.0f, -0.07f, 0.05f})->ref();
    look.mag = point(engine, *views, "mag", {0.48f, -0.1f, 0.16f})->ref();
    look.magLook = point(engine, *views, "magLook", {0.0f, -0.14f, 0.06f})->ref();
    look.scope = point(engine, *views, "scope", {0.42f, 0.16f, 0.02f})->ref();
    look.scopeLook = point(engine, *views, "scopeLook", {0.0f, 0.04f, 0.08f})->ref();
    look.muzzle = point(engine, *views, "muzzle", {0.28f, 0.07f, 0.92f})->ref();
    look.muzzleLook = point(engine, *views, "muzzleLook", {0.0f, -0.02f, 0.64f})->ref();
    auto* control = views->addComponent<InspectionViews>();
    control->look = &look;
    return control;
}

}  // namespace

ArmouryStandHandles ArmouryStand::build(Engine& engine, GameObject& camera) {
    ArmouryStandHandles handles;
    buildPedestal(engine);

    GameObject* turntable = engine.createObject("GunsModels");
    // Side on to the camera, muzzle to the right.
    turntable->transform().setPosition(kTurntableAt);
    turntable->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    turntable->transform().setLocalScale(glm::vec3(kTurntableScale));
    buildTurntable(engine, *turntable);
    const std::vector<RifleTraits> rifles = HuntBalance::rifles();
    for (std::size_t i = 0; i < rifles.size(); ++i) {
        GameObject* rifle = engine.createObject("Rifle" + std::to_string(i), turntable);
        rifle->transform().setLocalPosition({0.0f, 0.0f, kRifleShift});
        GameObject* model = engine.createObject("Model", rifle);
        buildRifleParts(engine, *model, rifles[i], 0);
        rifle->setActive(false);
        handles.rifles.push_back(rifle);
    }
    handles.models = turntable;

    auto* look = camera.addComponent<CameraLookSc>();
    look->gun = turntable->ref();
    look->dragOnly = true;
    look->targetPos = engine.createObject("CameraTarget")->ref();
    look->targetLook = engine.createObject("CameraLookTarget")->ref();
    handles.look = look;
    handles.views = buildViews(engine, *turntable, *look);
    turntable->setActive(false);
    return handles;
}

}  // namespace scenes
