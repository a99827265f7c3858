/*
 * Describes twelve animals as data. A builder starts from the default plan (the stag from the
 * deer), sets proportions, angles and palette, and stores a callback that adds the shapes the
 * common body lacks; AnimalBodyPlans::of picks the builder. The callback runs after its builder
 * has returned, so it reads sizes from the plan passed to it and keeps no reference to the local
 * one. Shape positions are relative to the bone given in each call, with +z towards the nose, and
 * loops over -1 and 1 mirror paired shapes in x.
 */
#include "scenes/animals/AnimalBodyPlans.h"

#include "scenes/animals/AnimalModelParts.h"
#include "scenes/animals/AnimalRig.h"

namespace {

using glm::vec3;

// Maps channels of 0 to 255 onto 0 to 1, so 150 becomes about 0.588. Nothing is clamped and no
// gamma conversion is applied.
constexpr vec3 rgb(int r, int g, int b) {
    return vec3(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f);
}

// Equal legs of 0.86 put the torso's centre at 0.86 + 0.36 * 0.15 = 0.914 torso lengths. The stag
// starts from this plan and of() falls back to it, so a change here reaches both.
AnimalBodyPlan deer() {
    AnimalBodyPlan p;
    p.torso = {0.32f, 0.36f, 1.0f};
    p.hindLeg = 0.86f;
    p.frontLeg = 0.86f;
    p.legThickness = 0.07f;
    p.legSpread = 0.6f;
    p.neckLength = 0.45f;
    p.neckThickness = 0.13f;
    p.neckPitch = 52.0f;
    p.head = {0.15f, 0.16f, 0.32f};
    p.headDown = 28.0f;
    p.earSize = 0.12f;
    p.tailLength = 0.12f;
    p.tailThickness = 0.07f;
    // Droop is measured below level, so a negative angle lifts the tail.
    p.tailDroop = -5.0f;
    p.palette = {rgb(150, 96, 54), rgb(236, 222, 196), rgb(40, 28, 22), rgb(120, 74, 42), rgb(12, 10, 10)};
    // These pale patches on tail and rump have fixed offsets and sizes and ignore the plan, so the
    // stag gets the same ones on its larger torso.
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan&) {
        m.sphere(r.tail, AnimalPaint::Light, {0, -0.02f, -0.08f}, {0.07f, 0.05f, 0.1f});
        m.sphere(r.torso, AnimalPaint::Light, {0, 0.02f, -0.47f}, {0.2f, 0.22f, 0.08f});
    };
    return p;
}

// A heavier deer: the legs, neck length, angles, ears and tail stay as deer() set them. The accent
// colour turns pale because the antlers are painted with it.
AnimalBodyPlan stag() {
    AnimalBodyPlan p = deer();
    p.torso = {0.36f, 0.4f, 1.0f};
    p.neckThickness = 0.17f;
    p.head = {0.16f, 0.17f, 0.33f};
    p.palette = {rgb(110, 70, 40), rgb(214, 196, 160), rgb(32, 24, 18), rgb(222, 206, 170), rgb(12, 10, 10)};
    // Copied before p.extras is replaced, and captured by value, so the new callback can still run
    // the deer's shapes after both builders have returned.
    auto base = p.extras;
    p.extras = [base](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        base(m, r, plan);
        const vec3 h = plan.head;
        // Neck ruff and two branching antlers.
        m.sphere(r.neck, AnimalPaint::Dark, {0, -0.02f, 0.12f}, {0.2f, 0.22f, 0.26f});
        for (float s : {-1.0f, 1.0f}) {
            // For s = 1 and this head, root is about (0.04, 0.077, 0.050), mid (0.16, 0.277,
            // -0.031) and top (0.21, 0.477, 0.010): the beam sweeps out and back, then slightly
            // forward. Only the root scales with the head; beams and tines have fixed lengths.
            const vec3 root(s * h.x * 0.25f, h.y * 0.45f, h.z * 0.15f);
            const vec3 mid = root + vec3(s * 0.12f, 0.2f, -0.08f);
            const vec3 top = mid + vec3(s * 0.05f, 0.2f, 0.04f);
            m.limb(r.skull, AnimalPaint::Accent, root, mid, {0.02f, 0.02f}, 5);
            m.limb(r.skull, AnimalPaint::Accent, mid, top, {0.016f, 0.016f}, 5);
            m.spike(r.skull, AnimalPaint::Accent, root + vec3(s * 0.03f, 0.05f, 0),
                    root + vec3(s * 0.05f, 0.12f, 0.1f), 0.014f, 5);
            m.spike(r.skull, AnimalPaint::Accent, mid, mid + vec3(s * 0.02f, 0.1f, 0.1f), 0.013f, 5);
            m.spike(r.skull, AnimalPaint::Accent, top, top + vec3(s * 0.06f, 0.08f, -0.04f), 0.012f, 5);
            // The reversed sign points this tine inwards, so it forks with the outward one before
            // it.
            m.spike(r.skull, AnimalPaint::Accent, top, top + vec3(-s * 0.02f, 0.1f, 0.03f), 0.012f, 5);
        }
    };
    return p;
}

