#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/views/RagdollBone.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Engine {
class Animator;
}

namespace Client {

/// A rag-doll that stands up by playing a get-up clip while its bones blend from the pose they
/// fell in into the clip's pose. Its bodies, colliders and joints are built on waking from
/// `bones`, on the bone objects the character's renderer made.
class CharacterRagdoll : public Engine::Behaviour {
public:
    enum class State { Puppet = 0, StandUp = 1, Animated = 2 };

    Engine::Ref<Engine::Animator> animator;
    Engine::ObjectRef hipsForward; ///< On the hips, at local (0, 0, 0); made when absent.
    std::vector<Engine::Ref<Engine::Rigidbody>> rbBones; ///< Bodies of the skeleton, built from `bones`.
    std::vector<Engine::ObjectRef> blendBones;           ///< Bones blended while standing up.
    float standUpDuration = 1;                           ///< Seconds of the stand-up blend. [Limit: > 0]
    std::vector<RagdollBone> bones;                      ///< Content: the physics bones, root body first.

    void Awake() override;
    void LateUpdate() override;

    void SetState(State state);
    void SetStatePuppet();
    void SetStateStandUp() { SetState(State::StandUp); }
    void SetStateAnimated();
    void SetRigidbodyActive(bool active) { SetBodiesActive(rbBones, active); }
    void SetRigidbodyVelocity(const glm::vec3& velocity) { SetBodiesVelocity(rbBones, velocity); }

    /// The hips face the sky.
    bool IsLiesOnSpine() const;
    /// Yaw in degrees the body stands up to, from the way the hips lie; 0 when the hips' up axis
    /// is (nearly) vertical and gives no direction on the ground.
    float GetHipsRotation(bool isLiesOnSpine) const;
    void SaveBonesRotate();
    /// Each bone's local rotation from `rotate[i]` to its present one by `time`, clamped to [0, 1].
    static void Lerp(const std::vector<Engine::ObjectRef>& list, const std::vector<glm::quat>& rotate,
                     float time);

    State GetState() const { return _state; }
    int SubState() const { return _subState; }
    float StandUpAngleGoal() const { return _standUpAngleGoal; }

private:
    void StandUpPrepare();
    void StandUpBlend();

    State _state = State::Animated;
    float _stateTime = 0;
    int _subState = 0;
    bool _isStateInit = false;
    glm::vec3 _standUpOffset{0};
    float _standUpAngleStart = 0;
    float _standUpAngleGoal = 0;
    glm::quat _standUpRotationStart{1, 0, 0, 0};
    glm::quat _standUpRotationEnd{1, 0, 0, 0};
    std::vector<glm::quat> _bonesRotate;
};

} // namespace Client
