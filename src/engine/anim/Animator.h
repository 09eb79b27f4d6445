#pragma once

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayerState.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/render/Skeleton.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationWorld;
class SceneObject;

/// Plays a controller on the bones below its object (the objects named as the controller's clips
/// name their bones) once a frame, after the update and before the after-update callbacks, and
/// calls the handlers of the AnimationEventReceiver behaviours on its object for the events its
/// clips pass. A disabled animator keeps its state and does not advance.
class Animator : public Behaviour {
public:
    enum class CullingMode {
        AlwaysAnimate,        ///< Animates whether seen or not.
        CullUpdateTransforms, ///< Unseen: states, transitions and events go on; bones are not posed.
        CullCompletely,       ///< Unseen: nothing advances.
    };
    /// "AlwaysAnimate", "CullUpdateTransforms" or "CullCompletely".
    static std::string_view CullingModeName(CullingMode mode);

    /// Plays the controller of this name from the animation world's library (resolved on waking).
    explicit Animator(std::string controller);
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Replaces the controller: parameters cleared, every layer in its default state, bones bound anew.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    /// Sets a boolean parameter (and the mirror's). An identifier the controller lacks is logged once.
    void SetBool(std::int32_t id, bool value);
    /// Sets a trigger (and the mirror's); it stays set until a transition that tests it is taken.
    void SetTrigger(std::int32_t id);
    void ResetTrigger(std::int32_t id);
    /// A boolean's value, or whether a trigger is set.
    bool GetBool(std::int32_t id) const { return _parameters.Get(id); }
    /// From now on every parameter set on this animator is set on `mirror` too (a rider's mount);
    /// its booleans take this animator's values at once. nullptr stops mirroring.
    void SetMirror(Animator* mirror);

    /// Jumps to the state called `state` of `layer`, at `normalizedTime` of its clip, without a fade.
    /// An unknown state or layer is logged and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void Play(std::int32_t stateId, int layer = 0, float normalizedTime = 0);

    struct StateInfo {
        std::int32_t id = 0;       ///< ParameterId of the state's name.
        std::string_view name;     ///< Empty when there is no such layer.
        double normalizedTime = 0; ///< Fraction of the clip played (past 1 after a loop or the end).
        float length = 0;          ///< Seconds of the clip.
    };
    StateInfo CurrentState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int LayerCount() const { return static_cast<int>(_layers.size()); }
    void SetLayerWeight(int layer, float weight);

    /// Whether a camera sees the character; the renderer sets it, culling modes read it.
    void SetVisible(bool visible) { _visible = visible; }
    bool IsVisible() const { return _visible; }

    /// Whether the controller drives a humanoid skeleton.
    bool IsHuman() const { return _controller && _controller->humanoid; }
    /// The object of a humanoid bone below this one; nullptr for a generic controller or a missing bone.
    SceneObject* GetBoneTransform(HumanBone bone) const;
    /// Finds the bones again and takes their present local transforms as the rest pose (call it
    /// while they are at rest). Without it the bones are found on the first frame that has them.
    void Rebind();

    /// One frame of `deltaTime` seconds: advance, transitions, pose, events. Called by the animation world.
    void Advance(float deltaTime);

    CullingMode cullingMode = CullingMode::AlwaysAnimate;
    float speed = 1; ///< Playback rate of every layer. [Limit: >= 0]
    float motionScale =
        1; ///< Factor on clip translations: the character's size against the clips'. [Limit: > 0]

private:
    struct BoundBone {
        ObjectRef object;
        glm::vec3 restPosition{0};
        glm::quat restRotation{1, 0, 0, 0};
    };
    struct FiredEvent {
        const AnimationEventDef* event;
        const AnimationClip* clip;
    };

    void SetParameter(std::int32_t id, bool value, const char* what);
    void ReportOnce(std::int32_t key, const std::string& message);
    bool Bind();
    void WritePose();
    void Dispatch();

    std::string _controllerName;
    std::shared_ptr<const AnimatorController> _controller;
    AnimatorParameters _parameters;
    std::vector<AnimatorLayerState> _layers;
    std::vector<BoundBone> _bones;
    bool _bound = false;
    AnimationPose _pose;
    std::vector<FiredEvent> _fired;
    std::vector<std::int32_t> _reported; ///< What was logged once already.
    Ref<Animator> _mirror;
    AnimationWorld* _world = nullptr;
    bool _visible = true;
};

} // namespace Engine