AnimalBodyPlan fox() {
    AnimalBodyPlan p;
    p.torso = {0.34f, 0.34f, 1.0f};
    p.hindLeg = 0.5f;
    p.frontLeg = 0.5f;
    p.legThickness = 0.08f;
    p.legSpread = 0.55f;
    p.darkSocks = true;
    p.neckLength = 0.22f;
    p.neckThickness = 0.2f;
    p.neckPitch = 30.0f;
    p.head = {0.3f, 0.26f, 0.34f};
    p.headDown = 8.0f;
    p.earSize = 0.2f;
    // The common tail gets no length because the extras draw the brush. Its spheres sit at fixed
    // offsets on the tail bone, so a change here would not move them.
    p.tailLength = 0.0f;
    p.tailDroop = 15.0f;
    p.palette = {rgb(214, 104, 34), rgb(246, 240, 228), rgb(34, 24, 20), rgb(60, 34, 22), rgb(12, 10, 10)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        // Pointed snout, white chest, a bushy tail with a white tip.
        m.spike(r.skull, AnimalPaint::Light, {0, -h.y * 0.15f, h.z * 0.55f}, {0, -h.y * 0.1f, h.z * 1.15f},
                h.x * 0.22f);
        // Centred at 1.12 head lengths (0.381), just short of the snout's tip at 1.15 (0.391), so
        // the nose caps the snout. Move the two together.
        m.box(r.skull, AnimalPaint::Dark, {0, -h.y * 0.08f, h.z * 1.12f}, {0.05f, 0.04f, 0.04f});
        m.sphere(r.torso, AnimalPaint::Light, {0, -0.04f, 0.4f}, {0.26f, 0.28f, 0.22f});
        m.sphere(r.tail, AnimalPaint::Coat, {0, 0, -0.32f}, {0.2f, 0.2f, 0.62f});
        m.sphere(r.tail, AnimalPaint::Light, {0, 0, -0.62f}, {0.14f, 0.14f, 0.18f});
    };
    return p;
}

