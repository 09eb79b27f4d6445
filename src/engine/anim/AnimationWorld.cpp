/*
 * Keeps the list of enabled animators and advances it from a frame stage. Animators may join or
 * leave while Update walks the list, so until the walk is over it only grows at the end or gets
 * null slots.
 */
#include "engine/anim/AnimationWorld.h"

#include "engine/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Guard.h"

#include <algorithm>

namespace Engine {

AnimationWorld& AnimationWorld::Install(Runtime& runtime) {
    if (AnimationWorld* world = runtime.Shared().Find<AnimationWorld>()) {
        return *world;
    }
    AnimationWorld& world = runtime.Shared().Add<AnimationWorld>();
    runtime.AddStage(FrameStage::Animation, [&runtime](float deltaTime) {
        // Looked up anew in each frame, so the stage does nothing when the world is no longer
        // there.
        if (AnimationWorld* installed = runtime.Shared().Find<AnimationWorld>()) {
            installed->Update(deltaTime);
        }
    });
    return world;
}

Status AnimationWorld::LoadContent(const std::filesystem::path& contentDir) {
    return _library.Load(contentDir / "anim");
}

void AnimationWorld::Add(Animator& animator) {
    // An animator removed and added again during Update left a null slot, so it is not found here
    // and gets a new slot at the end, which waits for the next frame.
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) {
        _animators.push_back(&animator);
    }
}

void AnimationWorld::Remove(Animator& animator) {
    const auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) {
        return;
    }
    // Erasing during the walk would shift later animators down and make the loop skip one, so the
    // slot is only emptied.
    if (_updating) {
        *it = nullptr;
    } else {
        _animators.erase(it);
    }
}

std::size_t AnimationWorld::AnimatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](const Animator* a) { return a != nullptr; }));
}

void AnimationWorld::Update(float deltaTime) {
    _updating = true;
    const std::size_t count = _animators.size(); // animators enabled during the loop start next frame
    for (std::size_t i = 0; i < count; ++i) {
        if (Animator* animator = _animators[i]) {
            Guarded("Animator", animator->Object().Name(), [&] { animator->Advance(deltaTime); });
        }
    }
    _updating = false;
    _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
}

} // namespace Engine
