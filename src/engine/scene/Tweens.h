#pragma once

#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, SineInOut, BackOut };

/// Eased progress for `t` in [0, 1].
float Eased(Ease ease, float t);

/// Tweens of scene objects' positions, advanced after the frame's animation.
class Tweens {
public:
    using Id = std::uint32_t;

    /// Moves `object` from where it is now to the world position `target` over `duration` seconds.
    Id MovePosition(SceneObject& object, const glm::vec3& target, float duration, Ease ease,
                    std::function<void()> onComplete = {});
    /// The same in the object's local space: it arrives at `target` under whatever parent it has.
    Id MoveLocalPosition(SceneObject& object, const glm::vec3& target, float duration, Ease ease,
                         std::function<void()> onComplete = {});
    /// Stops a tween where it is; unknown ids are ignored.
    void Kill(Id id);
    void Update(float deltaTime);
    std::size_t Count() const { return _tweens.size(); }

private:
    struct Move {
        Id id;
        ObjectRef target;
        bool local;
        glm::vec3 from, to;
        float duration, elapsed;
        Ease ease;
        std::function<void()> onComplete;
    };
    Id Add(SceneObject& object, bool local, const glm::vec3& target, float duration, Ease ease,
           std::function<void()> onComplete);

    std::vector<Move> _tweens;
    Id _nextId = 1;
};

} // namespace Engine
