#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

// Raw Bullet ray callbacks that leave out the objects a layer mask leaves
// out (by platform::physics::rayLayerBits), so that raw Bullet answers the
// same query as the engine's ray casts. With the physics backend's ray-test
// flags.
template <class Base>
struct MaskedRay : Base {
    static constexpr unsigned kFlags =
        btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    MaskedRay(const btVector3& from, const btVector3& to, const std::vector<int>& bits, int mask)
        : Base(from, to), bits_(bits), mask_(mask) {
        this->m_flags = kFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto i = static_cast<std::size_t>(o->getWorldArrayIndex());
        return Base::needsCollision(proxy) && i < bits_.size() && (bits_[i] & mask_) != 0;
    }

private:
    const std::vector<int>& bits_;
    int mask_;
};

using MaskedClosestRay = MaskedRay<btCollisionWorld::ClosestRayResultCallback>;
using MaskedAllHitsRay = MaskedRay<btCollisionWorld::AllHitsRayResultCallback>;
