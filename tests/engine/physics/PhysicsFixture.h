/*
 * Supplies the physics tests with a Runtime and with shortcuts for filling it. Box and Sphere
 * create a named object, set its layer and position, then add and size the collider, which they
 * return so that a test can reach the object through it. A collider has no body until a test adds
 * one. Step then advances the scene, and a HookProbe placed beside a collider records the hooks
 * sent to that object.
 */
#pragma once
// Small scenes for the physics tests: a fresh runtime per case and helpers that place colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// Records the collider hooks it receives.
struct HookProbe : Behaviour {
    // Holds names, not pointers, so the record stays readable after the other collider is
    // destroyed.
    std::vector<std::string> triggerOthers;
    int mouseDown = 0;
    int mouseUp = 0;
    void OnTriggerEnter(Collider* other) override { triggerOthers.push_back(other->name()); }
    void OnMouseDown() override { ++mouseDown; }
    void OnMouseUp() override { ++mouseUp; }
};

class PhysicsTest : public ::testing::Test {
protected:
    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one(),
                     const char* layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->setLayer(Layer(layer));
        go->transform()->setPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(size);
        return box;
    }
    SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius,
                           const char* layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->setLayer(Layer(layer));
        go->transform()->setPosition(position);
        auto* s = go->AddComponent<SphereCollider>();
        s->setRadius(radius);
        return s;
    }
    // One frame of exactly one fixed step.
    void Step(int steps = 1) { rt.RunFrames(steps, 0.02f); }

    // Built before SetUp and destroyed after TearDown, so objects made in SetUp already have a
    // running world.
    Runtime rt;
};

}  // namespace engine::test
