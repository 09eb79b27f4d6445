/*
 * Turns a table of bone entries into jointed physics bodies on a character's bone objects, then
 * switches or throws them as a group. BuildRagdollBodies finds the objects by name through
 * FindBone and leaves the new bodies kinematic. SetBodiesActive hands them to physics, which has
 * to happen before SetBodiesVelocity can move them.
 */
#include "game/views/RagdollBone.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Client {

// `root` itself is not tested. Where two bones share a name, the first one met wins.
Engine::SceneObject* FindBone(Engine::SceneObject& root, const std::string& name) {
    for (Engine::SceneObject* child : root.Children()) {
        if (child->Name() == name)
            return child;
        if (Engine::SceneObject* found = FindBone(*child, name))
            return found;
    }
    return nullptr;
}

namespace {

// Reads just the fields its shape needs: a box ignores radius, height and axis. The centre applies
// to every shape.
void AddCollider(Engine::SceneObject& object, const RagdollBone& bone) {
    auto& collider = object.AddBehaviour<Engine::Collider>();
    switch (bone.shape) {
    case RagdollBone::Shape::Capsule:
        collider.SetCapsule(bone.radius, bone.height, bone.axis);
        break;
    case RagdollBone::Shape::Box:
        collider.SetBox(bone.size);
        break;
    case RagdollBone::Shape::Sphere:
        collider.SetSphere(bone.radius);
        break;
    }
    collider.SetCenter(bone.center);
    // A body thrown at the slingshot's speed tumbles to rest within the field instead of sliding
    // on like a sledge: with the ground's 0.5 the contact grips as a full 1.
    collider.SetFriction(2);
}

} // namespace

std::vector<Engine::Ref<Engine::Rigidbody>>
BuildRagdollBodies(Engine::SceneObject& root, const std::vector<RagdollBone>& bones, int layer) {
    std::vector<Engine::Ref<Engine::Rigidbody>> bodies;
    bodies.reserve(bones.size());
    // A parent's entry must stand before those of its children, because the joint needs the body
    // that the parent got in an earlier turn of this loop. If a parent is skipped and had no body
    // already, its children are skipped as well.
    for (const RagdollBone& bone : bones) {
        Engine::SceneObject* object = FindBone(root, bone.bone);
        Engine::SceneObject* parent = bone.parent.empty() ? nullptr : FindBone(root, bone.parent);
        Engine::Rigidbody* parentBody = parent ? parent->GetBehaviour<Engine::Rigidbody>() : nullptr;
        // Checked before anything is added, so a skipped entry leaves its bone object unchanged.
        if (!object || (!bone.parent.empty() && !parentBody)) {
            Engine::Log::Error("CharacterRagdoll: \"{}\" has no bone \"{}\" with a body for its joint",
                               root.Name(), object ? bone.parent : bone.bone);
            continue;
        }
        object->SetLayer(layer);
        AddCollider(*object, bone);
        auto& body = object->AddBehaviour<Engine::Rigidbody>();
        body.SetMass(bone.mass);
        body.SetAngularDrag(0.3f);
        // The same resting state as SetBodiesActive gives with false.
        body.SetKinematic(true);
        body.SetDetectCollisions(false);
        // An entry without a parent is a root and gets no joint.
        if (parentBody) {
            auto& joint = object->AddBehaviour<Engine::Joint>();
            joint.SetKind(Engine::Joint::Kind::ConeTwist);
            joint.SetAxis({0, 1, 0});
            joint.SetConeLimits(bone.swing1, bone.swing2, bone.twist);
            joint.SetConnectedBody(parentBody);
        }
        // Skipped entries leave no gap, so positions can shift against `bones`: if entry 1 is
        // skipped, the body of entry 2 lands at index 1.
        bodies.push_back(&body);
    }
    return bodies;
}

void SetBodiesActive(const std::vector<Engine::Ref<Engine::Rigidbody>>& bodies, bool active) {
    for (const Engine::Ref<Engine::Rigidbody>& ref : bodies)
        if (Engine::Rigidbody* body = ref.Get()) {
            body->SetKinematic(!active);
            body->SetDetectCollisions(active);
        }
}

// One shared velocity starts the parts off together, without the joints being pulled apart. Spin
// is left as it was.
void SetBodiesVelocity(const std::vector<Engine::Ref<Engine::Rigidbody>>& bodies, const glm::vec3& velocity) {
    for (const Engine::Ref<Engine::Rigidbody>& ref : bodies)
        if (Engine::Rigidbody* body = ref.Get())
            body->SetVelocity(velocity);
}

} // namespace Client
