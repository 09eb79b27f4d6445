/*
 * Stands a fallen rag-doll up by interpolation alone. SetStateStandUp takes a snapshot of the
 * bones and the root, switches the bodies off and picks the root's goal; LateUpdate then moves
 * everything from that snapshot to the pose in `state`. Bones and pose entries are paired by
 * index, so the order of the name lists has to match the order of the recorded values.
 */
#include "game/views/CharacterRagdoll2.h"

#include "engine/core/SharedObjects.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Euler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Client {
namespace {

constexpr float kNavSearchDistance = 5; ///< Metres from the hips to look for the mesh.

void ResolveBones(Engine::SceneObject& root, const std::vector<std::string>& names,
                  std::vector<Engine::ObjectRef>& out) {
    // A list that already has entries wins over the names. Otherwise each name adds one entry,
    // found or not, which keeps the indices in step with the pose.
    if (!out.empty())
        return;
    for (const std::string& name : names)
        out.push_back(FindBone(root, name));
}

} // namespace

void CharacterRagdoll2::Awake() {
    // Bodies already present below the object are used instead of building a second set.
    if (!bones.empty() && BodiesBelow().empty())
        BuildRagdollBodies(Object(), bones, Object().Layer());
    ResolveBones(Object(), blendBoneNames, blendBones);
    ResolveBones(Object(), blendPositionNames, blendPosition);
    if (!hipsForward && !bones.empty())
        if (Engine::SceneObject* hips = FindBone(Object(), bones.front().bone))
            hipsForward = &Shared().Get<Engine::SceneManager>().CreateObject("HipsForward", hips);
    // SaveBonesRotate writes into these by the blend lists' indices, so they are sized after the
    // lists are resolved, and the lists must not grow later.
    _from.assign(blendBones.size(), glm::quat(1, 0, 0, 0));
    _fromPosition.assign(blendPosition.size(), glm::vec3(0));
    SetRigidbodyActive(startPuppetActive);
}

// Searches the hierarchy on each call and stores nothing, so bodies added after Awake are
// included.
std::vector<Engine::Ref<Engine::Rigidbody>> CharacterRagdoll2::BodiesBelow() const {
    std::vector<Engine::Rigidbody*> found;
    Object().GetBehavioursInChildren(found, true);
    return {found.begin(), found.end()};
}

void CharacterRagdoll2::SetRigidbodyActive(bool active) {
    SetBodiesActive(BodiesBelow(), active);
}

void CharacterRagdoll2::SetRigidbodyVelocity(const glm::vec3& velocity) {
    SetBodiesVelocity(BodiesBelow(), velocity);
}

// Writes the pose at once, without a blend; bones beyond the end of the pose's lists keep their
// present values.
void CharacterRagdoll2::ApplyState(const CharacterRagdoll2State& pose) {
    for (std::size_t i = 0; i < blendBones.size() && i < pose.rotations.size(); ++i)
        if (Engine::SceneObject* bone = blendBones[i].Get())
            bone->SetLocalRotation(pose.rotations[i]);
    for (std::size_t i = 0; i < blendPosition.size() && i < pose.positions.size(); ++i)
        if (Engine::SceneObject* bone = blendPosition[i].Get())
            bone->SetLocalPosition(pose.positions[i]);
}

void CharacterRagdoll2::SaveBonesRotate() {
    for (std::size_t i = 0; i < blendBones.size(); ++i)
        if (const Engine::SceneObject* bone = blendBones[i].Get())
            _from[i] = bone->LocalRotation();
    for (std::size_t i = 0; i < blendPosition.size(); ++i)
        if (const Engine::SceneObject* bone = blendPosition[i].Get())
            _fromPosition[i] = bone->LocalPosition();
}

void CharacterRagdoll2::SetStateStandUp() {
    // A second request during the blend is ignored; it would otherwise take the half-blended pose
    // as a new start and reset the time.
    if (_isStandUp)
        return;
    _time = 0;
    _isStandUp = true;
    SaveBonesRotate();
    SetRigidbodyActive(false);
    _rootFromPosition = Object().Position();
    const glm::vec3 hips = hipsForward ? hipsForward->Position() : _rootFromPosition;
    // With no mesh within 5 metres of the hips, the root goes to the hips' own position.
    if (!Engine::NavMesh::Of(Object().GetScene()).SamplePosition(hips, kNavSearchDistance, _rootToPosition))
        _rootToPosition = hips;
}

void CharacterRagdoll2::LateUpdate() {
    if (!_isStandUp)
        return;
    _time += Shared().Get<Engine::Time>().deltaTime;
    // The time serves directly as the fraction, which fixes the blend at one second: after 0.25 s
    // everything is a quarter of the way. Starting from the stored snapshot each frame keeps
    // errors from adding up.
    const float t = std::clamp(_time, 0.0f, 1.0f);
    for (std::size_t i = 0; i < blendBones.size() && i < state.rotations.size(); ++i)
        if (Engine::SceneObject* bone = blendBones[i].Get())
            bone->SetLocalRotation(Engine::Nlerp(_from[i], state.rotations[i], t));
    for (std::size_t i = 0; i < blendPosition.size() && i < state.positions.size(); ++i)
        if (Engine::SceneObject* bone = blendPosition[i].Get())
            bone->SetLocalPosition(glm::mix(_fromPosition[i], state.positions[i], t));
    Object().SetPosition(glm::mix(_rootFromPosition, _rootToPosition, t));
    // Cleared after the writes above, so the frame that passes one second, say at 1.01, still
    // applies the full pose with t = 1.
    if (_time > 1)
        _isStandUp = false;
}

} // namespace Client
