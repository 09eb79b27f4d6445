#pragma once

#include "engine/anim/AnimatorController.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine::AnimationContent {

/// The clip a controller names, or nullptr when there is none of that name.
using ClipLookup = std::function<std::shared_ptr<const AnimationClip>(const std::string& name)>;

/// Reads a clip document: {"length", "loop", "bones": {bone: {"rotation", "position"}}, "events"}.
/// Throws ContentJson::Error naming the JSON path and what was expected.
AnimationClip ReadClip(const nlohmann::json& document, std::string name);

/// Reads a controller document: {"humanoid", "parameters", "layers": [{"name", "weight", "default",
/// "states", "transitions", "anyState"}]}. Throws ContentJson::Error as above.
AnimatorController ReadController(const nlohmann::json& document, std::string name, const ClipLookup& clips);

} // namespace Engine::AnimationContent
