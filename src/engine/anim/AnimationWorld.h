#pragma once

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

class Animator;
class Runtime;

/// The animation side of the runtime: the library of clips and controllers and the enabled
/// animators, which it advances in the frame's animation stage (after the update, before the
/// after-update callbacks). It lives as a feature of the persistent scene.
class AnimationWorld {
public:
    /// Creates the animation world of `runtime` and hooks it into the frame (once; later calls
    /// return the same world).
    static AnimationWorld& Install(Runtime& runtime);

    /// Loads anim/clips and anim/controllers under `contentDir`, or names the first fault.
    Status LoadContent(const std::filesystem::path& contentDir);
    AnimationLibrary& Library() { return _library; }

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t AnimatorCount() const;

    /// Advances every enabled animator by `deltaTime` seconds, in the order they were enabled.
    void Update(float deltaTime);

private:
    AnimationLibrary _library;
    std::vector<Animator*> _animators; ///< nullptr where one left during Update; compacted after.
    bool _updating = false;
};

} // namespace Engine
