/*
 * Hangs the hit zones on an animal's skull and torso bones, sized as fractions of the scaled head
 * and torso. Two boxes cover the head and body, and three spheres mark the organs. Each zone is a
 * child object made by zone(), given its Hit_ component by receiver(), and organs add a hidden
 * marker for thermal vision.
 */
#include "scenes/animals/AnimalZones.h"

#include <algorithm>

#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Brain.h"
#include "rifle/Hit_Head.h"
#include "rifle/Hit_Heart.h"
#include "rifle/Hit_Lungs.h"

namespace {

using platform::GameObject;

// A zone rides its bone, so that it stays on the part the clips move.
GameObject* zone(GameObject& bone, const char* name, const char* tag, const glm::vec3& local) {
    GameObject* z = bone.engine().createObject(name, &bone);
    z->setTag(tag);
    z->setLayer(AnimalZones::kZoneLayer);
    z->transform().setLocalPosition(local);
    return z;
}

// Adds the zone's hit component. If the bank has no "hit" clip, Sounds gets no null entry.
template <class Zone>
void receiver(GameObject& zone) {
    auto* z = zone.addComponent<Zone>();
    if (auto hit = platform::audio::SoundBank::shared().clip("hit")) z->Sounds.push_back(hit);
}

// The name doubles as the tag. The marker has 0.8 of the collider's radius, so it is drawn within
// the sphere that counts as a hit, and it must stay the organ's first child.
template <class Zone>
GameObject* organ(GameObject& bone, const char* name, const glm::vec3& local, float radius,
                  const glm::vec3& glow) {
    GameObject* o = zone(bone, name, name, local);
    receiver<Zone>(*o);
    o->addComponent<platform::physics::SphereCollider>(radius);
    GameObject* marker = bone.engine().createObject("Marker", o);
    marker->setLayer(AnimalZones::kMarkerLayer);
    auto material = platform::render::Material::make(std::string(name) + " marker", glm::vec4(glow, 1.0f),
                                                     platform::render::MaterialKind::Emissive);
    material->emission = glow;
    marker->addComponent<platform::render::MeshRenderer>(
        platform::render::MeshFactory::sphere(radius * 0.8f, 8, 6), material);
    marker->setActive(false);
    return o;
}

}  // namespace

void AnimalZones::build(const AnimalRig& rig, const AnimalBodyPlan& plan, float size) {
    const glm::vec3 h = plan.head * size;
    const glm::vec3 t = plan.torso * size;
    GameObject& skull = *rig.skull;
    GameObject& torso = *rig.torso;

    // With a head length of 1, the box is centred at 0.45 and 1.15 deep, so it runs from -0.125 to
    // 1.025, a little past both ends.
    GameObject* head = zone(skull, "Head", "Head", {0.0f, 0.0f, h.z * 0.45f});
    head->addComponent<platform::physics::BoxCollider>(glm::vec3(h.x * 1.2f, h.y * 1.2f, h.z * 1.15f));
    receiver<Hit_Head>(*head);

    GameObject* body = zone(torso, "Body", "Untagged", glm::vec3(0.0f));
    body->addComponent<platform::physics::BoxCollider>(t);
    receiver<Hit_Body>(*body);

    // The smaller of width and height sets the radius, so a flat or narrow head keeps the brain
    // inside it: 0.4 by 0.5 gives 0.088.
    organ<Hit_Brain>(skull, "Brain", {0.0f, h.y * 0.12f, h.z * 0.3f}, std::min(h.x, h.y) * 0.22f,
                     {0.75f, 0.3f, 1.0f});
    // The heart lies lower and further forward than the lungs. For a torso 1 high and 2 long, the
    // heart is at (-0.12, 0.56) in height and length and the lungs at (0.1, 0.32), and the two
    // spheres overlap.
    organ<Hit_Heart>(torso, "Heart", {0.0f, -t.y * 0.12f, t.z * 0.28f}, t.y * 0.13f, {1.0f, 0.15f, 0.12f});
    organ<Hit_Lungs>(torso, "Lungs", {0.0f, t.y * 0.1f, t.z * 0.16f}, t.y * 0.24f, {0.3f, 0.8f, 1.0f});
}
