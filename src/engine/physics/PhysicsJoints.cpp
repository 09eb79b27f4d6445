/*
 * Turns enabled joints into Bullet constraints and takes them apart again. The world's joint list
 * holds an entry for each enabled joint, with or without a constraint. RefreshJoint adds and
 * removes entries; DisconnectJoints frees the constraints of one body but leaves the entries;
 * ConnectJoints then fills in those whose bodies are ready. A body that is rebuilt must therefore
 * be disconnected first and followed by ConnectJoints.
 */
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {
namespace {

/// A frame at the joint's pivot whose x axis is the joint's axis, in a body's space.
btTransform FrameIn(const btTransform& bodyPose, const btVector3& pivot, const btVector3& axis) {
    // The three axes become the columns of the basis, so the frame's x axis maps onto the joint
    // axis. btPlaneSpace1 needs a unit vector, hence the normalizing.
    btVector3 x = axis.normalized(), y, z;
    btPlaneSpace1(x, y, z);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return bodyPose.inverse() * btTransform(basis, pivot);
}

void Release(btDiscreteDynamicsWorld& world, BulletWorld::JointState& state) {
    if (!state.constraint)
        return;
    // The world holds a plain pointer to the constraint, so it must be removed before the state is
    // reset, which frees it.
    world.removeConstraint(state.constraint.get());
    for (btRigidBody* body : {state.a, state.b})
        if (body)
            body->activate(true); // a sleeping body would hang in the air
    state = {};
}

} // namespace

// An existing entry is dropped even when the joint stays enabled, so changed settings give a new
// constraint, and the joint moves to the end of the solver order.
void PhysicsWorld::RefreshJoint(Joint& joint, bool enabled) {
    auto& joints = _bullet->joints;
    auto it =
        std::find_if(joints.begin(), joints.end(), [&](const auto& entry) { return entry.joint == &joint; });
    if (it != joints.end()) {
        Release(_bullet->World(), it->state);
        joints.erase(it);
    }
    if (!enabled)
        return;
    joints.push_back({&joint, {}});
    ConnectJoints();
}

// The pointer is only compared with the stored bodies, never followed.
void PhysicsWorld::DisconnectJoints(const void* body) {
    for (auto& [joint, state] : _bullet->joints) {
        if (!state.constraint || (state.a != body && state.b != body))
            continue;
        Release(_bullet->World(), state);
    }
}

void PhysicsWorld::ConnectJoints() {
    auto NativeOf = [](const Rigidbody* body) -> btRigidBody* {
        // A body out of the Bullet world (kinematic, not colliding) holds no joint: nothing moves it.
        return body && body->IsActiveAndEnabled() && body->_proxy && body->_proxy->inWorld
                   ? body->_proxy->RigidBody()
                   : nullptr;
    };
    for (auto& [joint, state] : _bullet->joints) {
        if (state.constraint)
            continue;
        btRigidBody* a = NativeOf(joint->Object().GetBehaviour<Rigidbody>());
        Rigidbody* connected = joint->ConnectedBody().Get();
        btRigidBody* b = NativeOf(connected);
        // With no connected body the joint pins its object to the world. With one that is not
        // ready it waits, since pinning to the world instead would hold the object in the wrong
        // place.
        if (!a || (connected && !b))
            continue;
        SceneObject& object = joint->Object();
        const btVector3 pivot = ToBullet(object.TransformPoint(joint->Anchor()));
        const btVector3 axis = ToBullet(object.TransformDirection(joint->Axis()));
        // Both frames come from the same world pivot and axis, so the pose at connection is the
        // joint's rest pose, from which its limits are measured.
        const btTransform frameA = FrameIn(a->getWorldTransform(), pivot, axis);
        const btTransform frameB =
            FrameIn(b ? b->getWorldTransform() : btTransform::getIdentity(), pivot, axis);
        // A quarter turn about y carries (0, 0, 1) to (1, 0, 0), so the z axis of the turned frame
        // lies on the joint axis.
        if (joint->GetKind() == Joint::Kind::Hinge) {
            // A hinge turns about the z axis of its frames: turn the x-axis frames onto it.
            const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
            std::unique_ptr<btHingeConstraint> hinge =
                b ? std::make_unique<btHingeConstraint>(*a, *b, frameA * toZ, frameB * toZ)
                  : std::make_unique<btHingeConstraint>(*a, frameA * toZ);
            hinge->setLimit(btRadians(joint->Low()), btRadians(joint->High()));
            state.constraint = std::move(hinge);
        } else {
            std::unique_ptr<btConeTwistConstraint> cone =
                b ? std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB)
                  : std::make_unique<btConeTwistConstraint>(*a, frameA);
            cone->setLimit(btRadians(joint->Swing1()), btRadians(joint->Swing2()), btRadians(joint->Twist()));
            state.constraint = std::move(cone);
        }
        state.a = a;
        state.b = b;
        a->activate(true);
        if (b)
            b->activate(true);
        // The last argument turns off collisions between the two linked bodies, whose shapes may
        // overlap at the pivot.
        _bullet->World().addConstraint(state.constraint.get(), true);
    }
}

} // namespace Engine
