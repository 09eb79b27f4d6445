/*
 * Offers one set of calls for both kinds of rag-doll and sends each request to whichever is
 * present, or to both. Awake looks on its own object for references the template left unset. Place
 * and speed of the whole body are read from a single bone's body, which VelocityBody looks up on
 * demand.
 */
#include "game/views/CharacterRagdollWrapper.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedCharacterRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/views/CharacterRagdoll.h"
#include "game/views/CharacterRagdoll2.h"
#include "game/views/RagdollBone.h"

#include <glm/geometric.hpp>

namespace Client {

void CharacterRagdollWrapper::Awake() {
    if (!bodyMeshRenderer)
        bodyMeshRenderer = Object().GetBehaviour<Engine::SkinnedCharacterRenderer>();
    if (!ragdoll1)
        ragdoll1 = Object().GetBehaviour<CharacterRagdoll>();
    if (!ragdoll2)
        ragdoll2 = Object().GetBehaviour<CharacterRagdoll2>();
    if (Engine::SkinnedCharacterRenderer* renderer = bodyMeshRenderer.Get())
        renderer->followBone = FindBone(Object(), checkVelocityBone);
}

// A successful lookup is kept, while a failed one is tried again on the next call, so asking
// before the bodies exist does no lasting harm. Callers have to handle null.
Engine::Rigidbody* CharacterRagdollWrapper::VelocityBody() {
    if (!checkVelocityBody)
        if (Engine::SceneObject* bone = FindBone(Object(), checkVelocityBone))
            checkVelocityBody = bone->GetBehaviour<Engine::Rigidbody>();
    return checkVelocityBody.Get();
}

void CharacterRagdollWrapper::SetSlingshotState() {
    if (CharacterRagdoll* r = ragdoll1.Get())
        r->SetStateAnimated();
    // This kind has no animator to hold a pose, so the sling pose is written straight to its bones
    // and the bodies are switched off.
    if (CharacterRagdoll2* r = ragdoll2.Get()) {
        r->ApplyState(ragdoll2SlingshotState);
        r->SetRigidbodyActive(false);
    }
}

void CharacterRagdollWrapper::SetStatePuppet() {
    if (CharacterRagdoll* r = ragdoll1.Get())
        r->SetStatePuppet();
    if (CharacterRagdoll2* r = ragdoll2.Get())
        r->SetRigidbodyActive(true);
}

void CharacterRagdollWrapper::SetVelocity(const glm::vec3& velocity) {
    if (CharacterRagdoll* r = ragdoll1.Get())
        r->SetRigidbodyVelocity(velocity);
    if (CharacterRagdoll2* r = ragdoll2.Get())
        r->SetRigidbodyVelocity(velocity);
}

// Repeated calls differ by kind: the first restarts its stand-up, the second ignores them while it
// is still blending.
void CharacterRagdollWrapper::SetStateStandUp() {
    if (CharacterRagdoll* r = ragdoll1.Get())
        r->SetState(CharacterRagdoll::State::StandUp);
    if (CharacterRagdoll2* r = ragdoll2.Get())
        r->SetStateStandUp();
}

void CharacterRagdollWrapper::SetBodyMaterial(Engine::MaterialHandle material) {
    if (Engine::SkinnedCharacterRenderer* renderer = bodyMeshRenderer.Get())
        renderer->SetMaterial(material);
}

glm::vec3 CharacterRagdollWrapper::GetTrailPosition() {
    const Engine::Rigidbody* body = VelocityBody();
    // Falls back to this object's position, which may be far from the visible body during flight.
    return body ? body->Object().Position() : Object().Position();
}

float CharacterRagdollWrapper::CheckSpeed() {
    const Engine::Rigidbody* body = VelocityBody();
    // The length of the whole vector, falling included: (3, -4, 0) gives 5. A missing body gives
    // 0, which a caller can't tell from a body at rest.
    return body ? glm::length(body->Velocity()) : 0;
}

} // namespace Client
