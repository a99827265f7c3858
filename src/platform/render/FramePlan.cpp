#include "platform/render/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform::render {
namespace {

// One renderer part placed in the world this frame.
struct Placed {
    const MeshPtr* mesh;
    const std::vector<MaterialPtr>* materials;
    std::size_t materialSlot;  // for skinned parts; SIZE_MAX: slot = submesh
    glm::mat4 model;
    Bounds bounds;
    // What stand-ins are measured from: the bounds, or a skinned model's whole.
    Bounds lodBounds;
    // Drawn from rangeBegin to rangeEnd, measured to rangeBounds; no range
    // when rangeEnd is 0.
    Bounds rangeBounds;
    float rangeBegin;
    float rangeEnd;
    std::uint32_t layerBit;
    bool castShadows;
    const std::vector<MeshLod>* lods;
    glm::vec4 tint;
    // Whether fog brings its stand-ins nearer: not for animated models, whose
    // outlines the eye follows through the haze.
    bool fogCoarsens;
};

struct Item {
    std::uint64_t mesh;
    std::uint32_t submesh;
    std::uint64_t material;
    float distance;
    const Placed* placed;
    const MaterialPtr* materialPtr;
    const MeshPtr* meshPtr;  // the placed mesh or the stand-in drawn for it
};

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            const glm::vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                                n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, far) + p.w < 0.0f) return false;
        }
        return true;
    }
};

// The share of a colour below which the fog has taken a surface wholly.
constexpr float kFullFog = 1.0f / 1024.0f;
// Bounds whose sphere spans less than this many pixels are not drawn.
constexpr float kLeastPixels = 0.5f;
// Fog brings stand-ins at most this much nearer (as if it kept half the
// colour): in thick fog a faint shape near by still shows its outline.
constexpr float kLeastKept = 0.5f;

// Whether this pass's sky shows the fog's own colour everywhere below the
// horizon (the sky's horizon and ground colours are the fog's, untextured).
bool skyBelowHorizonIsFog(const CameraPass& pass) {
    if (!RenderSettings::fog() || pass.clear != CameraClear::Sky) return false;
    const MaterialPtr& box = RenderSettings::skybox();
    if (box && (box->texture || glm::any(glm::notEqual(glm::vec3(box->color), glm::vec3(1.0f)))))
        return false;
    const SkyColors& sky = RenderSettings::activeSkyColors();
    const glm::vec3 fog(RenderSettings::fogColor());
    constexpr float kLevel = 0.5f / 255.0f;
    return glm::all(glm::lessThan(glm::abs(sky.horizon - fog), glm::vec3(kLevel))) &&
           glm::all(glm::lessThan(glm::abs(sky.bottom - fog), glm::vec3(kLevel)));
}

const MaterialPtr* materialAt(const std::vector<MaterialPtr>& list, std::size_t slot) {
    if (list.empty()) return nullptr;
    const MaterialPtr& m = list[std::min(slot, list.size() - 1)];
    return m ? &m : nullptr;
}

