#pragma once

namespace Engine {

class AnimationLibrary;
class ContentRegistry;

/// Registers the "animator" section of template and scene objects: one animator, or an array of
/// them (a rider and its mount on one model), each
/// {"controller": name, "cullingMode": "AlwaysAnimate" | "CullUpdateTransforms" | "CullCompletely",
///  "speed": rate, "motionScale": factor}. Controller names are checked against `library` when a
/// file loads, so load the animation content first; the library must outlive the registry.
void RegisterAnimatorSection(ContentRegistry& registry, const AnimationLibrary& library);

} // namespace Engine