AnimalBodyPlan bear() {
    AnimalBodyPlan p;
    p.torso = {0.58f, 0.58f, 1.0f};
    p.hindLeg = 0.46f;
    p.frontLeg = 0.5f;
    p.legThickness = 0.2f;
    p.legSpread = 0.62f;
    p.neckLength = 0.2f;
    p.neckThickness = 0.34f;
    p.neckPitch = 12.0f;
    p.head = {0.36f, 0.33f, 0.4f};
    p.headDown = 10.0f;
    // The round ears are spheres added by the extras, so the common body's ears are set to zero
    // size. The lion and the hippo do the same.
    p.earSize = 0.0f;
    p.tailLength = 0.06f;
    p.tailThickness = 0.08f;
    p.tailDroop = 30.0f;
    p.palette = {rgb(96, 62, 36), rgb(160, 122, 84), rgb(28, 20, 16), rgb(72, 46, 28), rgb(10, 8, 8)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        m.sphere(r.torso, AnimalPaint::Coat, {0, 0.2f, 0.25f}, {0.5f, 0.32f, 0.42f});  // shoulder hump
        for (float s : {-1.0f, 1.0f}) {
            m.sphere(r.skull, AnimalPaint::Accent, {s * h.x * 0.38f, h.y * 0.42f, h.z * 0.12f},
                     {0.1f, 0.1f, 0.05f});
        }
    };
    return p;
}

AnimalBodyPlan lion() {
    AnimalBodyPlan p;
    p.torso = {0.38f, 0.4f, 1.0f};
    p.hindLeg = 0.6f;
    p.frontLeg = 0.62f;
    p.legThickness = 0.12f;
    p.legSpread = 0.6f;
    p.neckLength = 0.22f;
    p.neckThickness = 0.26f;
    p.neckPitch = 22.0f;
    p.head = {0.28f, 0.28f, 0.32f};
    p.headDown = 8.0f;
    p.earSize = 0.0f;
    p.tailLength = 0.75f;
    p.tailThickness = 0.045f;
    p.tailDroop = 35.0f;
    p.palette = {rgb(210, 164, 96), rgb(236, 218, 180), rgb(48, 30, 20), rgb(136, 74, 30), rgb(12, 10, 8)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        // Mane around head and neck, round ears, tail tuft.
        m.sphere(r.neck, AnimalPaint::Accent, {0, 0.02f, 0.16f}, {0.44f, 0.46f, 0.38f}, vec3(0.0f), 9, 7);
        // The mane is split between two bones: this flat part follows the skull and the deeper one
        // the neck, so it bends as the head nods. At 0.46 across it stands out well around a head
        // 0.28 wide.
        m.sphere(r.skull, AnimalPaint::Accent, {0, 0.02f, h.z * 0.05f}, {0.46f, 0.46f, 0.2f}, vec3(0.0f), 9,
                 7);
        for (float s : {-1.0f, 1.0f}) {
            m.sphere(r.skull, AnimalPaint::Coat, {s * h.x * 0.35f, h.y * 0.5f, h.z * 0.18f},
                     {0.07f, 0.07f, 0.04f});
        }
        // Placed from tailLength, so the tuft stays at the tail's end (here z = -0.75) if the
        // length changes, unlike the fox's brush.
        m.sphere(r.tail, AnimalPaint::Accent, {0, 0, -plan.tailLength}, {0.08f, 0.08f, 0.12f});
    };
    return p;
}