Bounds merged(const Bounds& a, const Bounds& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

void gather(const RenderWorld& world, std::vector<Placed>& out) {
    out.clear();
    for (const MeshRenderer* r : world.meshRenderers()) {
        const MeshPtr& mesh = r->mesh();
        if (!mesh || mesh->indexCount() == 0) continue;
        const Bounds b = r->worldBounds();
        const bool ranged = r->drawFrom() > 0.0f || r->drawUntil() < std::numeric_limits<float>::infinity();
        const MeshRenderer* from = ranged ? r->rangeMeasuredFrom().get() : nullptr;
        out.push_back({&mesh, &r->materials(), SIZE_MAX, r->transform().localToWorldMatrix(), b, b,
                       from ? from->worldBounds() : b, r->drawFrom(), ranged ? r->drawUntil() : 0.0f,
                       1u << (r->gameObject().layer() & 31), r->castShadows(), &r->lods(), r->tint(), true});
    }
    for (const SkinnedMeshRenderer* s : world.skinnedRenderers()) {
        const std::uint32_t bit = 1u << (s->gameObject().layer() & 31);
        const std::size_t first = out.size();
        for (const SkinnedMeshRenderer::Part& part : s->parts()) {
            if (!part.mesh || part.mesh->indexCount() == 0) continue;
            const GameObject* bone = part.bone.get();
            const glm::mat4 m =
                bone ? bone->transform().localToWorldMatrix() : s->transform().localToWorldMatrix();
            const Bounds b = part.mesh->bounds().transformed(m);
            out.push_back({&part.mesh, &s->materials(), part.materialSlot, m, b, b, b, 0.0f, 0.0f, bit,
                           s->castShadows(), &part.lods, glm::vec4(1.0f), false});
        }
        // The parts of one model change stand-ins together.
        if (out.size() == first) continue;
        Bounds whole = out[first].bounds;
        for (std::size_t i = first + 1; i < out.size(); ++i) whole = merged(whole, out[i].bounds);
        for (std::size_t i = first; i < out.size(); ++i) out[i].lodBounds = whole;
    }
}

// Groups items of one (mesh, submesh, material) into instanced batches, near
// instances first within a batch and batches by their nearest instance, so
// that early depth tests spare the pixels of what is drawn later.
void emitGrouped(std::vector<Item>& items, FramePlan& plan, std::vector<DrawBatch>& batches) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;
    });
    const std::size_t firstBatch = batches.size();
    std::vector<std::pair<float, std::size_t>> order;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i;
        DrawBatch b;
        b.mesh = *items[i].meshPtr;
        b.submesh = items[i].submesh;
        if (items[i].materialPtr) b.material = *items[i].materialPtr;
        b.firstInstance = static_cast<std::uint32_t>(plan.instances.size());
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].submesh == items[i].submesh &&
               items[j].material == items[i].material) {
            plan.instances.push_back(items[j].placed->model);
            plan.tints.push_back(items[j].placed->tint);
            ++j;
        }
        b.instanceCount = static_cast<std::uint32_t>(j - i);
        order.emplace_back(items[i].distance, batches.size());
        batches.push_back(std::move(b));
        i = j;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawBatch> sorted;
    sorted.reserve(order.size());
    for (const auto& [distance, index] : order) sorted.push_back(std::move(batches[index]));
    batches.resize(firstBatch);
    for (DrawBatch& b : sorted) batches.push_back(std::move(b));
}

// Sort key of an opaque part: near first; large parts (terrain) count from
// their far side so they come after what stands on them.
float depthKey(const Bounds& b, const glm::vec3& eye) {
    return glm::length(b.center() - eye) + glm::length(b.extents());
}

void planShadows(const std::vector<Placed>& placed, const CameraPass& first, FramePlan& plan) {
    const float radius = std::min(first.camera->farClipPlane(), 60.0f);
    const glm::vec3 forward = first.camera->transform().forward();
    glm::vec3 center = first.position + forward * (radius * 0.7f);
    const glm::vec3 dir = glm::normalize(plan.lightDirection);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(center - dir * radius * 2.0f, center, up);
    // Snap the centre to whole shadow texels so edges do not crawl as the view moves.
    const float texel = 2.0f * radius / 2048.0f;
    glm::vec4 c = view * glm::vec4(center, 1.0f);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    center = glm::vec3(glm::inverse(view) * c);
    view = glm::lookAt(center - dir * radius * 2.0f, center, up);
    plan.lightViewProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f) * view;
    const Frustum frustum(plan.lightViewProjection);
    std::vector<Item> items;
    for (const Placed& p : placed) {
        if (!p.castShadows || !frustum.intersects(p.bounds)) continue;
        const Mesh& mesh = **p.mesh;
        for (std::size_t s = 0; s < mesh.submeshCount(); ++s) {
            const std::size_t slot = p.materialSlot == SIZE_MAX ? s : p.materialSlot;
            const MaterialPtr* mat = materialAt(*p.materials, slot);
            if (!mat || (*mat)->blend != BlendMode::Opaque || (*mat)->kind == MaterialKind::Sky) continue;
            if (mesh.submesh(s).indexCount == 0) continue;
            items.push_back({mesh.id(), static_cast<std::uint32_t>(s), 0, 0.0f, &p, nullptr, p.mesh});
        }
    }
    emitGrouped(items, plan, plan.shadowCasters);
    plan.shadows = true;
}

