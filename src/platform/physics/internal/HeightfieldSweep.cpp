#include "platform/physics/internal/HeightfieldSweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/internal/BulletConvert.h"

namespace platform::physics {
namespace {

constexpr float kNone = 2.0f;
// Slack of the inside tests on faces: a point just off a face still counts,
// which can only make a contact earlier.
constexpr float kFaceSlack = 1e-4f;
// Bullet's continuous cast stops once the gap is this small.
constexpr float kContactGap = 0.001f;

// The earliest entry so far and the surface's outward normal there (none
// for an entry at 0: the start is already inside).
struct Entry {
    float t = kNone;
    glm::vec3 normal{0.0f};

    void take(float at, const glm::vec3& n) {
        if (at < t) {
            t = at;
            normal = n;
        }
    }
};

glm::vec3 unitOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : fallback;
}

// Entry of p + t d into the ball (c, r); 0 from inside.
void sphere(const glm::vec3& p, const glm::vec3& d, const glm::vec3& c, float r, Entry& e) {
    const glm::vec3 m = p - c;
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) return e.take(0.0f, glm::vec3(0.0f));
    const float b = glm::dot(m, d);
    if (b >= 0.0f) return;
    const float a = glm::dot(d, d);
    const float disc = b * b - a * cc;
    if (disc < 0.0f) return;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < e.t) e.take(t, unitOr(m + d * t, -d));
}

// Entry of p + t d into the points within r of segment a..b, through the
// side; the ends are the balls at a and b.
void cylinder(const glm::vec3& p, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r,
              Entry& entry) {
    const glm::vec3 e = b - a;
    const float ee = glm::dot(e, e);
    if (ee < 1e-12f) return;
    const glm::vec3 m = p - a;
    const float me = glm::dot(m, e);
    const float de = glm::dot(d, e);
    const glm::vec3 mp = m - e * (me / ee);
    const glm::vec3 dp = d - e * (de / ee);
    const float cc = glm::dot(mp, mp) - r * r;
    if (cc <= 0.0f) {
        const float s = me / ee;
        if (s >= 0.0f && s <= 1.0f) entry.take(0.0f, glm::vec3(0.0f));
        return;
    }
    const float bb = glm::dot(mp, dp);
    if (bb >= 0.0f) return;
    const float aa = glm::dot(dp, dp);
    const float disc = bb * bb - aa * cc;
    if (disc < 0.0f) return;
    const float t = (-bb - std::sqrt(disc)) / aa;
    const float s = (me + t * de) / ee;
    if (s >= 0.0f && s <= 1.0f && t < entry.t) entry.take(t, unitOr(mp + dp * t, -d));
}

// Entry of p + t d into the slab within r of a face (unit normal n through
// q), where the foot on the plane passes inside(foot).
template <class Inside>
void face(const glm::vec3& p, const glm::vec3& d, const glm::vec3& n, const glm::vec3& q, float r,
          Inside inside, Entry& e) {
    const float s0 = glm::dot(n, p - q);
    const float sd = glm::dot(n, d);
    float t = 0.0f;
    if (s0 > r) {
        if (sd >= 0.0f) return;
        t = (s0 - r) / -sd;
    } else if (s0 < -r) {
        if (sd <= 0.0f) return;
        t = (-r - s0) / sd;
    }
    if (t > 1.0f || t >= e.t) return;
    const glm::vec3 x = p + d * t;
    if (inside(x - n * glm::dot(n, x - q))) e.take(t, t > 0.0f ? (s0 > 0.0f ? n : -n) : glm::vec3(0.0f));
}

// x (on the triangle's plane) inside triangle a, b, c whose raw normal is n.
bool inTriangle(const glm::vec3& x, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                const glm::vec3& n) {
    const float slack = -kFaceSlack * glm::dot(n, n);
    return glm::dot(glm::cross(b - a, x - a), n) >= slack && glm::dot(glm::cross(c - b, x - b), n) >= slack &&
           glm::dot(glm::cross(a - c, x - c), n) >= slack;
}

// An upright capsule's segment half length and its reach past the
// triangles: its radius, their margin, and room for Bullet's queries
// stopping a little short of touching.
bool uprightCapsule(const btConvexShape& shape, float& halfHeight, float& reach,
                    const btCollisionObject& field) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    if (capsule.getUpAxis() != 1) return false;
    halfHeight = capsule.getHalfHeight();
    const float radius = capsule.getRadius();
    reach = radius + field.getCollisionShape()->getMargin() + 0.005f + 0.01f * radius;
    return true;
}

}  // namespace

