/*
 * Passes an agent's requests and queries on to its slot in the crowd. link_ holds the navigation
 * system and the slot index, and isOnNavMesh() is the guard before each use of the crowd: off the
 * mesh, setDestination() fails and the path and velocity queries answer false or zero.
 * link_.hasDestination tells whether destination_ currently means anything.
 */
#include "platform/nav/NavAgent.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/nav/internal/CrowdWorld.h"

namespace platform::nav {

void NavAgent::setRadius(float radius) { radius_ = std::max(0.01f, radius); }
void NavAgent::setHeight(float height) { height_ = std::max(0.01f, height); }

void NavAgent::onEnable() { NavigationSystem::of(engine()).registerAgent(*this); }

void NavAgent::onDisable() {
    if (link_.system) link_.system->unregisterAgent(*this);
}

void NavAgent::onDestroy() {
    if (link_.system) link_.system->unregisterAgent(*this);
}

bool NavAgent::setDestination(const glm::vec3& target) {
    if (!isOnNavMesh()) return false;
    CrowdWorld& crowd = *link_.system->crowd();
    const auto snap = crowd.nearest(target, link_.system->settings().destinationExtent);
    if (!snap) return false;
    const glm::vec3 d = snap->point - destination_;
    // Compares snapped points, equal within 0.0001 units (1e-8 is that squared), so repeating an
    // unmoved target does not set it anew while its path is valid or pending. If the crowd has
    // lost the path, the same target is set again.
    const bool same = link_.hasDestination && glm::dot(d, d) < 1e-8f;
    if (!same || !(crowd.targetValid(link_.index) || crowd.targetPending(link_.index))) {
        crowd.setTarget(link_.index, *snap);
    }
    destination_ = snap->point;
    link_.hasDestination = true;
    return true;
}

void NavAgent::resetPath() {
    if (isOnNavMesh()) link_.system->crowd()->resetTarget(link_.index);
    // destination_ keeps its old value; clearing this flag is what makes a later request for the
    // same point count as new.
    link_.hasDestination = false;
    link_.hadPath = false;
}

bool NavAgent::isOnNavMesh() const { return link_.index >= 0 && link_.system && link_.system->crowd(); }

bool NavAgent::hasPath() const {
    if (!isOnNavMesh() || !link_.hasDestination) return false;
    const CrowdWorld& crowd = *link_.system->crowd();
    // A pending search counts as a path only if one was found before.
    return crowd.targetValid(link_.index) || (link_.hadPath && crowd.targetPending(link_.index));
}

bool NavAgent::pathPending() const {
    return isOnNavMesh() && link_.hasDestination && link_.system->crowd()->targetPending(link_.index);
}

float NavAgent::remainingDistance() const {
    if (!isOnNavMesh() || !link_.hasDestination) return 0.0f;
    return link_.system->crowd()->remainingDistance(link_.index);
}

glm::vec3 NavAgent::velocity() const {
    return isOnNavMesh() ? link_.system->crowd()->velocity(link_.index) : glm::vec3(0.0f);
}

bool NavAgent::warp(const glm::vec3& position) {
    NavigationSystem* sys = link_.system;
    // Looks for a polygon first, so that a hopeless warp returns before place() is called.
    if (!sys || !sys->nearestPoint(position)) return false;
    return sys->place(*this, position, false);
}

}  // namespace platform::nav
