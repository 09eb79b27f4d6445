/*
 * Shared base of the physics tests: a runtime with physics installed, short helpers that create
 * objects with a collider, and a behaviour that records callbacks as text. Tests place shapes,
 * advance time with Steps and then inspect positions, queries or the journal.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneTestSupport.h"

#include <string>
#include <vector>

namespace Engine::Testing {

/// Writes every physics callback of its object as "Enter trigger<-other", "Exit ..." or "Begin own<-other".
class PhysicsJournal : public Behaviour, public PhysicsCallbacks {
public:
    // Keeps a reference, so the vector must outlive the behaviour. Several journals may share one
    // vector, which then holds their entries in the order of the calls.
    explicit PhysicsJournal(std::vector<std::string>& journal) : _journal(journal) {}
    void OnCollisionBegin(const Collision& c) override {
        _journal.push_back("Begin " + c.collider->Object().Name() + "<-" + c.other->Object().Name());
    }
    void OnTriggerEnter(Collider& trigger, Collider& other) override {
        _journal.push_back("Enter " + trigger.Object().Name() + "<-" + other.Object().Name());
    }
    void OnTriggerExit(Collider& trigger, Collider& other) override {
        _journal.push_back("Exit " + trigger.Object().Name() + "<-" + other.Object().Name());
    }

private:
    std::vector<std::string>& _journal;
};

/// A runtime with physics installed and helpers that place shapes in the active scene.
struct PhysicsFixture : RuntimeFixture {
    // The runtime belongs to the base class and so exists before this body runs. Physics is
    // installed before the helpers can create any collider.
    explicit PhysicsFixture(const PhysicsSettings& settings = {}) {
        PhysicsWorld::Install(runtime, settings);
    }

    // Looked up on every call, so after a scene load it gives the world of the new active scene.
    PhysicsWorld& World() { return PhysicsWorld::Of(Scenes().Active()); }
    // Position and layer are set before Box or Sphere adds the collider, so the shape starts out
    // in the right place and on the right layer.
    SceneObject& Object(const std::string& name, const glm::vec3& position, int layer = 0) {
        SceneObject& o = Scenes().CreateObject(name);
        o.SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    Collider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer = 0) {
        Collider& c = Object(name, position, layer).AddBehaviour<Collider>();
        c.SetBox(size);
        return c;
    }
    Collider& Sphere(const std::string& name, const glm::vec3& position, float radius, int layer = 0) {
        Collider& c = Object(name, position, layer).AddBehaviour<Collider>();
        c.SetSphere(radius);
        return c;
    }
    /// Runs fixed steps through whole frames of 0.02 s.
    void Steps(int count) { Frames(count, 0.02f); }
};

} // namespace Engine::Testing
