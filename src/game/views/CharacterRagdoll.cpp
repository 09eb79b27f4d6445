/*
 * Hands the bones over between physics and the animator, and blends from a fallen pose into a
 * get-up clip. Awake builds the bodies and leaves them off; the puppet state turns them on and the
 * animator off. In the StandUp state LateUpdate runs StandUpPrepare for one frame, then
 * StandUpBlend until the duration has passed. _subState and _isStateInit mark these one-time
 * steps.
 */
#include "game/views/CharacterRagdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Euler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtx/vector_angle.hpp>

namespace Client {

void CharacterRagdoll::Awake() {
    if (!animator)
        animator = Object().GetBehaviour<Engine::Animator>();
    // Bodies given beforehand are kept as they are; blendBones then gets nothing from here and
    // must be filled by the template too.
    if (rbBones.empty() && !bones.empty()) {
        rbBones = BuildRagdollBodies(Object(), bones, Object().Layer());
        for (const Engine::Ref<Engine::Rigidbody>& body : rbBones)
            blendBones.push_back(&body->Object());
    }
    if (!hipsForward && !rbBones.empty())
        hipsForward =
            &Shared().Get<Engine::SceneManager>().CreateObject("HipsForward", &rbBones.front()->Object());
    // Sized after blendBones is complete, since SaveBonesRotate and Lerp stop at the shorter of
    // the two lists.
    _bonesRotate.assign(blendBones.size(), glm::quat(1, 0, 0, 0));
    _state = State::Animated;
    SetRigidbodyActive(false);

    if (hipsForward && hipsForward->LocalPosition() != glm::vec3(0))
        Engine::Log::Error("error position");
    if (Engine::Animator* a = animator.Get();
        a && a->cullingMode != Engine::Animator::CullingMode::AlwaysAnimate)
        Engine::Log::Error("CharacterRagdoll.InvalidAnimatorCullingMode(current={0}, need={1})",
                           Engine::Animator::CullingModeName(a->cullingMode),
                           Engine::Animator::CullingModeName(Engine::Animator::CullingMode::AlwaysAnimate));
}

// Resetting both markers makes a repeated StandUp start over from StandUpPrepare. _stateTime is
// left running here and is zeroed there.
void CharacterRagdoll::SetState(State state) {
    _subState = 0;
    _isStateInit = false;
    _state = state;
}

void CharacterRagdoll::SetStatePuppet() {
    SetState(State::Puppet);
    SetRigidbodyActive(true);
    if (Engine::Animator* a = animator.Get())
        a->SetEnabled(false);
}

void CharacterRagdoll::SetStateAnimated() {
    SetState(State::Animated);
    SetRigidbodyActive(false);
    if (Engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->Play("Protective");
    }
}

bool CharacterRagdoll::IsLiesOnSpine() const {
    const Engine::SceneObject* hips = hipsForward.Get();
    return hips && glm::dot(hips->Forward(), glm::vec3(0, 1, 0)) > 0;
}

float CharacterRagdoll::GetHipsRotation(bool isLiesOnSpine) const {
    const Engine::SceneObject* hips = hipsForward.Get();
    if (!hips)
        return 0;
    glm::vec3 up = hips->Up();
    // Lying on the spine takes the opposite axis, so the two ways of lying give yaws half a turn
    // apart.
    if (isLiesOnSpine)
        up = -up;
    const glm::vec3 flat(up.x, 0, up.z);
    if (glm::length(flat) < 1e-3f)
        return 0;
    // Signed angle from the flat axis to world forward about world down.
    const glm::vec3 from = glm::normalize(flat);
    const glm::vec3 forward(0, 0, 1);
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
    // Example: from = (1, 0, 0) gives angle 90, the cross product is (0, -1, 0), side is 1, and
    // the result is +90.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(from, forward), -1.0f, 1.0f)));
    const float side = glm::dot(glm::cross(from, forward), glm::vec3(0, -1, 0));
    return side < 0 ? -angle : angle;
}

void CharacterRagdoll::SaveBonesRotate() {
    for (std::size_t i = 0; i < blendBones.size() && i < _bonesRotate.size(); ++i)
        if (const Engine::SceneObject* bone = blendBones[i].Get())
            _bonesRotate[i] = bone->LocalRotation();
}

void CharacterRagdoll::Lerp(const std::vector<Engine::ObjectRef>& list, const std::vector<glm::quat>& rotate,
                            float time) {
    // The goal is read from the bone itself, so the animator has to write the clip's pose before
    // this runs each frame; otherwise the previous blend result would serve as the goal.
    for (std::size_t i = 0; i < list.size() && i < rotate.size(); ++i)
        if (Engine::SceneObject* bone = list[i].Get())
            bone->SetLocalRotation(Engine::Nlerp(rotate[i], bone->LocalRotation(), time));
}

void CharacterRagdoll::LateUpdate() {
    _stateTime += Shared().Get<Engine::Time>().deltaTime;
    if (_state != State::StandUp)
        return;
    if (_subState == 0)
        StandUpPrepare();
    else
        StandUpBlend();
}

void CharacterRagdoll::StandUpPrepare() {
    Engine::SceneObject& root = Object();
    const bool onSpine = IsLiesOnSpine();
    // Measured while the hips still lie where physics left them; once the clip plays, this
    // distance is lost.
    _standUpOffset = (hipsForward ? hipsForward->Position() : root.Position()) - root.Position();
    _standUpAngleStart = Engine::ToEuler(root.Rotation()).y;
    _standUpAngleGoal = GetHipsRotation(onSpine);
    _standUpRotationStart = root.Rotation();
    _standUpRotationEnd = Engine::FromEuler({0, _standUpAngleGoal, 0});
    // The fallen pose has to be saved before the animator is enabled and overwrites the bones.
    SaveBonesRotate();
    SetRigidbodyActive(false);
    if (Engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->Play(onSpine ? "GetUpOfBack" : "GetUpOfFront", 0);
    }
    _stateTime = 0;
    _subState = 1;
}

void CharacterRagdoll::StandUpBlend() {
    Engine::SceneObject& root = Object();
    // On the first blend frame the root moves so that the hips return to where they fell. Along
    // one axis: root 0, fallen hips 3, so the offset is 3; if the clip puts the hips at 0.2, the
    // root goes to 0 + 3 - 0.2 = 2.8 and the hips are at 3 again.
    if (!_isStateInit) {
        const glm::vec3 r = root.Position();
        const glm::vec3 h = hipsForward ? hipsForward->Position() : r;
        root.SetPosition(r + _standUpOffset + (r - h));
        _isStateInit = true;
    }
    // The lower bound avoids a division by zero when the duration is 0.
    const float t = _stateTime / std::max(standUpDuration, 1e-3f);
    Lerp(blendBones, _bonesRotate, t);
    root.SetRotation(Engine::Nlerp(_standUpRotationStart, _standUpRotationEnd, t));
    // Only the state changes: going through SetStateAnimated would cut off the get-up clip by
    // playing "Protective".
    if (_stateTime > standUpDuration)
        _state = State::Animated;
}

} // namespace Client
