#pragma once
// A small walled field for the navigation tests: a 30 x 30 slab of ground with its top at y 0,
// built with a coarse grid so each case builds in milliseconds.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"

namespace engine::test {

class NavTest : public ::testing::Test {
protected:
    static NavMeshBuildSettings Settings() {
        NavMeshBuildSettings s;
        s.cellSize = 0.25f;
        s.tileSize = 32;
        return s;
    }
    GameObject* Block(const std::string& name, const Vector3& center, const Vector3& size,
                      const char* layer) {
        GameObject* go = GameObject::Create(name);
        go->setLayer(LayerMask::NameToLayer(layer));
        go->transform()->setPosition(center);
        go->AddComponent<BoxCollider>()->setSize(size);
        return go;
    }
    void Ground() { Block("ground", {0, -0.5f, 0}, {30, 1, 30}, "Terrain"); }
    NavMeshAgent* Agent(const std::string& name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    static float Flat(const Vector3& a, const Vector3& b) {
        return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
    }

    Runtime rt;
};

}  // namespace engine::test
