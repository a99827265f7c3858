#pragma once

#include <string>

#include <glm/glm.hpp>

#include "NavTestMeshes.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "support/EngineTest.h"

// A fresh engine with the navigation system and helpers to lay ground and
// place agents on it.
class NavWorld : public EngineTest {
protected:
    platform::nav::NavigationSystem& nav() { return platform::nav::NavigationSystem::of(engine()); }

    void layGround(navtest::Ground g) {
        ground_ = g;
        const auto mesh = platform::nav::NavMeshBuilder::build(navtest::geometry(g));
        ASSERT_TRUE(mesh->valid()) << mesh->error();
        nav().install(mesh);
    }

    // A point on the current ground.
    glm::vec3 onGround(float x, float z) const { return {x, navtest::groundHeight(ground_, x, z), z}; }

    platform::nav::NavAgent* spawn(const std::string& name, const glm::vec3& at,
                                   platform::GameObject* parent = nullptr) {
        platform::GameObject* o = engine().createObject(name, parent);
        o->transform().setPosition(at);
        return o->addComponent<platform::nav::NavAgent>();
    }

    // Arrived and settled: path known, within the stopping distance, at rest.
    static bool settled(const platform::nav::NavAgent& a) {
        return a.hasPath() && !a.pathPending() && a.remainingDistance() <= a.stoppingDistance() &&
               glm::length(a.velocity()) < 0.01f;
    }

    navtest::Ground ground_ = navtest::Ground::Flat;
};