// Where a camera draws in the target, in pixels, origin top-left.
struct Placement {
    bool drawn = false;
    glm::ivec4 viewport{0};
    glm::ivec4 seen{0};  // the part of the viewport drawn (Camera::seenRect)
};

Placement placementOf(const Camera& cam, int targetWidth, int targetHeight) {
    const glm::vec4 r = cam.rect();
    const int x = static_cast<int>(std::lround(r.x * float(targetWidth)));
    const int y = static_cast<int>(std::lround(r.y * float(targetHeight)));
    const int w = std::min(static_cast<int>(std::lround(r.z * float(targetWidth))), targetWidth - x);
    const int h = std::min(static_cast<int>(std::lround(r.w * float(targetHeight))), targetHeight - y);
    if (w <= 0 || h <= 0) return {};
    const glm::vec4 sr = cam.seenRect();
    return {true,
            {x, y, w, h},
            {x + int(std::floor(sr.x * float(w))), y + int(std::floor(sr.y * float(h))),
             int(std::ceil(sr.z * float(w))), int(std::ceil(sr.w * float(h)))}};
}

// Whether every pixel a camera draws is first cleared or painted by its sky,
// so that nothing drawn there before it shows.
bool clearsWhole(const Camera& cam) {
    return cam.clearFlags() == CameraClear::Sky || cam.clearFlags() == CameraClear::SolidColor;
}

bool contains(const glm::ivec4& outer, const glm::ivec4& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.z >= inner.x + inner.z &&
           outer.y + outer.w >= inner.y + inner.w;
}

}  // namespace

