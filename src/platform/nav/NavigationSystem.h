#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/nav/NavMeshData.h"

namespace platform {
class Engine;
}

namespace platform::nav {

class CrowdWorld;
class NavAgent;

struct NavigationSettings {
    // Agents beyond this count stay off the mesh (one log line each).
    int maxAgents = 256;
    // Agents' radii are clamped to this.
    float maxAgentRadius = 2.0f;
    // Longest game step one crowd update integrates; a longer frame moves
    // agents by this much time only, so a hitch never carries them far.
    float maxStep = 0.1f;
    // Half extents of the box searched for the nearest polygon when an agent
    // is placed (enable, warp, moved by hand) and for a destination.
    glm::vec3 placementExtent{2.0f, 4.0f, 2.0f};
    glm::vec3 destinationExtent{8.0f, 16.0f, 8.0f};
};

// The engine's navigation: the installed navmesh and the crowd that moves
// every NavAgent on it.
//
// Per frame, in animate (after routines, before late-frame hooks), with the
// game step clamped to maxStep: agents whose object was moved by hand since
// the last update are placed anew where they now stand; the crowd steers and
// moves every agent on the mesh; each agent's object then takes its agent's
// position and turns towards its velocity. A game step of 0 moves nothing.
//
// Without a valid navmesh (none installed, a failed build, after a scene was
// unloaded) agents stay idle and off the mesh. Installing a mesh places every
// enabled agent at its object's position.
class NavigationSystem : public EngineSystem {
public:
    struct UpdateStats {
        int agents = 0;
        double crowdMilliseconds = 0.0;  // the crowd's own steering and movement
        double totalMilliseconds = 0.0;  // the whole update, with transform sync
    };

    NavigationSystem();
    explicit NavigationSystem(const NavigationSettings& settings);
    ~NavigationSystem() override;

    // The engine's navigation system, added on first use.
    static NavigationSystem& of(Engine& engine);

    // Main thread. Replaces the current mesh; a null or failed mesh logs one
    // error line and leaves agents idle.
    void install(std::shared_ptr<const NavMeshData> mesh);
    void clear();
    bool hasNavMesh() const;
    const std::shared_ptr<const NavMeshData>& navMesh() const { return mesh_; }

    // The point on the mesh nearest to p within the box of half extents
    // extent around it, if any.
    std::optional<glm::vec3> nearestPoint(const glm::vec3& p, const glm::vec3& extent) const;
    std::optional<glm::vec3> nearestPoint(const glm::vec3& p) const {
        return nearestPoint(p, settings_.placementExtent);
    }

    // Takes effect at the next install.
    void setSettings(const NavigationSettings& settings) { settings_ = settings; }
    const NavigationSettings& settings() const { return settings_; }
    const UpdateStats& lastUpdate() const { return stats_; }
    std::size_t agentCount() const { return agents_.size(); }

    void animate(Engine& engine, float gameStep) override;
    void sceneUnloaded(Engine& engine) override;

    // Backend side, for NavAgent.
    CrowdWorld* crowd() const { return crowd_.get(); }
    void registerAgent(NavAgent& agent);
    void unregisterAgent(NavAgent& agent);
    // Puts agent on the mesh nearest to at and its object there; when that
    // fails the agent is off the mesh and, if logFailure, one line says so
    // for this stay off the mesh.
    bool place(NavAgent& agent, const glm::vec3& at, bool logFailure);
    // Takes agent out of the crowd, dropping its path.
    void detach(NavAgent& agent);

private:
    void dropCrowd();
    void steer(NavAgent& agent);
    void follow(NavAgent& agent, float dt);

    NavigationSettings settings_;
    std::shared_ptr<const NavMeshData> mesh_;
    std::unique_ptr<CrowdWorld> crowd_;
    std::vector<NavAgent*> agents_;  // enabled agents, in enable order
    UpdateStats stats_;
};

}  // namespace platform::nav