// The capsule meets the triangle when its centre comes within radius of the
// triangle swept along the capsule's segment: a prism whose rounded surface
// is made of its faces pushed out by radius, cylinders round its edges and
// balls on its corners. The first entry into any of these, or into the
// prism itself, is the contact.
float HeightfieldSweep::nearBound(const glm::vec3& start, const glm::vec3& move, float halfHeight,
                                  float radius, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Boxes apart: no contact.
    const glm::vec3 reach(radius, halfHeight + radius, radius);
    const glm::vec3 lo = glm::min(start, start + move) - reach;
    const glm::vec3 hi = glm::max(start, start + move) + reach;
    const glm::vec3 tlo = glm::min(a, glm::min(b, c));
    const glm::vec3 thi = glm::max(a, glm::max(b, c));
    if (glm::any(glm::lessThan(hi, tlo)) || glm::any(glm::greaterThan(lo, thi))) return kNone;
    const glm::vec3 rawNormal = glm::cross(b - a, c - a);
    const float area2 = glm::dot(rawNormal, rawNormal);
    if (!(area2 > 1e-20f)) return 0.0f;
    // The segment's nearest point comes within radius of the plane.
    const glm::vec3 n = rawNormal / std::sqrt(area2);
    const float s0 = glm::dot(n, start - a);
    const float sm = glm::dot(n, move);
    const float sh = std::abs(n.y) * halfHeight;
    float t = 0.0f;
    if (s0 - sh > radius) {
        if (sm >= 0.0f) return kNone;
        t = (s0 - sh - radius) / -sm;
    } else if (s0 + sh < -radius) {
        if (sm <= 0.0f) return kNone;
        t = (-radius - s0 - sh) / sm;
    }
    return t > 1.0f ? kNone : t;
}

float HeightfieldSweep::firstContact(const glm::vec3& start, const glm::vec3& move, float halfHeight,
                                     float radius, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                     glm::vec3* normal) {
    if (nearBound(start, move, halfHeight, radius, a, b, c) > 1.0f) return kNone;
    const glm::vec3 rawNormal = glm::cross(b - a, c - a);
    const float area2 = glm::dot(rawNormal, rawNormal);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 h = up * halfHeight;
    glm::vec3 n(0.0f);
    if (area2 > 1e-20f) {
        n = rawNormal / std::sqrt(area2);
        // The segment through the triangle at the start.
        if (std::abs(rawNormal.y) > 1e-6f * std::sqrt(area2)) {
            const float y =
                a.y - (rawNormal.x * (start.x - a.x) + rawNormal.z * (start.z - a.z)) / rawNormal.y;
            if (std::abs(start.y - y) <= halfHeight &&
                inTriangle(glm::vec3(start.x, y, start.z), a, b, c, rawNormal)) {
                if (normal) *normal = glm::vec3(0.0f);
                return 0.0f;
            }
        }
    }

    Entry best;
    const glm::vec3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& p = corners[i];
        const glm::vec3& q = corners[(i + 1) % 3];
        sphere(start, move, p + h, radius, best);
        sphere(start, move, p - h, radius, best);
        cylinder(start, move, p + h, q + h, radius, best);
        cylinder(start, move, p - h, q - h, radius, best);
        if (halfHeight > 1e-6f) {
            cylinder(start, move, p - h, p + h, radius, best);
            // The side face over edge p..q, between the triangle's two copies.
            const glm::vec3 e = q - p;
            const glm::vec3 side = glm::cross(e, up);
            const float sideLength = glm::length(side);
            if (sideLength > 1e-6f) {
                const glm::vec3 eh(e.x, 0.0f, e.z);
                const float ehh = glm::dot(eh, eh);
                face(
                    start, move, side / sideLength, p, radius,
                    [&](const glm::vec3& x) {
                        const glm::vec3 w = x - p + h;
                        const float along = glm::dot(glm::vec3(w.x, 0.0f, w.z), eh) / ehh;
                        const float height = w.y - along * e.y;
                        return along >= -kFaceSlack && along <= 1.0f + kFaceSlack &&
                               height >= -kFaceSlack * (1.0f + halfHeight) &&
                               height <= 2.0f * halfHeight + kFaceSlack * (1.0f + halfHeight);
                    },
                    best);
            }
        }
    }
    if (area2 > 1e-20f) {
        for (const glm::vec3& offset : {h, -h}) {
            const glm::vec3 pa = a + offset, pb = b + offset, pc = c + offset;
            face(
                start, move, n, pa, radius,
                [&](const glm::vec3& x) { return inTriangle(x, pa, pb, pc, rawNormal); }, best);
        }
    }
    if (normal) *normal = best.t > 0.0f ? best.normal : glm::vec3(0.0f);
    return best.t;
}

