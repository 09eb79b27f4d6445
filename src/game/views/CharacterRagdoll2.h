#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/config/CharacterRagdoll2State.h"
#include "game/views/RagdollBone.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Client {

/// A rag-doll that stands up without an animator: in one second its bones blend into a recorded
/// standing pose while its root slides onto the navigation mesh.
class CharacterRagdoll2 : public Engine::Behaviour {
public:
    Engine::ObjectRef hipsForward;                ///< On the hips; made when absent.
    std::vector<Engine::ObjectRef> blendBones;    ///< Bones whose local rotations blend.
    std::vector<Engine::ObjectRef> blendPosition; ///< Bones whose local positions blend.
    bool startPuppetActive = false;               ///< Bodies live when the view wakes.
    CharacterRagdoll2State state;                 ///< The standing pose.
    std::vector<RagdollBone> bones;               ///< Content: the physics bones, root body first.
    std::vector<std::string> blendBoneNames;      ///< Content: names of `blendBones`.
    std::vector<std::string> blendPositionNames;  ///< Content: names of `blendPosition`.

    void Awake() override;
    void LateUpdate() override;

    void SetRigidbodyActive(bool active);
    void SetStatePuppet() { SetRigidbodyActive(true); }
    void SetRigidbodyVelocity(const glm::vec3& velocity);
    void SetStateStandUp();
    void ApplyState(const CharacterRagdoll2State& pose);
    void SaveBonesRotate();

    bool IsStandUp() const { return _isStandUp; }
    glm::vec3 RootToPosition() const { return _rootToPosition; }

private:
    std::vector<Engine::Ref<Engine::Rigidbody>> BodiesBelow() const;

    std::vector<glm::quat> _from;
    std::vector<glm::vec3> _fromPosition;
    glm::vec3 _rootFromPosition{0};
    glm::vec3 _rootToPosition{0};
    bool _isStandUp = false;
    float _time = 0;
};

} // namespace Client
