#pragma once

#include "engine/render/RenderHandles.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/config/CharacterRagdoll2State.h"

#include <glm/vec3.hpp>
#include <string>

namespace Engine {
class Rigidbody;
class SkinnedCharacterRenderer;
} // namespace Engine

namespace Client {

class CharacterRagdoll;
class CharacterRagdoll2;

/// The view the slingshot and the launched-unit systems talk to: it forwards every request to
/// whichever rag-doll of the template is present.
class CharacterRagdollWrapper : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Rigidbody> checkVelocityBody; ///< Stands for the whole body's place and speed.
    Engine::Ref<Engine::SkinnedCharacterRenderer> bodyMeshRenderer;
    Engine::Ref<CharacterRagdoll> ragdoll1;
    Engine::Ref<CharacterRagdoll2> ragdoll2;
    CharacterRagdoll2State ragdoll2SlingshotState; ///< The pose held in the sling.
    std::string checkVelocityBone = "Hips";        ///< Content: the bone of `checkVelocityBody`.

    /// Culling and the shadow follow the hips, which leave the root behind in flight.
    void Awake() override;

    void SetSlingshotState();
    void SetStatePuppet();
    void SetVelocity(const glm::vec3& velocity);
    void SetStateStandUp();
    void SetBodyMaterial(Engine::MaterialHandle material);
    glm::vec3 GetTrailPosition();
    /// Speed of `checkVelocityBody`, m/s.
    float CheckSpeed();

private:
    /// `checkVelocityBody`, found on `checkVelocityBone` once the rag-dolls have built their bodies.
    Engine::Rigidbody* VelocityBody();
};

} // namespace Client
