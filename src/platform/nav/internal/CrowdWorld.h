#pragma once

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>

#include <glm/glm.hpp>

namespace platform::nav {

class NavMeshData;
struct NavigationSettings;

// The Detour side of navigation: one crowd and one query over an installed
// mesh. Indices are crowd slots. Every position handed in must come from
// nearest(): Detour drops agents and targets that are not on a polygon.
class CrowdWorld {
public:
    struct Snap {
        dtPolyRef ref = 0;
        glm::vec3 point{0.0f};
    };
    struct AgentParams {
        float radius = 0.5f;
        float height = 2.0f;
        float acceleration = 8.0f;
        float maxSpeed = 3.5f;
    };

    // Null when the crowd cannot be set up over mesh.
    static std::unique_ptr<CrowdWorld> create(const NavMeshData& mesh, const NavigationSettings& settings);
    ~CrowdWorld();
    CrowdWorld(const CrowdWorld&) = delete;
    CrowdWorld& operator=(const CrowdWorld&) = delete;

    [[nodiscard]] std::optional<Snap> nearest(const glm::vec3& p, const glm::vec3& extent) const;

    // -1 when the crowd is full.
    int add(const Snap& at, const AgentParams& params);
    void remove(int index);
    void setParams(int index, const AgentParams& params);
    void setTarget(int index, const Snap& target);
    void resetTarget(int index);
    void update(float dt);

    glm::vec3 position(int index) const;
    glm::vec3 velocity(int index) const;
    bool targetValid(int index) const;
    bool targetPending(int index) const;
    float remainingDistance(int index) const;
    float maxAgentRadius() const { return maxAgentRadius_; }

private:
    CrowdWorld() = default;
    const dtCrowdAgent& agent(int index) const;

    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    float maxAgentRadius_ = 0.0f;
};

}  // namespace platform::nav
