#pragma once

#include "engine/Runtime.h"
#include "engine/anim/AnimationContent.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/json/JsonReader.h"
#include "engine/scene/SceneObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

/// A controller read from JSON text, with clips read from JSON text by name.
inline std::shared_ptr<const AnimatorController>
MakeController(const std::map<std::string, std::string>& clips, const std::string& controller) {
    std::map<std::string, std::shared_ptr<const AnimationClip>> read;
    for (const auto& [name, text] : clips) {
        read[name] = std::make_shared<AnimationClip>(
            AnimationContent::ReadClip(JsonNode(*JsonDocument::Parse(text, name + ".json")), name));
    }
    const auto lookup = [&](const std::string& name) -> std::shared_ptr<const AnimationClip> {
        const auto it = read.find(name);
        return it == read.end() ? nullptr : it->second;
    };
    return std::make_shared<AnimatorController>(AnimationContent::ReadController(
        JsonNode(*JsonDocument::Parse(controller, "test.json")), "test", lookup));
}

/// Records the animation events it receives as "function@state time".
class EventLog : public AnimationEventReceiver {
public:
    explicit EventLog(std::vector<std::string> functions) {
        for (const std::string& function : functions) {
            HandleEvent(function, [this, function] { calls.push_back(function); });
        }
    }
    std::vector<std::string> calls;
};

/// A runtime with an animation world, and a character object with a small skeleton below it.
struct AnimFixture {
    Runtime runtime;
    AnimationWorld& world = AnimationWorld::Install(runtime);
    SceneObject& character = runtime.Scenes().CreateObject("Character");
    SceneObject& hips = runtime.Scenes().CreateObject("Hips", &character);
    SceneObject& arm = runtime.Scenes().CreateObject("Arm", &hips);

    void Frames(int count, float delta = 1.f / 60.f) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(delta, delta, false);
        }
    }
};

} // namespace Engine::Testing