// The torso's centre is at 0.28 + 0.5 * 0.15 = 0.355 and half its height is 0.25, which leaves the
// belly about 0.105 above the ground.
AnimalBodyPlan hippo() {
    AnimalBodyPlan p;
    p.torso = {0.56f, 0.5f, 1.0f};
    p.hindLeg = 0.28f;
    p.frontLeg = 0.28f;
    p.legThickness = 0.19f;
    p.legSpread = 0.68f;
    p.frontReach = 0.7f;
    p.hindReach = 0.7f;
    p.neckLength = 0.12f;
    p.neckThickness = 0.4f;
    p.neckPitch = 5.0f;
    p.head = {0.38f, 0.32f, 0.42f};
    p.headDown = 6.0f;
    p.earSize = 0.0f;
    p.tailLength = 0.1f;
    p.tailThickness = 0.05f;
    p.tailDroop = 50.0f;
    p.palette = {rgb(118, 102, 116), rgb(212, 150, 150), rgb(46, 38, 44), rgb(160, 120, 132), rgb(10, 8, 8)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        // The wide muzzle with nostrils, eyes and ears high on the head.
        m.box(r.skull, AnimalPaint::Accent, {0, -h.y * 0.1f, h.z * 0.85f},
              {h.x * 1.25f, h.y * 0.7f, h.z * 0.5f});
        // The muzzle box ends at 0.25 head heights and 1.10 head lengths, so nostrils at 0.26 and
        // 1.05 sit on its upper front edge. The ears follow at 0.12 head lengths and the eye bumps
        // at 0.42, both in coat paint.
        for (float s : {-1.0f, 1.0f}) {
            m.sphere(r.skull, AnimalPaint::Dark, {s * h.x * 0.25f, h.y * 0.26f, h.z * 1.05f},
                     {0.05f, 0.03f, 0.04f});
            m.sphere(r.skull, AnimalPaint::Coat, {s * h.x * 0.32f, h.y * 0.52f, h.z * 0.12f},
                     {0.06f, 0.06f, 0.04f});
            m.sphere(r.skull, AnimalPaint::Coat, {s * h.x * 0.34f, h.y * 0.36f, h.z * 0.42f},
                     {0.09f, 0.07f, 0.08f});
        }
    };
    return p;
}

AnimalBodyPlan rhino() {
    AnimalBodyPlan p;
    p.torso = {0.48f, 0.5f, 1.0f};
    p.hindLeg = 0.4f;
    p.frontLeg = 0.42f;
    p.legThickness = 0.16f;
    p.legSpread = 0.62f;
    p.neckLength = 0.14f;
    p.neckThickness = 0.34f;
    p.neckPitch = 4.0f;
    p.head = {0.26f, 0.28f, 0.5f};
    p.headDown = 22.0f;
    p.earSize = 0.09f;
    p.tailLength = 0.14f;
    p.tailThickness = 0.04f;
    p.tailDroop = 55.0f;
    p.palette = {rgb(128, 126, 120), rgb(160, 158, 150), rgb(52, 52, 50), rgb(104, 100, 94), rgb(10, 10, 10)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        // The horns' roots scale with the head but their heights, 0.24 and 0.12, are fixed. Both
        // belong to the skull, so the head's downward pitch of 22 degrees tips them forwards.
        m.spike(r.skull, AnimalPaint::Light, {0, h.y * 0.2f, h.z * 0.82f},
                {0, h.y * 0.2f + 0.24f, h.z * 0.9f}, 0.06f);
        m.spike(r.skull, AnimalPaint::Light, {0, h.y * 0.34f, h.z * 0.55f},
                {0, h.y * 0.34f + 0.12f, h.z * 0.55f}, 0.045f);
        m.sphere(r.torso, AnimalPaint::Accent, {0, 0.16f, 0.22f}, {0.44f, 0.3f, 0.34f});  // shoulder folds
    };
    return p;
}

// The front legs are 0.23 longer than the hind ones; the mean gives a torso height of 0.835 +
// 0.075 = 0.91. The neck outreaches the torso: 1.3 at 62 degrees climbs about 1.15.
AnimalBodyPlan brachiosaurus() {
    AnimalBodyPlan p;
    p.torso = {0.5f, 0.5f, 1.0f};
    p.hindLeg = 0.72f;
    p.frontLeg = 0.95f;
    p.legThickness = 0.13f;
    p.legSpread = 0.64f;
    p.neckLength = 1.3f;
    p.neckThickness = 0.15f;
    p.neckPitch = 62.0f;
    p.head = {0.13f, 0.12f, 0.24f};
    p.headDown = 20.0f;
    p.earSize = 0.0f;
    p.tailLength = 1.25f;
    p.tailThickness = 0.22f;
    p.tailDroop = 12.0f;
    p.palette = {rgb(118, 138, 112), rgb(186, 184, 150), rgb(50, 56, 48), rgb(92, 112, 88), rgb(10, 10, 8)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        // Sits near the root of the neck bone and softens the step from the deep torso to a neck
        // 0.15 thick.
        m.sphere(r.neck, AnimalPaint::Coat, {0, 0, 0.12f}, {0.26f, 0.28f, 0.3f});  // neck base
        m.sphere(r.skull, AnimalPaint::Accent, {0, h.y * 0.5f, h.z * 0.3f},
                 {0.08f, 0.07f, 0.1f});  // nasal crest
    };
    return p;
}

