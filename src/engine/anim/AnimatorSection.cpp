/*
 * Turns an "animator" section of JSON into a step that adds Animator behaviours to a scene object.
 * The work is split in two: reading a section resolves the controller name and settings once, and
 * the step it returns applies them to an object without going back to the JSON or the library.
 */
#include "engine/anim/AnimatorSection.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentRegistry.h"

#include <vector>

namespace Engine {
namespace {

struct AnimatorSettings {
    std::shared_ptr<const AnimatorController> controller;
    Animator::CullingMode cullingMode = Animator::CullingMode::AlwaysAnimate;
    float speed = 1;
    float motionScale = 1;
};

// Builds the list shown when a controller is not found; the separator goes before each name but
// the first, as in "a, b".
std::string ControllerNames(const AnimationLibrary& library) {
    std::string names;
    for (const auto& [name, controller] : library.Controllers()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

AnimatorSettings ReadOne(const JsonNode& node, const AnimationLibrary& library) {
    node.ExpectOnly({"controller", "cullingMode", "speed", "motionScale"});
    AnimatorSettings settings;
    const JsonNode name = node["controller"];
    settings.controller = library.FindController(name.Name());
    if (!settings.controller) {
        name.Fail("the name of an animator controller (" + ControllerNames(library) + ")");
    }
    // An absent optional key leaves the default from AnimatorSettings in place.
    if (const auto mode = node.Find("cullingMode")) {
        const std::string text = mode->String();
        bool known = false;
        for (auto candidate :
             {Animator::CullingMode::AlwaysAnimate, Animator::CullingMode::CullUpdateTransforms,
              Animator::CullingMode::CullCompletely}) {
            // The match is exact, including case, against the names the Animator itself gives its
            // modes. A new mode has to be added both to the candidates above and to the message
            // below.
            if (Animator::CullingModeName(candidate) == text) {
                settings.cullingMode = candidate;
                known = true;
            }
        }
        if (!known) {
            mode->Fail("one of AlwaysAnimate, CullUpdateTransforms, CullCompletely");
        }
    }
    if (const auto speed = node.Find("speed")) {
        settings.speed = speed->Float(0, 100);
    }
    if (const auto scale = node.Find("motionScale")) {
        settings.motionScale = scale->Float(0.01f, 100);
    }
    return settings;
}

} // namespace

void RegisterAnimatorSection(ContentRegistry& registry, const AnimationLibrary& library) {
    registry.RegisterSection(
        "animator",
        [&library](const JsonNode& node, LoadContext&) -> ObjectStep {
            std::vector<AnimatorSettings> animators;
            // A lone object and an array end up as the same list; an empty array adds no animator.
            if (node.IsArray()) {
                for (std::size_t i = 0; i < node.Size(); ++i) {
                    animators.push_back(ReadOne(node.At(i), library));
                }
            } else {
                animators.push_back(ReadOne(node, library));
            }
            // The list is captured by value because the local one is gone by the time the step
            // runs. Its shared pointers keep the controllers alive as long as the step exists.
            return [animators](SceneObject& object, InstanceContext&) {
                for (const AnimatorSettings& settings : animators) {
                    Animator& animator = object.AddBehaviour<Animator>(settings.controller);
                    animator.cullingMode = settings.cullingMode;
                    animator.speed = settings.speed;
                    animator.motionScale = settings.motionScale;
                }
            };
        },
        typeid(Animator));
}

} // namespace Engine
