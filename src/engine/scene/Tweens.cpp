/*
 * Moves objects towards target positions over time, holding each running move as an entry in
 * _tweens. Add records the start position, and Update advances the entries, places their objects,
 * removes finished ones and then runs their callbacks. Objects may be freed in the meantime, so
 * each entry's target is checked before use.
 */
#include "engine/scene/Tweens.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstdint> // tweeny needs it before its header with GCC 12
#include <tweeny.h>

namespace Engine {

float Eased(Ease ease, float t) {
    using namespace tweeny;
    // Callers may pass a time past the end; it counts as 1. BackOut can still return more than 1
    // on the way.
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
    case Ease::Linear:
        return easing::linear.run(t, 0.f, 1.f);
    case Ease::QuadIn:
        return easing::quadraticIn.run(t, 0.f, 1.f);
    case Ease::QuadOut:
        return easing::quadraticOut.run(t, 0.f, 1.f);
    case Ease::QuadInOut:
        return easing::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::CubicIn:
        return easing::cubicIn.run(t, 0.f, 1.f);
    case Ease::CubicOut:
        return easing::cubicOut.run(t, 0.f, 1.f);
    case Ease::SineInOut:
        return easing::sinusoidalInOut.run(t, 0.f, 1.f);
    case Ease::BackOut:
        return easing::backOut.run(t, 0.f, 1.f);
    }
    return t;
}

Tweens::Id Tweens::MovePosition(SceneObject& object, const glm::vec3& target, float duration, Ease ease,
                                std::function<void()> onComplete) {
    return Add(object, false, target, duration, ease, std::move(onComplete));
}

Tweens::Id Tweens::MoveLocalPosition(SceneObject& object, const glm::vec3& target, float duration, Ease ease,
                                     std::function<void()> onComplete) {
    return Add(object, true, target, duration, ease, std::move(onComplete));
}

Tweens::Id Tweens::Add(SceneObject& object, bool local, const glm::vec3& target, float duration, Ease ease,
                       std::function<void()> onComplete) {
    Move move;
    move.id = _nextId++;
    move.target = &object;
    move.local = local;
    move.from = local ? object.LocalPosition() : object.Position();
    move.to = target;
    // A negative duration becomes 0, which completes on the next Update.
    move.duration = std::max(duration, 0.f);
    move.elapsed = 0;
    move.ease = ease;
    move.onComplete = std::move(onComplete);
    _tweens.push_back(std::move(move));
    // `move` has been moved from, so the id is read from the stored entry.
    return _tweens.back().id;
}

// The object stays where it is and onComplete is not called; an unknown id does nothing.
void Tweens::Kill(Id id) {
    std::erase_if(_tweens, [id](const Move& m) { return m.id == id; });
}

void Tweens::Update(float deltaTime) {
    // Completion callbacks may start new tweens: collect them after the pass.
    std::vector<std::function<void()>> completed;
    for (Move& move : _tweens) {
        SceneObject* object = move.target.Get();
        if (!object)
            continue;
        move.elapsed += deltaTime;
        float t = move.duration > 0 ? move.elapsed / move.duration : 1.f;
        // Going from 0 to 10 in 2 seconds, a linear tween with 0.5 elapsed has t = 0.25 and places
        // the object at 2.5.
        const glm::vec3 at = move.from + (move.to - move.from) * Eased(move.ease, t);
        if (move.local)
            object->SetLocalPosition(at);
        else
            object->SetPosition(at);
        if (t >= 1.f && move.onComplete)
            completed.push_back(std::move(move.onComplete));
    }
    // Also drops tweens whose object is gone, without calling their callbacks.
    std::erase_if(_tweens, [](const Move& m) {
        return !m.target.Alive() || (m.duration <= 0 || m.elapsed >= m.duration);
    });
    // The list is settled by now, so callbacks may add or kill tweens freely.
    for (auto& call : completed)
        call();
}

} // namespace Engine