float FramePlan::fullFogDistance() {
    const float kLn1024 = -std::log(kFullFog);
    if (!RenderSettings::fog()) return std::numeric_limits<float>::infinity();
    const float density = RenderSettings::fogDensity();
    switch (RenderSettings::fogMode()) {
        case FogMode::Linear:
            return RenderSettings::fogEndDistance() > RenderSettings::fogStartDistance()
                       ? RenderSettings::fogEndDistance()
                       : std::numeric_limits<float>::infinity();
        case FogMode::Exponential:
            return density > 0.0f ? kLn1024 / density : std::numeric_limits<float>::infinity();
        case FogMode::ExponentialSquared:
            return density > 0.0f ? std::sqrt(kLn1024) / density : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

std::size_t FramePlan::drawCalls() const {
    std::size_t n = shadows ? shadowCasters.size() : 0;
    for (const CameraPass& p : passes) {
        n += p.opaque.size() + p.fogged.size() + p.blended.size() + (p.clear == CameraClear::Sky ? 1 : 0) +
             (p.tinted ? 1 : 0) + (p.lines.empty() ? 0 : 1);
        std::set<const Material*> groups;
        for (const ParticleEffect* e : p.particles) groups.insert(e->material.get());
        n += groups.size();
    }
    return n;
}

void FramePlan::build(const RenderWorld& world, int targetWidth, int targetHeight, bool shadows,
                      FramePlan& out) {
    out.instances.clear();
    out.tints.clear();
    out.passes.clear();
    out.shadowCasters.clear();
    out.shadows = false;
    out.visibleRenderers = 0;
    out.triangles = 0;
    const Light* light = world.mainLight();
    out.lit = light != nullptr;
    out.lightDirection = light ? light->direction() : glm::vec3(0.0f, -1.0f, 0.0f);
    out.lightColor = light ? light->color() * light->intensity() : glm::vec3(0.0f);
    out.shadowStrength = light ? light->shadowStrength() : 0.0f;

    static thread_local std::vector<Placed> placed;
    gather(world, placed);
    std::vector<Item> opaque;
    std::vector<Item> fogged;
    std::vector<Item> blended;
    const float fullFog = fullFogDistance();
    const auto& cameras = world.camerasInOrder();
    std::vector<Placement> placements;
    placements.reserve(cameras.size());
    for (const Camera* cam : cameras) placements.push_back(placementOf(*cam, targetWidth, targetHeight));
    for (std::size_t c = 0; c < cameras.size(); ++c) {
        const Camera* cam = cameras[c];
        const Placement& place = placements[c];
        if (!place.drawn) continue;
        // A later camera that clears everything this one would draw paints
        // over it.
        bool covered = false;
        for (std::size_t later = c + 1; later < cameras.size() && !covered; ++later) {
            covered = placements[later].drawn && clearsWhole(*cameras[later]) &&
                      contains(placements[later].seen, place.seen);
        }
        if (covered) continue;
        const int w = place.viewport.z, h = place.viewport.w;
        CameraPass pass;
        pass.camera = cam;
        pass.viewport = place.viewport;
        pass.view = cam->viewMatrix();
        pass.projection = cam->projectionMatrix(float(w) / float(h));
        pass.position = cam->transform().position();
        pass.clear = cam->clearFlags();
        pass.background = cam->backgroundColor();
        if (const ColorTint* tint = cam->gameObject().getComponent<ColorTint>();
            tint && tint->isActiveAndEnabled()) {
            pass.tinted = true;
            pass.tintColor = tint->color();
            pass.tintStrength = tint->strength();
            pass.tintMode = tint->mode();
        }
        pass.fogScale = RenderSettings::fogDistanceScale(cam->fieldOfView());
        const float passFullFog = fullFog / pass.fogScale;
        const bool fogHidesBelowHorizon = skyBelowHorizonIsFog(pass);
        // Culled for the seen part alone: a projection that stretches it
        // over the whole clip space.
        const glm::vec4 sr = cam->seenRect();
        pass.seen = place.seen;
        const glm::vec2 ndcMin(sr.x * 2.0f - 1.0f, 1.0f - (sr.y + sr.w) * 2.0f);
        const glm::vec2 ndcSize(std::max(sr.z, 1e-6f) * 2.0f, std::max(sr.w, 1e-6f) * 2.0f);
        glm::mat4 stretch(1.0f);
        stretch[0][0] = 2.0f / ndcSize.x;
        stretch[1][1] = 2.0f / ndcSize.y;
        stretch[3][0] = -1.0f - ndcMin.x * stretch[0][0];
        stretch[3][1] = -1.0f - ndcMin.y * stretch[1][1];
        const Frustum frustum(stretch * pass.projection * pass.view);
        const std::uint32_t mask = cam->cullingMask();
        // Stand-ins are picked by how large things look: a narrower view
        // (a scope) brings them as near as a 60 degree one would at distance x this.
        const float lodScale = std::tan(glm::radians(cam->fieldOfView()) * 0.5f) /
                               std::tan(glm::radians(30.0f)) / QualitySettings::lodBias();
        // Pixels a unit spans at unit distance in this viewport.
        const float pixelsPerUnit = 0.5f * float(h) / std::tan(glm::radians(cam->fieldOfView()) * 0.5f);
        opaque.clear();
        fogged.clear();
        blended.clear();
        for (const Placed& p : placed) {
            if (!(mask & p.layerBit) || !frustum.intersects(p.bounds)) continue;
            const float distance =
                glm::length(glm::clamp(pass.position, p.bounds.min, p.bounds.max) - pass.position);
            if (glm::length(p.bounds.extents()) * pixelsPerUnit < kLeastPixels * distance) continue;
            // Seen from how far, as stand-ins count it (a narrower view brings
            // things nearer, fog that leaves a share k of the colour shows
            // shapes as faintly as 1 / k times the distance would, k no less
            // than kLeastKept).
            const auto seenFrom = [&](const Bounds& b, bool sharp) {
                const float d = glm::length(glm::clamp(pass.position, b.min, b.max) - pass.position);
                const float keep =
                    sharp ? 1.0f : std::max(RenderSettings::fogRemaining(d * pass.fogScale), kLeastKept);
                return d * lodScale / keep;
            };
            if (p.rangeEnd > 0.0f) {
                const float seen = seenFrom(p.rangeBounds, false);
                if (seen < p.rangeBegin || seen >= p.rangeEnd) continue;
            }
            const bool lost = distance >= passFullFog;
            // Lying wholly below the eye, it would be drawn in the fog's
            // colour over a sky of that same colour.
            const bool hidden = lost && fogHidesBelowHorizon && p.bounds.max.y < pass.position.y;
            const MeshPtr* chosen = p.mesh;
            if (p.lods && !p.lods->empty()) {
                // An outline wholly in the fog stands against the sky as
                // sharp as its size.
                const float seenAt = seenFrom(p.lodBounds, lost || !p.fogCoarsens);
                for (const MeshLod& lod : *p.lods) {
                    if (seenAt >= lod.distance) chosen = &lod.mesh;
                }
                if (!*chosen || (*chosen)->indexCount() == 0) continue;
            }
            const Mesh& mesh = **chosen;
            bool drawn = false;
            for (std::size_t s = 0; s < mesh.submeshCount(); ++s) {
                const std::size_t slot = p.materialSlot == SIZE_MAX ? s : p.materialSlot;
                const MaterialPtr* mat = materialAt(*p.materials, slot);
                const Submesh sub = mesh.submesh(s);
                if (!mat || sub.indexCount == 0) continue;
                Item item{mesh.id(), static_cast<std::uint32_t>(s), (*mat)->id(), 0.0f, &p, mat, chosen};
                if ((*mat)->blend == BlendMode::Opaque) {
                    item.distance = depthKey(p.bounds, pass.position);
                    const bool fogs =
                        lost && (*mat)->kind != MaterialKind::Emissive && (*mat)->kind != MaterialKind::Sky;
                    if (fogs && hidden) continue;
                    (fogs ? fogged : opaque).push_back(item);
                } else {
                    item.distance = glm::length(p.bounds.center() - pass.position);
                    blended.push_back(item);
                }
                drawn = true;
                out.triangles += sub.indexCount / 3;
            }
            if (drawn) ++out.visibleRenderers;
        }
        emitGrouped(opaque, out, pass.opaque);
        emitGrouped(fogged, out, pass.fogged);
        std::stable_sort(blended.begin(), blended.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        for (const Item& item : blended) {
            DrawBatch b{*item.meshPtr, item.submesh, *item.materialPtr,
                        static_cast<std::uint32_t>(out.instances.size()), 1};
            out.instances.push_back(item.placed->model);
            out.tints.push_back(item.placed->tint);
            pass.blended.push_back(std::move(b));
        }
        for (const ParticleEffect* e : world.particleEffects()) {
            if ((mask & (1u << (e->gameObject().layer() & 31))) && e->particleCount() > 0)
                pass.particles.push_back(e);
        }
        for (const LineRenderer* l : world.lines()) {
            if ((mask & (1u << (l->gameObject().layer() & 31))) && l->positionCount() >= 2 &&
                l->width() > 0.0f)
                pass.lines.push_back(l);
        }
        out.passes.push_back(std::move(pass));
    }
    if (shadows && out.lit && !out.passes.empty()) planShadows(placed, out.passes.front(), out);
}

}  // namespace platform::render
