/*
 * Builds clips and controllers from JSON documents and stops at the first fault, so that the code
 * which plays them can use their indices and clip pointers unchecked. Names are turned into
 * indices while reading, which fixes the order: a clip's length and loop come before its keys, a
 * controller's parameters before its layers, and a layer's states before its default state and
 * transitions. Bones are gathered from the clips that the states play into one list shared by all
 * layers. The code after a Fail call relies on that call not returning.
 */
#include "engine/anim/AnimationContent.h"

#include "engine/anim/ParameterId.h"
#include "engine/json/JsonReader.h"

#include <algorithm>

namespace Engine::AnimationContent {
namespace {

// `clip` must already have its length and loop, since both bound the times accepted here.
std::vector<AnimationKey> ReadKeys(const JsonNode& list, const AnimationClip& clip) {
    std::vector<AnimationKey> keys;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonNode key = list.At(i);
        if (!key.IsArray() || key.Size() != 2)
            key.Fail("a key [time, [x, y, z]]");
        const JsonNode timeNode = key.At(0);
        const float time = timeNode.Float(0, clip.length);
        // Times must rise strictly: SampleCurve searches the keys by time, and two keys at one
        // time would leave a stretch without length.
        if (!keys.empty() && time <= keys.back().time)
            timeNode.Fail("a time after the time of the key before it");
        // In a loop the end and the start are the same moment, so a key at `length` would compete
        // with one at 0.
        if (clip.loop && time >= clip.length)
            timeNode.Fail("a time before the end of a looping clip (its first key closes the loop)");
        keys.push_back({time, key.At(1).Vec3()});
    }
    return keys;
}

void ReadEvents(const JsonNode& list, AnimationClip& clip) {
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonObject j(list.At(i));
        AnimationEventDef event;
        event.time = j["time"].Float(0, clip.length);
        event.function = j["function"].Name();
        j.Done();
        clip.events.push_back(std::move(event));
    }
    // EventsBetween fires events in list order, so the list has to be in time order. The stable
    // sort keeps events of equal time in the order of the document.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Gives the bone's index in the controller's list, adding it when new. Entries are only appended,
// so indices already stored in states and masks stay right, and two layers that move the same bone
// get the same index.
int AddBone(AnimatorController& controller, const std::string& bone) {
    const int index = IndexOf(controller.bones, bone);
    if (index >= 0)
        return index;
    controller.bones.push_back(bone);
    return static_cast<int>(controller.bones.size()) - 1;
}

void ReadParameters(const JsonNode& node, AnimatorController& controller) {
    node.ForEachMember([&](const std::string& name, const JsonNode& value) {
        const std::string type = value.String();
        // Parameters are looked up by identifier alone, so two names sharing one could not be told
        // apart.
        if (controller.FindParameter(ParameterId(name)) >= 0)
            value.Fail("a parameter whose identifier no other parameter has (rename it)");
        if (type != "bool" && type != "trigger")
            value.Fail("\"bool\" or \"trigger\"");
        controller.parameters.push_back(
            {name, ParameterId(name),
             type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger});
    });
}

// Finds only states already in `layer`, so ReadStates has to run first.
int StateIndex(const AnimatorLayerDef& layer, const JsonNode& node) {
    const int index = layer.FindState(ParameterId(node.String()));
    if (index < 0)
        node.Fail("the name of a state of this layer");
    return index;
}

void ReadStates(const JsonNode& node, AnimatorLayerDef& layer, AnimatorController& controller,
                const ClipLookup& clips) {
    node.ForEachMember([&](const std::string& name, const JsonNode& value) {
        JsonObject j(value);
        AnimatorStateDef state;
        state.name = name;
        state.id = ParameterId(state.name);
        if (layer.FindState(state.id) >= 0)
            value.Fail("a state whose identifier no other state of this layer has (rename it)");
        const JsonNode clip = j["clip"];
        state.clip = clips(clip.String());
        if (!state.clip)
            clip.Fail("the name of a clip under anim/clips");
        // Without "speed" the state keeps its default. The lower bound rules out a state that
        // stands still or runs backwards.
        if (auto speed = j.Find("speed"))
            state.speed = speed->Float(0.01f, 100);
        j.Done();
        // state.bones runs parallel to the clip's tracks, while the layer's mask is the union over
        // its states, each bone once. In a new controller, a state moving Hips and Spine and
        // another moving Hips and Head give bones {0, 1} and {0, 2}, and the mask {0, 1, 2}.
        for (const BoneTrack& track : state.clip->tracks) {
            const int bone = AddBone(controller, track.bone);
            state.bones.push_back(bone);
            if (std::find(layer.mask.begin(), layer.mask.end(), bone) == layer.mask.end())
                layer.mask.push_back(bone);
        }
        layer.states.push_back(std::move(state));
    });
    if (layer.states.empty())
        node.Fail("at least one state");
}

// Reads both kinds of transition. One from any state has no "from", so that member is not asked
// for and `from` keeps its default; instead it may limit where it starts with
// "canTransitionToSelf" and "notFrom".
AnimatorTransition ReadTransition(const JsonNode& node, const AnimatorLayerDef& layer,
                                  const AnimatorController& controller, bool anyState) {
    JsonObject j(node);
    AnimatorTransition transition;
    if (!anyState)
        transition.from = StateIndex(layer, j["from"]);
    transition.to = StateIndex(layer, j["to"]);
    if (auto when = j.Find("when"))
        when->ForEachMember([&](const std::string& name, const JsonNode& value) {
            const int parameter = controller.FindParameter(ParameterId(name));
            if (parameter < 0)
                value.Fail("a condition on a parameter of this controller",
                           "the unknown parameter \"" + name + "\"");
            const bool set = value.Bool();
            if (controller.parameters[static_cast<std::size_t>(parameter)].type ==
                    AnimatorParameterType::Trigger &&
                !set)
                value.Fail("true: a trigger is tested for being set");
            // Conditions keep the parameter's index, not its name, so the order of
            // controller.parameters must not change after this.
            transition.conditions.push_back({parameter, set});
        });
    if (auto exitTime = j.Find("exitTime")) {
        transition.hasExitTime = true;
        transition.exitTime = exitTime->Float(0, 100);
    }
    // With neither, nothing would say when the transition is to be taken.
    if (transition.conditions.empty() && !transition.hasExitTime)
        node.Fail("a condition (\"when\") or an \"exitTime\"");
    if (auto duration = j.Find("duration"))
        transition.duration = duration->Float(0, 10);
    if (auto offset = j.Find("offset"))
        transition.offset = offset->Float(0, 1);
    if (anyState) {
        j.Read("canTransitionToSelf", transition.canTransitionToSelf);
        if (auto notFrom = j.Find("notFrom"))
            for (std::size_t i = 0; i < notFrom->Size(); ++i)
                transition.notFrom.push_back(StateIndex(layer, notFrom->At(i)));
    }
    j.Done();
    return transition;
}

AnimatorLayerDef ReadLayer(const JsonNode& node, AnimatorController& controller, const ClipLookup& clips) {
    JsonObject j(node);
    AnimatorLayerDef layer;
    layer.name = j["name"].String();
    if (auto weight = j.Find("weight"))
        layer.weight = weight->Float(0, 1);
    // Fills layer.states and layer.mask, and may add bones to the controller; the default state
    // and the transitions below are resolved against these states.
    ReadStates(j["states"], layer, controller, clips);
    layer.defaultState = StateIndex(layer, j["default"]);
    if (auto list = j.Find("transitions"))
        for (std::size_t i = 0; i < list->Size(); ++i)
            layer.transitions.push_back(ReadTransition(list->At(i), layer, controller, false));
    if (auto list = j.Find("anyState"))
        for (std::size_t i = 0; i < list->Size(); ++i)
            layer.anyState.push_back(ReadTransition(list->At(i), layer, controller, true));
    j.Done();
    return layer;
}

} // namespace

