#include "engine/anim/AnimationContent.h"

#include "engine/anim/ParameterId.h"
#include "engine/render/ContentJson.h"

#include <algorithm>
#include <fmt/format.h>
#include <initializer_list>
#include <string_view>

namespace Engine::AnimationContent {
namespace {

namespace Cj = ContentJson;
using Json = nlohmann::json;

void ExpectMembers(const Json& j, const std::string& path, std::initializer_list<std::string_view> known) {
    if (!j.is_object()) {
        throw Cj::Error(path.empty() ? "/" : path, "must be an object");
    }
    for (const auto& item : j.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            throw Cj::Error(path + "/" + item.key(), "is not a known member (misspelt?)");
        }
    }
}

const Json& ArrayAt(const Json& j, const std::string& path) {
    if (!j.is_array()) {
        throw Cj::Error(path, "must be an array");
    }
    return j;
}

const Json& ObjectAt(const Json& j, const std::string& path) {
    if (!j.is_object()) {
        throw Cj::Error(path, "must be an object");
    }
    return j;
}

float NumberIn(const Json& j, const std::string& path, float min, float max) {
    const float value = Cj::Number(j, path);
    if (value < min || value > max) {
        throw Cj::Error(path, fmt::format("must be between {} and {}", min, max));
    }
    return value;
}

std::vector<AnimationKey> ReadKeys(const Json& j, const std::string& path, const AnimationClip& clip) {
    std::vector<AnimationKey> keys;
    for (std::size_t i = 0; i < ArrayAt(j, path).size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        const Json& key = j[i];
        if (!key.is_array() || key.size() != 2) {
            throw Cj::Error(at, "must be a key [time, [x, y, z]]");
        }
        const float time = NumberIn(key[0], at + "/0", 0, clip.length);
        if (!keys.empty() && time <= keys.back().time) {
            throw Cj::Error(at + "/0", "must come after the time of the key before it");
        }
        if (clip.loop && time >= clip.length) {
            throw Cj::Error(at + "/0",
                            "must be before the end of a looping clip (its first key closes the loop)");
        }
        keys.push_back({time, Cj::Vec3(key[1], at + "/1")});
    }
    return keys;
}

void ReadEvents(const Json& j, const std::string& path, AnimationClip& clip) {
    for (std::size_t i = 0; i < ArrayAt(j, path).size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        ExpectMembers(j[i], at, {"time", "function"});
        AnimationEventDef event;
        event.time = NumberIn(*Cj::Member(j[i], at, "time", true), at + "/time", 0, clip.length);
        event.function = Cj::String(*Cj::Member(j[i], at, "function", true), at + "/function");
        if (event.function.empty()) {
            throw Cj::Error(at + "/function", "must name a handler");
        }
        clip.events.push_back(std::move(event));
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int AddBone(AnimatorController& controller, const std::string& bone) {
    const int index = IndexOf(controller.bones, bone);
    if (index >= 0) {
        return index;
    }
    controller.bones.push_back(bone);
    return static_cast<int>(controller.bones.size()) - 1;
}

void ReadParameters(const Json& j, AnimatorController& controller) {
    for (const auto& item : ObjectAt(j, "/parameters").items()) {
        const std::string at = "/parameters/" + item.key();
        const std::string type = Cj::String(item.value(), at);
        if (controller.FindParameter(ParameterId(item.key())) >= 0) {
            throw Cj::Error(at, "has the same identifier as another parameter: rename it");
        }
        if (type != "bool" && type != "trigger") {
            throw Cj::Error(at, "must be \"bool\" or \"trigger\"");
        }
        controller.parameters.push_back(
            {item.key(), ParameterId(item.key()),
             type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger});
    }
}

int StateIndex(const AnimatorLayerDef& layer, const Json& j, const std::string& path) {
    const std::string name = Cj::String(j, path);
    const int index = layer.FindState(ParameterId(name));
    if (index < 0) {
        throw Cj::Error(path, "names no state of this layer: \"" + name + "\"");
    }
    return index;
}

void ReadStates(const Json& j, const std::string& path, AnimatorLayerDef& layer,
                AnimatorController& controller, const ClipLookup& clips) {
    for (const auto& item : ObjectAt(j, path).items()) {
        const std::string at = path + "/" + item.key();
        ExpectMembers(item.value(), at, {"clip", "speed"});
        AnimatorStateDef state;
        state.name = item.key();
        state.id = ParameterId(state.name);
        if (layer.FindState(state.id) >= 0) {
            throw Cj::Error(at, "has the same identifier as another state of this layer: rename it");
        }
        const std::string clipName = Cj::String(*Cj::Member(item.value(), at, "clip", true), at + "/clip");
        state.clip = clips(clipName);
        if (!state.clip) {
            throw Cj::Error(at + "/clip", "names no clip: \"" + clipName + "\"");
        }
        if (const Json* speed = Cj::Member(item.value(), at, "speed", false)) {
            state.speed = NumberIn(*speed, at + "/speed", 0.01f, 100);
        }
        for (const BoneTrack& track : state.clip->tracks) {
            const int bone = AddBone(controller, track.bone);
            state.bones.push_back(bone);
            if (std::find(layer.mask.begin(), layer.mask.end(), bone) == layer.mask.end()) {
                layer.mask.push_back(bone);
            }
        }
        layer.states.push_back(std::move(state));
    }
    if (layer.states.empty()) {
        throw Cj::Error(path, "must hold at least one state");
    }
}

AnimatorTransition ReadTransition(const Json& j, const std::string& at, const AnimatorLayerDef& layer,
                                  const AnimatorController& controller, bool anyState) {
    if (anyState) {
        ExpectMembers(j, at,
                      {"to", "when", "exitTime", "duration", "offset", "canTransitionToSelf", "notFrom"});
    } else {
        ExpectMembers(j, at, {"from", "to", "when", "exitTime", "duration", "offset"});
    }
    AnimatorTransition transition;
    if (!anyState) {
        transition.from = StateIndex(layer, *Cj::Member(j, at, "from", true), at + "/from");
    }
    transition.to = StateIndex(layer, *Cj::Member(j, at, "to", true), at + "/to");
    if (const Json* when = Cj::Member(j, at, "when", false)) {
        for (const auto& item : ObjectAt(*when, at + "/when").items()) {
            const std::string path = at + "/when/" + item.key();
            const int parameter = controller.FindParameter(ParameterId(item.key()));
            if (parameter < 0) {
                throw Cj::Error(path, "names no parameter of this controller");
            }
            const bool value = Cj::Boolean(item.value(), path);
            if (controller.parameters[static_cast<std::size_t>(parameter)].type ==
                    AnimatorParameterType::Trigger &&
                !value) {
                throw Cj::Error(path, "must be true: a trigger is tested for being set");
            }
            transition.conditions.push_back({parameter, value});
        }
    }
    if (const Json* exitTime = Cj::Member(j, at, "exitTime", false)) {
        transition.hasExitTime = true;
        transition.exitTime = NumberIn(*exitTime, at + "/exitTime", 0, 100);
    }
    if (transition.conditions.empty() && !transition.hasExitTime) {
        throw Cj::Error(at, "needs a condition (\"when\") or an \"exitTime\"");
    }
    transition.duration =
        Cj::Optional(j, at, "duration", transition.duration,
                     [](const Json& v, const std::string& p) { return NumberIn(v, p, 0, 10); });
    transition.offset =
        Cj::Optional(j, at, "offset", transition.offset,
                     [](const Json& v, const std::string& p) { return NumberIn(v, p, 0, 1); });
    if (anyState) {
        transition.canTransitionToSelf = Cj::Optional(j, at, "canTransitionToSelf", false, Cj::Boolean);
        if (const Json* notFrom = Cj::Member(j, at, "notFrom", false)) {
            for (std::size_t i = 0; i < ArrayAt(*notFrom, at + "/notFrom").size(); ++i) {
                transition.notFrom.push_back(
                    StateIndex(layer, (*notFrom)[i], at + "/notFrom/" + std::to_string(i)));
            }
        }
    }
    return transition;
}

AnimatorLayerDef ReadLayer(const Json& j, const std::string& at, AnimatorController& controller,
                           const ClipLookup& clips) {
    ExpectMembers(j, at, {"name", "weight", "default", "states", "transitions", "anyState"});
    AnimatorLayerDef layer;
    layer.name = Cj::String(*Cj::Member(j, at, "name", true), at + "/name");
    if (const Json* weight = Cj::Member(j, at, "weight", false)) {
        layer.weight = NumberIn(*weight, at + "/weight", 0, 1);
    }
    ReadStates(*Cj::Member(j, at, "states", true), at + "/states", layer, controller, clips);
    layer.defaultState = StateIndex(layer, *Cj::Member(j, at, "default", true), at + "/default");
    if (const Json* list = Cj::Member(j, at, "transitions", false)) {
        for (std::size_t i = 0; i < ArrayAt(*list, at + "/transitions").size(); ++i) {
            layer.transitions.push_back(ReadTransition((*list)[i], at + "/transitions/" + std::to_string(i),
                                                       layer, controller, false));
        }
    }
    if (const Json* list = Cj::Member(j, at, "anyState", false)) {
        for (std::size_t i = 0; i < ArrayAt(*list, at + "/anyState").size(); ++i) {
            layer.anyState.push_back(
                ReadTransition((*list)[i], at + "/anyState/" + std::to_string(i), layer, controller, true));
        }
    }
    return layer;
}

} // namespace

AnimationClip ReadClip(const Json& document, std::string name) {
    ExpectMembers(document, "", {"length", "loop", "bones", "events"});
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = NumberIn(*Cj::Member(document, "", "length", true), "/length", 0.01f, 600);
    clip.loop = Cj::Optional(document, "", "loop", false, Cj::Boolean);
    for (const auto& item : ObjectAt(*Cj::Member(document, "", "bones", true), "/bones").items()) {
        const std::string at = "/bones/" + item.key();
        ExpectMembers(item.value(), at, {"rotation", "position"});
        BoneTrack track;
        track.bone = item.key();
        if (const Json* keys = Cj::Member(item.value(), at, "rotation", false)) {
            track.rotation = ReadKeys(*keys, at + "/rotation", clip);
        }
        if (const Json* keys = Cj::Member(item.value(), at, "position", false)) {
            track.position = ReadKeys(*keys, at + "/position", clip);
        }
        clip.tracks.push_back(std::move(track));
    }
    if (const Json* events = Cj::Member(document, "", "events", false)) {
        ReadEvents(*events, "/events", clip);
    }
    return clip;
}

AnimatorController ReadController(const Json& document, std::string name, const ClipLookup& clips) {
    ExpectMembers(document, "", {"humanoid", "parameters", "layers"});
    AnimatorController controller;
    controller.name = std::move(name);
    controller.humanoid = Cj::Optional(document, "", "humanoid", false, Cj::Boolean);
    if (const Json* parameters = Cj::Member(document, "", "parameters", false)) {
        ReadParameters(*parameters, controller);
    }
    const Json& layers = ArrayAt(*Cj::Member(document, "", "layers", true), "/layers");
    if (layers.empty()) {
        throw Cj::Error("/layers", "must hold at least one layer");
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        controller.layers.push_back(ReadLayer(layers[i], "/layers/" + std::to_string(i), controller, clips));
    }
    return controller;
}

} // namespace Engine::AnimationContent