AnimalBodyPlan triceratops() {
    AnimalBodyPlan p;
    p.torso = {0.56f, 0.5f, 1.0f};
    p.hindLeg = 0.42f;
    p.frontLeg = 0.38f;
    p.legThickness = 0.17f;
    p.legSpread = 0.66f;
    p.neckLength = 0.1f;
    p.neckThickness = 0.3f;
    p.neckPitch = 0.0f;
    p.head = {0.34f, 0.34f, 0.48f};
    p.headDown = 14.0f;
    p.earSize = 0.0f;
    p.tailLength = 0.6f;
    p.tailThickness = 0.22f;
    p.tailDroop = 14.0f;
    p.palette = {rgb(112, 124, 72), rgb(232, 220, 180), rgb(52, 46, 30), rgb(184, 92, 52), rgb(10, 10, 8)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        // The frill, two brow horns and a nose horn.
        m.sphere(r.skull, AnimalPaint::Accent, {0, h.y * 0.3f, -h.z * 0.05f}, {h.x * 2.0f, h.y * 1.7f, 0.06f},
                 vec3(-25.0f, 0, 0), 10, 6);
        for (float s : {-1.0f, 1.0f}) {
            // Each brow horn spreads outwards and ends at 1.25 head lengths (0.6), ahead of the
            // nose horn's tip at 1.05 (0.504).
            m.spike(r.skull, AnimalPaint::Light, {s * h.x * 0.3f, h.y * 0.38f, h.z * 0.35f},
                    {s * h.x * 0.45f, h.y * 0.55f, h.z * 1.25f}, 0.05f);
        }
        m.spike(r.skull, AnimalPaint::Light, {0, h.y * 0.15f, h.z * 0.9f}, {0, h.y * 0.5f, h.z * 1.05f},
                0.045f);
        m.spike(r.skull, AnimalPaint::Dark, {0, -h.y * 0.2f, h.z * 0.95f}, {0, -h.y * 0.35f, h.z * 1.15f},
                0.06f);  // beak
    };
    return p;
}

AnimalBodyPlan stegosaurus() {
    AnimalBodyPlan p;
    p.torso = {0.42f, 0.56f, 1.0f};
    p.hindLeg = 0.52f;
    p.frontLeg = 0.34f;
    p.legThickness = 0.14f;
    p.legSpread = 0.64f;
    p.neckLength = 0.26f;
    p.neckThickness = 0.14f;
    p.neckPitch = -8.0f;
    p.head = {0.12f, 0.12f, 0.24f};
    p.headDown = 8.0f;
    p.earSize = 0.0f;
    p.tailLength = 0.9f;
    p.tailThickness = 0.2f;
    p.tailDroop = 8.0f;
    p.palette = {rgb(104, 120, 80), rgb(196, 190, 150), rgb(50, 48, 36), rgb(196, 104, 52), rgb(10, 10, 8)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        // Two staggered rows of plates along the back, spikes at the tail's end.
        for (int i = 0; i < 6; ++i) {
            const float z = 0.38f - 0.15f * static_cast<float>(i);
            // Gives 0.12, 0.18, 0.24, 0.24, 0.18, 0.12 from front to back. The 3 and the 5 mirror
            // the sizes for six plates, so they have to change with the loop's count.
            const float size = 0.12f + 0.06f * static_cast<float>(i < 3 ? i : 5 - i);
            const float side = (i % 2 == 0) ? -1.0f : 1.0f;
            // Turning 45 degrees about x stands each square on a corner as a diamond. Its centre
            // rises by just 0.3 of its size, so the lower corner stays sunk in the back for small
            // and large plates alike.
            m.box(r.torso, AnimalPaint::Accent, {side * 0.05f, plan.torso.y * 0.45f + size * 0.3f, z},
                  {0.025f, size, size}, vec3(45.0f, 0, side * 8.0f));
        }
        for (int i = 0; i < 3; ++i) {
            const float z = -0.05f - 0.13f * static_cast<float>(i);
            m.box(r.tail, AnimalPaint::Accent, {0, 0.09f, z}, {0.02f, 0.09f, 0.09f}, vec3(45.0f, 0, 0));
        }
        // Two spikes a side near the end of the 0.9 tail. The offsets are fixed, so a new
        // tailLength means moving these as well.
        for (float s : {-1.0f, 1.0f}) {
            m.spike(r.tail, AnimalPaint::Light, {s * 0.02f, 0.02f, -0.72f}, {s * 0.16f, 0.12f, -0.8f}, 0.02f);
            m.spike(r.tail, AnimalPaint::Light, {s * 0.02f, 0.02f, -0.8f}, {s * 0.16f, 0.1f, -0.92f}, 0.02f);
        }
    };
    return p;
}

