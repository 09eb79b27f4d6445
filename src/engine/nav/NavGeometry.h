#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

/// Marks the colliders of its object as navigation geometry for the bake at scene load: ground
/// that agents walk on, or an obstacle they go around (its top is never walkable).
class NavGeometry : public Behaviour {
public:
    enum class Kind { Walkable, Obstacle };

    explicit NavGeometry(Kind kind = Kind::Walkable) : _kind(kind) {}
    Kind GetKind() const { return _kind; }
    void SetKind(Kind kind) { _kind = kind; }

private:
    Kind _kind;
};

} // namespace Engine