namespace {

// btCollisionWorld's triangle cast for concave shapes, with an upright
// capsule's triangles resolved here (see the header): a triangle whose
// contact cannot come before the closest hit so far is skipped, since the
// result callback ignores a hit that is not strictly closer.
class FilteredCast : public btTriangleConvexcastCallback {
public:
    FilteredCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 const btCollisionObject& field, btCollisionWorld::ConvexResultCallback& result)
        : btTriangleConvexcastCallback(&shape, from, to, field.getWorldTransform(),
                                       field.getCollisionShape()->getMargin()),
          result_(result),
          field_(field) {
        const btMatrix3x3 identity = btMatrix3x3::getIdentity();
        if (uprightCapsule(shape, halfHeight_, reach_, field) && from.getBasis() == identity &&
            to.getBasis() == identity) {
            filtered_ = true;
            start_ = toGlm(from.getOrigin());
            move_ = toGlm(to.getOrigin()) - start_;
            contact_ = static_cast<const btCapsuleShape&>(shape).getRadius() +
                       field.getCollisionShape()->getMargin() + kContactGap;
        }
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (!filtered_) {
            btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
            return;
        }
        Candidate c{0.0f,
                    Stage::Near,
                    candidates_.size(),
                    partId,
                    triangleIndex,
                    {triangle[0], triangle[1], triangle[2]},
                    {},
                    {}};
        for (int i = 0; i < 3; ++i) c.world[i] = toGlm(m_triangleToWorld * triangle[i]);
        c.bound = HeightfieldSweep::nearBound(start_, move_, halfHeight_, reach_, c.world[0], c.world[1],
                                              c.world[2]);
        if (c.bound > 1.0f || c.bound >= result_.m_closestHitFraction) return;
        candidates_.push_back(c);
    }

    // Resolves the candidates nearest bound first, while one may still match
    // the best: a candidate known by its cheap bound is given its exact one,
    // then its contact (the capsule a thousandth away, as Bullet's cast
    // stops), which stands as the hit; Bullet's own cast decides only a
    // contact at the start, where it tells moving in from moving away. The
    // best is the first in the field's own order among the nearest.
    void finish() {
        const auto later = [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; };
        std::make_heap(candidates_.begin(), candidates_.end(), later);
        const btScalar closest = result_.m_closestHitFraction;
        bool found = false;
        Candidate best{};
        while (!candidates_.empty()) {
            std::pop_heap(candidates_.begin(), candidates_.end(), later);
            Candidate c = candidates_.back();
            candidates_.pop_back();
            if (found ? c.bound > best.hit.fraction : c.bound >= closest) break;
            if (c.stage == Stage::Near) {
                c.bound = HeightfieldSweep::firstContact(start_, move_, halfHeight_, reach_, c.world[0],
                                                         c.world[1], c.world[2]);
                c.stage = Stage::Bound;
            } else if (c.stage == Stage::Bound) {
                resolve(c);
                c.stage = Stage::Hit;
                c.bound = c.hit.valid ? c.hit.fraction : kNone;
            } else {
                if (!found || c.hit.fraction < best.hit.fraction ||
                    (c.hit.fraction == best.hit.fraction && c.order < best.order)) {
                    found = true;
                    best = c;
                }
                continue;
            }
            if (c.bound <= 1.0f) {
                candidates_.push_back(c);
                std::push_heap(candidates_.begin(), candidates_.end(), later);
            }
        }
        if (found) report(best.hit, best.partId, best.triangleIndex);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        if (filtered_) {
            pending_ = {normal, point, fraction, true};
            return m_hitFraction;
        }
        if (fraction > result_.m_closestHitFraction) return fraction;
        return report({normal, point, fraction, true}, partId, triangleIndex);
    }

private:
    struct Pending {
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
        btScalar fraction = 1;
        bool valid = false;
    };
    // What a candidate's bound is: nearBound, firstContact with the reach,
    // or its hit's fraction.
    enum class Stage { Near, Bound, Hit };
    struct Candidate {
        float bound;  // no contact before it
        Stage stage;
        std::size_t order;
        int partId;
        int triangleIndex;
        btVector3 triangle[3];
        glm::vec3 world[3];
        Pending hit;
    };