AnimalBodyPlan dimetrodon() {
    AnimalBodyPlan p;
    p.torso = {0.34f, 0.28f, 1.0f};
    p.hindLeg = 0.26f;
    p.frontLeg = 0.26f;
    p.legThickness = 0.1f;
    // A spread of 1 puts the legs at the torso's very sides, from where legSplay leans them out.
    // AnimalClips reads legSplay too: above zero it picks a smaller leg swing for run and walk.
    p.legSpread = 1.0f;
    p.legSplay = 32.0f;
    p.neckLength = 0.14f;
    p.neckThickness = 0.18f;
    p.neckPitch = 4.0f;
    p.head = {0.2f, 0.2f, 0.36f};
    p.headDown = 4.0f;
    p.earSize = 0.0f;
    p.tailLength = 0.95f;
    p.tailThickness = 0.16f;
    p.tailDroop = 6.0f;
    p.palette = {rgb(150, 78, 52), rgb(214, 164, 120), rgb(52, 30, 24), rgb(226, 150, 60), rgb(10, 8, 8)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        // The sail: a fan of spines with the membrane between them.
        const int n = 9;
        for (int i = 0; i < n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n - 1);
            const float z = 0.32f - 0.64f * u;
            // A parabola over u: 0.2 at both ends and 0.65 in the middle. At u = 0.25 it gives 0.2
            // + 0.45 * 0.75 = 0.5375.
            const float height = 0.2f + 0.45f * (1.0f - (2.0f * u - 1.0f) * (2.0f * u - 1.0f));
            const vec3 base(0, plan.torso.y * 0.4f, z);
            m.spike(r.torso, AnimalPaint::Dark, base, base + vec3(0, height, -0.05f), 0.012f, 4);
            // Spines stand 0.64 / 8 = 0.08 apart and each panel is 0.085 deep, so neighbours
            // overlap slightly and the sail has no gaps. Fewer spines would need deeper panels.
            m.box(r.torso, AnimalPaint::Accent, base + vec3(0, height * 0.45f, -0.04f),
                  {0.012f, height * 0.9f, 0.085f});
        }
        const vec3 h = plan.head;
        m.box(r.skull, AnimalPaint::Light, {0, -h.y * 0.3f, h.z * 0.55f},
              {h.x * 0.8f, h.y * 0.2f, h.z * 0.8f});  // jaw
    };
    return p;
}