AnimationClip ReadClip(const JsonNode& document, std::string name) {
    JsonObject root(document);
    AnimationClip clip;
    clip.name = std::move(name);
    // Read before bones and events, whose times are checked against it.
    clip.length = root["length"].Float(0.01f, 600);
    root.Read("loop", clip.loop);
    root["bones"].ForEachMember([&](const std::string& bone, const JsonNode& value) {
        JsonObject j(value);
        BoneTrack track;
        track.bone = bone;
        if (auto keys = j.Find("rotation"))
            track.rotation = ReadKeys(*keys, clip);
        if (auto keys = j.Find("position"))
            track.position = ReadKeys(*keys, clip);
        j.Done();
        clip.tracks.push_back(std::move(track));
    });
    if (auto events = root.Find("events"))
        ReadEvents(*events, clip);
    root.Done();
    // Comes last because the segments are made from the finished keys, length and loop.
    // Controllers hold their clips as const, so they could not call it later.
    clip.Prepare();
    return clip;
}

AnimatorController ReadController(const JsonNode& document, std::string name, const ClipLookup& clips) {
    JsonObject root(document);
    AnimatorController controller;
    controller.name = std::move(name);
    root.Read("humanoid", controller.humanoid);
    if (auto parameters = root.Find("parameters"))
        ReadParameters(*parameters, controller);
    const JsonNode layers = root["layers"];
    // Animator::WritePose takes layer 0 as its base without a check, so a controller needs at
    // least one layer. The bone list is complete only after the last layer, as each may add to it.
    for (std::size_t i = 0; i < layers.NonEmptySize(); ++i)
        controller.layers.push_back(ReadLayer(layers.At(i), controller, clips));
    root.Done();
    return controller;
}

} // namespace Engine::AnimationContent