    void resolve(Candidate& c) {
        glm::vec3 n(0.0f);
        const float t = HeightfieldSweep::firstContact(start_, move_, halfHeight_, contact_, c.world[0],
                                                       c.world[1], c.world[2], &n);
        c.hit.valid = false;
        if (t > 1.0f) return;
        if (t > 0.0f && n != glm::vec3(0.0f)) {
            const glm::vec3 centre = start_ + move_ * t;
            c.hit = {toBt(n), toBt(centre - n * contact_), t, true};
            return;
        }
        pending_.valid = false;
        m_hitFraction = result_.m_closestHitFraction;
        btTriangleConvexcastCallback::processTriangle(c.triangle, c.partId, c.triangleIndex);
        if (pending_.valid && pending_.fraction < result_.m_closestHitFraction) c.hit = pending_;
    }

    btScalar report(const Pending& hit, int partId, int triangleIndex) {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult r(&field_, &info, hit.normal, hit.point, hit.fraction);
        return result_.addSingleResult(r, true);
    }

    btCollisionWorld::ConvexResultCallback& result_;
    const btCollisionObject& field_;
    bool filtered_ = false;
    glm::vec3 start_{0.0f};
    glm::vec3 move_{0.0f};
    float halfHeight_ = 0.0f;
    float reach_ = 0.0f;
    float contact_ = 0.0f;
    std::vector<Candidate> candidates_;
    Pending pending_;
};

// Whether any triangle comes within reach of the capsule standing still.
class NearTriangles : public btTriangleCallback {
public:
    NearTriangles(const glm::vec3& centre, float halfHeight, float reach, const btTransform& toWorld)
        : centre_(centre), halfHeight_(halfHeight), reach_(reach), toWorld_(toWorld) {}

    void processTriangle(btVector3* triangle, int, int) override {
        if (found) return;
        found = HeightfieldSweep::firstContact(centre_, glm::vec3(0.0f), halfHeight_, reach_,
                                               toGlm(toWorld_ * triangle[0]), toGlm(toWorld_ * triangle[1]),
                                               toGlm(toWorld_ * triangle[2])) == 0.0f;
    }

    bool found = false;

private:
    glm::vec3 centre_;
    float halfHeight_;
    float reach_;
    const btTransform& toWorld_;
};

}  // namespace

void HeightfieldSweep::cast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                            const btCollisionObject& field, btCollisionWorld::ConvexResultCallback& result,
                            float allowedPenetration) {
    const auto* concave = static_cast<const btConcaveShape*>(field.getCollisionShape());
    const btTransform toField = field.getWorldTransform().inverse();
    const btVector3 fromLocal = toField * from.getOrigin();
    const btVector3 toLocal = toField * to.getOrigin();
    btVector3 boxMin, boxMax;
    shape.getAabb(btTransform(toField.getBasis() * to.getBasis()), boxMin, boxMax);
    btVector3 lo = fromLocal;
    lo.setMin(toLocal);
    btVector3 hi = fromLocal;
    hi.setMax(toLocal);

    FilteredCast cb(shape, from, to, field, result);
    cb.m_hitFraction = result.m_closestHitFraction;
    cb.m_allowedPenetration = allowedPenetration;
    concave->processAllTriangles(&cb, lo + boxMin, hi + boxMax);
    cb.finish();
}

bool HeightfieldSweep::reaches(const btConvexShape& shape, const btTransform& pose,
                               const btCollisionObject& field) {
    float halfHeight = 0.0f, reach = 0.0f;
    const btMatrix3x3 identity = btMatrix3x3::getIdentity();
    if (!uprightCapsule(shape, halfHeight, reach, field) || pose.getBasis() != identity ||
        field.getWorldTransform().getBasis() != identity)
        return true;
    const btTransform toField = field.getWorldTransform().inverse();
    const btVector3 centre = toField * pose.getOrigin();
    const btVector3 slack(reach, halfHeight + reach, reach);
    NearTriangles cb(toGlm(pose.getOrigin()), halfHeight, reach, field.getWorldTransform());
    static_cast<const btConcaveShape*>(field.getCollisionShape())
        ->processAllTriangles(&cb, centre - slack, centre + slack);
    return cb.found;
}

}  // namespace platform::physics