AnimalBodyPlan tyrannosaur() {
    AnimalBodyPlan p;
    // This changes how the plan is read: torsoHeight uses the hind legs alone, 0.72 + 0.48 * 0.1 =
    // 0.768, frontLeg becomes the arms' length, and AnimalClips poses arms and head differently.
    p.biped = true;
    p.torso = {0.42f, 0.48f, 1.0f};
    p.hindLeg = 0.72f;
    p.frontLeg = 0.2f;
    p.legThickness = 0.18f;
    p.legSpread = 0.75f;
    p.frontReach = 0.62f;
    // The two legs carry the whole body, so they stand near its middle: 0.2 * 0.5 = 0.1 behind the
    // centre instead of the default 0.375.
    p.hindReach = 0.2f;
    p.neckLength = 0.24f;
    p.neckThickness = 0.28f;
    p.neckPitch = 28.0f;
    p.head = {0.28f, 0.3f, 0.52f};
    p.headDown = 18.0f;
    p.earSize = 0.0f;
    p.tailLength = 1.15f;
    p.tailThickness = 0.34f;
    p.tailDroop = -4.0f;
    p.palette = {rgb(76, 98, 64), rgb(176, 166, 120), rgb(34, 34, 28), rgb(56, 72, 46), rgb(200, 150, 30)};
    p.extras = [](AnimalModelParts& m, const AnimalRig& r, const AnimalBodyPlan& plan) {
        const vec3 h = plan.head;
        // Lower jaw with teeth, brow ridges and stripes down the back.
        m.box(r.skull, AnimalPaint::Light, {0, -h.y * 0.38f, h.z * 0.55f},
              {h.x * 0.75f, h.y * 0.22f, h.z * 0.8f}, vec3(6.0f, 0, 0));
        for (int i = 0; i < 5; ++i) {
            // Five steps from 0.55 to 0.95 head lengths, z = 0.286 to 0.494, with one tooth a side
            // at each.
            const float z = h.z * (0.55f + 0.1f * static_cast<float>(i));
            for (float s : {-1.0f, 1.0f}) {
                m.spike(r.skull, AnimalPaint::Light, {s * h.x * 0.28f, -h.y * 0.22f, z},
                        {s * h.x * 0.28f, -h.y * 0.33f, z}, 0.014f, 4);
            }
        }
        for (float s : {-1.0f, 1.0f}) {
            m.box(r.skull, AnimalPaint::Dark, {s * h.x * 0.36f, h.y * 0.34f, h.z * 0.42f},
                  {0.06f, 0.04f, 0.1f});
        }
        for (int i = 0; i < 5; ++i) {
            // The stripe's centre is at 0.226 and it is 0.03 thick, so its top reaches 0.241, just
            // above the torso's half height of 0.24.
            m.box(r.torso, AnimalPaint::Accent,
                  {0, plan.torso.y * 0.47f, 0.35f - 0.17f * static_cast<float>(i)},
                  {plan.torso.x * 0.7f, 0.03f, 0.07f});
        }
    };
    return p;
}

}  // namespace

// Builds the plan anew on each call, callback included, so a caller can alter its copy without
// affecting another animal.
AnimalBodyPlan AnimalBodyPlans::of(AnimalKind kind) {
    // Without a default label, a compiler that checks enum switches can warn when a new kind has
    // no case.
    switch (kind) {
        case AnimalKind::Brachiosaurus:
            return brachiosaurus();
        case AnimalKind::Deer:
            return deer();
        case AnimalKind::Triceratops:
            return triceratops();
        case AnimalKind::Fox:
            return fox();
        case AnimalKind::Hippopotamus:
            return hippo();
        case AnimalKind::Bear:
            return bear();
        case AnimalKind::Rhinoceros:
            return rhino();
        case AnimalKind::Dimetrodon:
            return dimetrodon();
        case AnimalKind::Tyrannosaur:
            return tyrannosaur();
        case AnimalKind::Stag:
            return stag();
        case AnimalKind::Stegosaurus:
            return stegosaurus();
        case AnimalKind::Lion:
            return lion();
    }
    return deer();
}
