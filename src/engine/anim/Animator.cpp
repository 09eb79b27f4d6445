/*
 * Plays a controller's layers on the bones below its object and passes the clips' events to the
 * receivers on that object. Each Advance binds the bones if that is still to be done, moves every
 * layer on and lets it take a transition, writes the blended pose, and only then calls the event
 * handlers. Parameters set from outside are kept until the layers consult them, and are copied to
 * a mirror animator if there is one. Layers, bones and pose are laid out after the controller, so
 * SetController rebuilds them together.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/ParameterId.h"
#include "engine/core/Log.h"
#include "engine/scene/Guard.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {
namespace {

// The first object called `name` below `root` (depth first, `root` itself excluded).
SceneObject* FindBelow(const SceneObject& root, std::string_view name) {
    for (SceneObject* child : root.Children()) {
        if (child->Name() == name) {
            return child;
        }
        if (SceneObject* found = FindBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::string_view Animator::CullingModeName(CullingMode mode) {
    switch (mode) {
    case CullingMode::AlwaysAnimate:
        return "AlwaysAnimate";
    case CullingMode::CullUpdateTransforms:
        return "CullUpdateTransforms";
    case CullingMode::CullCompletely:
        return "CullCompletely";
    }
    return "Unknown";
}

Animator::Animator(std::string controller) : _controllerName(std::move(controller)) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::Awake() {
    // A controller given directly wins over the name. When the lookup below fails the animator
    // stays without a controller, and Advance then does nothing.
    if (_controller || _controllerName.empty()) {
        return;
    }
    AnimationWorld* world = Shared().Find<AnimationWorld>();
    if (world == nullptr) {
        Log::Error("Animator on \"{}\": no animation world is installed to find the controller \"{}\" in",
                   Object().Name(), _controllerName);
        return;
    }
    auto controller = world->Library().FindController(_controllerName);
    if (!controller) {
        Log::Error("Animator on \"{}\": there is no animator controller \"{}\"", Object().Name(),
                   _controllerName);
        return;
    }
    SetController(std::move(controller));
}

void Animator::OnEnable() {
    // Kept so that OnDisable leaves the same world that was joined here.
    _world = Shared().Find<AnimationWorld>();
    if (_world != nullptr) {
        _world->Add(*this);
    }
}

void Animator::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
        _world = nullptr;
    }
}

// Starts afresh: layers are reset, faults may be reported again, and the bones are looked up at
// the next Advance. With nullptr the animator just stops posing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _layers.clear();
    _bones.clear();
    _bound = false;
    _reported.clear();
    if (!_controller) {
        return;
    }
    _parameters.Reset(*_controller);
    _layers.resize(_controller->layers.size());
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        _layers[i].Reset(_controller->layers[i], _controller->bones.size());
    }
    _pose.Reset(_controller->bones.size());
    _bones.reserve(_controller->bones.size()); // binding them, when it wakes, allocates nothing
    // Room for one pass of every clip's events: firing them allocates nothing.
    std::size_t events = 0;
    for (const AnimatorLayerDef& layer : _controller->layers) {
        for (const AnimatorStateDef& state : layer.states) {
            events += state.clip ? state.clip->events.size() : 0;
        }
    }
    // A step longer than a loop can fire an event twice; the list then simply grows.
    _fired.reserve(events);
}

// Keys are the identifiers of parameters, bones and events in one shared list, so a name already
// reported as one kind is not reported again as another.
void Animator::ReportOnce(std::int32_t key, const std::string& message) {
    if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) {
        return;
    }
    _reported.push_back(key);
    Log::Warning(message);
}

void Animator::SetParameter(std::int32_t id, bool value, const char* what) {
    if (!_parameters.Set(id, value) && _controller) {
        ReportOnce(id, fmt::format("Animator on \"{}\": controller \"{}\" has no {} with identifier {}",
                                   Object().Name(), _controller->name, what, id));
    }
    // Writes straight to the mirror's parameters instead of calling its SetParameter. So the
    // mirror does not warn about parameters it lacks, and two animators that mirror each other do
    // not call back and forth without end.
    if (Animator* mirror = _mirror.Get()) {
        mirror->_parameters.Set(id, value);
    }
}

void Animator::SetBool(std::int32_t id, bool value) {
    SetParameter(id, value, "parameter");
}

void Animator::SetTrigger(std::int32_t id) {
    SetParameter(id, true, "trigger");
}

void Animator::ResetTrigger(std::int32_t id) {
    SetParameter(id, false, "trigger");
}

void Animator::SetMirror(Animator* mirror) {
    _mirror = mirror;
    if (mirror != nullptr) {
        // Brings the mirror level at once; later changes reach it through SetParameter.
        // SetController does not repeat this copy.
        _parameters.ForEachBool([&](std::int32_t id, bool value) { mirror->_parameters.Set(id, value); });
    }
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // Checked here as well as in the overload below so that the warning can give the state's name
    // instead of its identifier.
    const bool known =
        _controller && layer >= 0 && layer < LayerCount() &&
        _controller->layers[static_cast<std::size_t>(layer)].FindState(ParameterId(state)) >= 0;
    if (!known) {
        Log::Warning("Animator on \"{}\": no state \"{}\" on layer {} to play", Object().Name(), state,
                     layer);
        return;
    }
    Play(ParameterId(state), layer, normalizedTime);
}

void Animator::Play(std::int32_t stateId, int layer, float normalizedTime) {
    if (!_controller || layer < 0 || layer >= LayerCount()) {
        Log::Warning("Animator on \"{}\": no layer {} to play on", Object().Name(), layer);
        return;
    }
    const AnimatorLayerDef& def = _controller->layers[static_cast<std::size_t>(layer)];
    const int state = def.FindState(stateId);
    if (state < 0) {
        Log::Warning("Animator on \"{}\": no state with identifier {} on layer {} to play", Object().Name(),
                     stateId, layer);
        return;
    }
    // A start time outside the clip is held at its ends: 1.5 plays from 1.
    _layers[static_cast<std::size_t>(layer)].Play(state, std::clamp(normalizedTime, 0.f, 1.f), def);
}

Animator::StateInfo Animator::CurrentState(int layer) const {
    if (!_controller || layer < 0 || layer >= LayerCount()) {
        return {};
    }
    const AnimatorLayerDef& def = _controller->layers[static_cast<std::size_t>(layer)];
    const AnimatorLayerState& playing = _layers[static_cast<std::size_t>(layer)];
    const AnimatorStateDef& state = def.states[static_cast<std::size_t>(playing.State())];
    // The length is the clip's own in seconds, with neither the state's speed nor the animator's
    // applied.
    return {state.id, state.name, playing.NormalizedTime(def), state.clip->length};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)].InTransition();
}

// WritePose uses the weight from layer 1 upwards; layer 0 is the base that the others blend over.
// A layer that does not exist is ignored.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < LayerCount()) {
        _layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
    }
}

// Searches the tree at each call, so keep the result when it is needed every frame. Gives nullptr
// for a controller that is not human or a bone that is not there.
SceneObject* Animator::GetBoneTransform(HumanBone bone) const {
    return IsHuman() ? FindBelow(Object(), HumanBoneName(bone)) : nullptr;
}

void Animator::Rebind() {
    _bound = Bind();
}

// Finds the controller's bones by name and takes the position and rotation each has now as its
// rest pose, so the bones should be at rest when this runs. False makes Advance try again next
// time. One bone found is enough to count as bound; bones added after that need Rebind.
bool Animator::Bind() {
    if (!_controller) {
        return false;
    }
    // One entry per controller bone, in the same order as the pose. Those not found keep an empty
    // object, which WritePose passes over.
    _bones.assign(_controller->bones.size(), BoundBone{});
    bool any = false;
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (SceneObject* bone = FindBelow(Object(), _controller->bones[i])) {
            _bones[i] = {bone, bone->LocalPosition(), bone->LocalRotation()};
            any = true;
        }
    }
    if (!any) {
        return false; // nothing to pose yet: the model may build its bones later
    }
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (!_bones[i].object) {
            ReportOnce(
                ParameterId(_controller->bones[i]),
                fmt::format(
                    "Animator on \"{}\": controller \"{}\" moves the bone \"{}\", which is not below it",
                    Object().Name(), _controller->name, _controller->bones[i]));
        }
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    // Culled completely, an unseen animator stands still: no time passes, no transition is taken
    // and no event fires.
    if (!_controller || (cullingMode == CullingMode::CullCompletely && !_visible)) {
        return;
    }
    if (!_bound) {
        _bound = Bind();
    }
    // A negative speed counts as 0, so clips do not run backwards.
    const float scaled = deltaTime * std::max(speed, 0.f);
    _fired.clear();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const AnimatorLayerDef& def = _controller->layers[i];
        AnimatorLayerState& layer = _layers[i];
        const AnimationClip* clip = def.states[static_cast<std::size_t>(layer.State())].clip.get();
        // Events are only collected here, since a handler could replace the controller and clear
        // _layers during this loop. The clip was taken before the layer moves on and serves the
        // warning in Dispatch.
        layer.Advance(def, scaled, [&](const AnimationEventDef& event) { _fired.push_back({&event, clip}); });
        layer.TakeTransition(def, _parameters);
    }
    // With CullUpdateTransforms an unseen animator still advances, changes state and fires events;
    // only the bones are left as they are.
    if (cullingMode != CullingMode::CullUpdateTransforms || _visible) {
        WritePose();
    }
    Dispatch();
}

void Animator::WritePose() {
    if (!_bound) {
        return;
    }
    _pose = _layers[0].Sample(_controller->layers[0]);
    for (std::size_t i = 1; i < _layers.size(); ++i) {
        const AnimatorLayerDef& def = _controller->layers[i];
        // Only bones in the layer's mask move, by its weight: at 0.25 a bone goes a quarter of the
        // way from the layers below to this one. Later layers therefore win over earlier ones.
        _pose.BlendTowards(_layers[i].Sample(def), def.mask, _layers[i].weight);
    }
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (SceneObject* bone = _bones[i].object.Get()) {
            // Both start from the rest pose and not from the bone's present place, so offsets do
            // not add up over frames. motionScale scales the movement alone: rest height 1, offset
            // 0.2 and scale 0.5 give 1.1.
            bone->SetLocalRotation(_bones[i].restRotation * _pose.rotations[i]);
            bone->SetLocalPosition(_bones[i].restPosition + _pose.positions[i] * motionScale);
        }
    }
}

void Animator::Dispatch() {
    const std::shared_ptr<const AnimatorController> keep = _controller; // a handler may replace it
    for (std::size_t e = 0; e < _fired.size(); ++e) {
        // Copied, and reached by index, because a handler that calls SetController may make _fired
        // reallocate. The pointers inside lead into the clips of the controller held above.
        const FiredEvent fired = _fired[e];
        bool handled = false;
        const auto& behaviours = Object().Behaviours();
        // The size is read anew each time round, as a handler may add behaviours to the object.
        for (std::size_t b = 0; b < behaviours.size(); ++b) {
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(behaviours[b].get());
            if (receiver != nullptr && receiver->Enabled()) {
                // Receive stands before `|| handled` so that it is called even when an earlier
                // receiver has answered: every enabled receiver gets the event.
                Guarded(*receiver, fired.event->function,
                        [&] { handled = receiver->Receive(fired.event->function) || handled; });
            }
        }
        // Disabled receivers do not count, so an event whose only receiver is switched off is
        // reported too.
        if (!handled) {
            ReportOnce(ParameterId(fired.event->function),
                       fmt::format("Animator on \"{}\": nothing handles the event \"{}\" of clip \"{}\"",
                                   Object().Name(), fired.event->function, fired.clip->name));
        }
    }
}

} // namespace Engine
