#include "platform/nav/internal/CrowdWorld.h"

#include <DetourCommon.h>

#include <algorithm>

#include "platform/nav/NavigationSystem.h"
#include "platform/nav/internal/DetourConvert.h"
#include "platform/nav/internal/NavMeshNative.h"

namespace platform::nav {
namespace {

constexpr int kQueryNodes = 2048;
constexpr float kArrivalDistance = 0.05f;
// No separation: it keeps pushing neighbours apart after they arrive, so
// agents with nearby destinations never settle on them. Avoidance while
// moving and the crowd's overlap resolution keep them apart.
constexpr unsigned char kUpdateFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

dtCrowdAgentParams toDetour(const CrowdWorld::AgentParams& p, float maxRadius) {
    dtCrowdAgentParams d{};
    d.radius = std::clamp(p.radius, 0.01f, maxRadius);
    d.height = std::max(0.01f, p.height);
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.maxSpeed;
    d.collisionQueryRange = d.radius * 12.0f;
    d.pathOptimizationRange = d.radius * 30.0f;
    d.updateFlags = kUpdateFlags;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

}  // namespace

std::unique_ptr<CrowdWorld> CrowdWorld::create(const NavMeshData& mesh, const NavigationSettings& settings) {
    if (!mesh.valid()) return nullptr;
    std::unique_ptr<CrowdWorld> w(new CrowdWorld());
    w->maxAgentRadius_ = std::max(0.05f, settings.maxAgentRadius);
    w->crowd_ = dtAllocCrowd();
    w->query_ = dtAllocNavMeshQuery();
    if (!w->crowd_ || !w->query_) return nullptr;
    dtNavMesh* nav = mesh.native()->mesh;
    if (!w->crowd_->init(std::max(1, settings.maxAgents), w->maxAgentRadius_, nav)) return nullptr;
    if (dtStatusFailed(w->query_->init(nav, kQueryNodes))) return nullptr;
    w->filter_.setIncludeFlags(0xffff);
    w->filter_.setExcludeFlags(0);
    // Medium quality adaptive sampling: good steering at a fraction of the
    // cost of the finest setting.
    dtObstacleAvoidanceParams avoid = *w->crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    w->crowd_->setObstacleAvoidanceParams(0, &avoid);
    return w;
}

CrowdWorld::~CrowdWorld() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

std::optional<CrowdWorld::Snap> CrowdWorld::nearest(const glm::vec3& p, const glm::vec3& extent) const {
    Snap s;
    const glm::vec3 half = glm::max(extent, glm::vec3(0.01f));
    if (dtStatusFailed(query_->findNearestPoly(toDt(p), toDt(half), &filter_, &s.ref, toDt(s.point))) ||
        s.ref == 0)
        return std::nullopt;
    return s;
}

int CrowdWorld::add(const Snap& at, const AgentParams& params) {
    const dtCrowdAgentParams d = toDetour(params, maxAgentRadius_);
    const int index = crowd_->addAgent(toDt(at.point), &d);
    if (index < 0) return -1;
    // addAgent searches its own small box; the point is on a polygon, so
    // this only guards against a slot left invalid.
    if (crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(index);
        return -1;
    }
    return index;
}

void CrowdWorld::remove(int index) { crowd_->removeAgent(index); }

void CrowdWorld::setParams(int index, const AgentParams& params) {
    const dtCrowdAgentParams d = toDetour(params, maxAgentRadius_);
    crowd_->updateAgentParameters(index, &d);
}

void CrowdWorld::setTarget(int index, const Snap& target) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    // A target that moved within the polygon ending a complete path slides
    // along the corridor instead of asking for a new path.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial && ag->targetRef == target.ref &&
        ag->corridor.getLastPoly() == target.ref) {
        if (ag->corridor.moveTargetPosition(toDt(target.point), query_, &filter_)) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            return;
        }
    }
    crowd_->requestMoveTarget(index, target.ref, toDt(target.point));
}

void CrowdWorld::resetTarget(int index) { crowd_->resetMoveTarget(index); }

void CrowdWorld::update(float dt) { crowd_->update(dt, nullptr); }

const dtCrowdAgent& CrowdWorld::agent(int index) const { return *crowd_->getAgent(index); }

glm::vec3 CrowdWorld::position(int index) const { return fromDt(agent(index).npos); }
glm::vec3 CrowdWorld::velocity(int index) const { return fromDt(agent(index).vel); }

bool CrowdWorld::targetValid(int index) const {
    return agent(index).targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool CrowdWorld::targetPending(int index) const {
    const unsigned char s = agent(index).targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float CrowdWorld::remainingDistance(int index) const {
    const dtCrowdAgent& ag = agent(index);
    const glm::vec3 target = fromDt(ag.targetPos);
    glm::vec3 from = fromDt(ag.npos);
    float total = 0.0f;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        for (int i = 0; i < ag.ncorners && !(i > 0 && (ag.cornerFlags[i - 1] & DT_STRAIGHTPATH_END)); ++i) {
            const glm::vec3 corner = fromDt(&ag.cornerVerts[3 * static_cast<std::ptrdiff_t>(i)]);
            total += glm::distance(from, corner);
            from = corner;
        }
    }
    total += glm::distance(from, target);
    // Detour's arrival slows down in proportion to the distance left; this
    // close the agent is at its destination.
    return total < kArrivalDistance ? 0.0f : total;
}

}  // namespace platform::nav
