#pragma once

#include "engine/anim/AnimatorController.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class JsonNode;
}

namespace Engine::AnimationContent {

/// The clip a controller names, or nullptr when there is none of that name.
using ClipLookup = std::function<std::shared_ptr<const AnimationClip>(const std::string& name)>;

/// Reads a clip document: {"length", "loop", "bones": {bone: {"rotation", "position"}}, "events"}.
/// Throws JsonException naming the JSON path, what was expected and the value found.
AnimationClip ReadClip(const JsonNode& document, std::string name);

/// Reads a controller document: {"humanoid", "parameters", "layers": [{"name", "weight", "default",
/// "states", "transitions", "anyState"}]}. Throws JsonException as above.
AnimatorController ReadController(const JsonNode& document, std::string name, const ClipLookup& clips);

} // namespace Engine::AnimationContent
