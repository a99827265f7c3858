/*
 * Keeps registered agents and their objects in step with a crowd simulated on the installed
 * navmesh. Each animate call first has steer re-place moved objects and set speed limits, then
 * updates the crowd, then has follow copy positions and headings back. The passes share each
 * agent's link_: index is its crowd slot, or -1 while off the mesh, and lastPosition tells the
 * system's own moves from outside ones. Slots belong to one crowd, so agents are detached before
 * that crowd is replaced or cleared.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/internal/CrowdWorld.h"

namespace platform::nav {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Squared distance beyond which an object counts as moved by hand.
constexpr float kMovedByHand2 = 1e-6f;
// Slower than this (units per second) an agent keeps its heading.
constexpr float kTurnSpeed = 0.05f;

CrowdWorld::AgentParams paramsOf(const NavAgent& a, float maxSpeed) {
    return {a.radius(), a.height(), a.acceleration(), maxSpeed};
}

std::string describe(const glm::vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

NavigationSystem::NavigationSystem() = default;
NavigationSystem::NavigationSystem(const NavigationSettings& settings) : settings_(settings) {}

// Agents hold a raw pointer back to this system, so it is cleared here; their slots go with the
// crowd and need no removal.
NavigationSystem::~NavigationSystem() {
    for (NavAgent* a : agents_) {
        a->link_.system = nullptr;
        a->link_.index = -1;
    }
}

NavigationSystem& NavigationSystem::of(Engine& engine) { return engine.systemOrAdd<NavigationSystem>(); }

void NavigationSystem::install(std::shared_ptr<const NavMeshData> mesh) {
    // The old crowd goes first, so a null or invalid mesh leaves hasNavMesh() false, even though
    // mesh_ keeps the invalid one.
    dropCrowd();
    mesh_ = std::move(mesh);
    if (!mesh_) {
        Log::error("Navmesh install failed: no navmesh was given");
        return;
    }
    if (!mesh_->valid()) {
        Log::error("Navmesh build failed: " + mesh_->error());
        return;
    }
    crowd_ = CrowdWorld::create(*mesh_, settings_);
    if (!crowd_) {
        Log::error("Navmesh install failed: the crowd could not be set up");
        return;
    }
    for (NavAgent* a : agents_) {
        // Cleared so that an agent off the new mesh is reported again.
        a->link_.offMeshReported = false;
        place(*a, a->transform().position(), true);
    }
}

void NavigationSystem::clear() {
    dropCrowd();
    mesh_.reset();
}

bool NavigationSystem::hasNavMesh() const { return crowd_ != nullptr; }

void NavigationSystem::dropCrowd() {
    for (NavAgent* a : agents_) detach(*a);
    crowd_.reset();
}

std::optional<glm::vec3> NavigationSystem::nearestPoint(const glm::vec3& p, const glm::vec3& extent) const {
    if (!crowd_) return std::nullopt;
    if (auto snap = crowd_->nearest(p, extent)) return snap->point;
    return std::nullopt;
}

void NavigationSystem::registerAgent(NavAgent& agent) {
    // Registering twice changes nothing; a second entry would steer and follow the agent twice per
    // step.
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    agent.link_.system = this;
    agent.link_.offMeshReported = false;
    agent.link_.lastPosition = agent.transform().position();
    if (crowd_) place(agent, agent.link_.lastPosition, true);
}

void NavigationSystem::unregisterAgent(NavAgent& agent) {
    detach(agent);
    std::erase(agents_, &agent);
    agent.link_.system = nullptr;
}

void NavigationSystem::detach(NavAgent& agent) {
    NavAgent::Link& l = agent.link_;
    // With index at -1 the crowd is not touched, so place can call this for agents that never
    // joined.
    if (l.index >= 0 && crowd_) crowd_->remove(l.index);
    l.index = -1;
    l.hasDestination = false;
    l.hadPath = false;
}

bool NavigationSystem::place(NavAgent& agent, const glm::vec3& at, bool logFailure) {
    detach(agent);
    NavAgent::Link& l = agent.link_;
    l.lastPosition = agent.transform().position();
    if (!crowd_) return false;
    const auto snap = crowd_->nearest(at, settings_.placementExtent);
    // No polygon in the box and a refused add both end as -1; whether snap is set picks the
    // message below.
    const int index = snap ? crowd_->add(*snap, paramsOf(agent, agent.speed())) : -1;
    if (index < 0) {
        if (logFailure && !l.offMeshReported) {
            l.offMeshReported = true;
            const std::string who = "NavAgent on '" + agent.gameObject().name() + "'";
            if (snap) {
                Log::error(who + " cannot join the crowd: it is full (" +
                           std::to_string(settings_.maxAgents) + " agents)");
            } else {
                Log::error(who + " is not on the navmesh: nothing walkable near " + describe(at));
            }
        }
        return false;
    }
    l.index = index;
    l.offMeshReported = false;
    agent.transform().setPosition(snap->point);
    // Read back after the snap, so that the next steer does not take this move for a hand move.
    l.lastPosition = agent.transform().position();
    return true;
}

void NavigationSystem::animate(Engine&, float gameStep) {
    const auto started = Clock::now();
    stats_ = {};
    stats_.agents = static_cast<int>(agents_.size());
    // Written this way round, the test also rejects a NaN step.
    if (!crowd_ || !(gameStep > 0.0f)) return;
    const float dt = std::min(gameStep, settings_.maxStep);
    // Nothing below runs hooks, so the agent list cannot change underneath.
    for (NavAgent* a : agents_) steer(*a);
    const auto crowdStarted = Clock::now();
    crowd_->update(dt);
    stats_.crowdMilliseconds = millisecondsSince(crowdStarted);
    for (NavAgent* a : agents_) {
        if (a->link_.index >= 0) follow(*a, dt);
    }
    stats_.totalMilliseconds = millisecondsSince(started);
}

// Before the crowd moves: take in hand moves, then set the speed allowed this
// step, which brakes to arrive at the stopping distance.
void NavigationSystem::steer(NavAgent& a) {
    NavAgent::Link& l = a.link_;
    const glm::vec3 now = a.transform().position();
    glm::vec3 d = now - l.lastPosition;
    // The object keeps its own height in this mode, so a purely vertical move causes no new
    // placement.
    if (!a.updateHeight()) d.y = 0.0f;
    if (glm::dot(d, d) > kMovedByHand2) {
        // Read before place, whose detach clears hasDestination; the destination is set again only
        // if the agent got back on the mesh.
        const bool hadDestination = l.index >= 0 && l.hasDestination;
        const glm::vec3 destination = a.destination_;
        if (place(a, now, true) && hadDestination) a.setDestination(destination);
    }
    if (l.index < 0) return;
    float maxSpeed = a.speed();
    if (a.isStopped()) {
        maxSpeed = 0.0f;
    } else if (l.hasDestination && (crowd_->targetValid(l.index) || crowd_->targetPending(l.index))) {
        // A path still pending is found in this very update, so brake by the
        // straight way there already: a new destination within the stopping
        // distance must not set the agent off for a frame.
        const float slack = crowd_->remainingDistance(l.index) - a.stoppingDistance();
        // The highest speed from which the agent can still stop within slack, by v * v = 2 * a *
        // s. With acceleration 8, 0.75 left to go and a stopping distance of 0.5, slack is 0.25
        // and the limit is 2. Slack at or below zero gives 0 and never reaches the root.
        maxSpeed = slack <= 0.0f ? 0.0f : std::min(maxSpeed, std::sqrt(2.0f * a.acceleration() * slack));
    }
    crowd_->setParams(l.index, paramsOf(a, maxSpeed));
}

// After the crowd moved: the object takes the agent's position and turns
// towards its velocity.
void NavigationSystem::follow(NavAgent& a, float dt) {
    NavAgent::Link& l = a.link_;
    Transform& t = a.transform();
    glm::vec3 p = crowd_->position(l.index);
    if (!a.updateHeight()) p.y = t.position().y;
    t.setPosition(p);
    l.lastPosition = t.position();
    if (l.hasDestination && crowd_->targetValid(l.index)) l.hadPath = true;

    const glm::vec3 v = crowd_->velocity(l.index);
    if (std::hypot(v.x, v.z) <= kTurnSpeed || a.angularSpeed() <= 0.0f) return;
    glm::vec3 euler = t.eulerAngles();
    const float wanted = glm::degrees(std::atan2(v.x, v.z));
    // remainder picks the shorter way round: from 170 to -170 degrees it gives 20, not -340. At
    // 120 degrees per second and a dt of 0.1, the clamp below then allows 12 of those.
    const float delta = std::remainder(wanted - euler.y, 360.0f);
    const float step = a.angularSpeed() * dt;
    euler.y += std::clamp(delta, -step, step);
    t.setEulerAngles(euler);
}

// Agents stay registered through this, so a later install places them again.
void NavigationSystem::sceneUnloaded(Engine&) { clear(); }

}  // namespace platform::nav
