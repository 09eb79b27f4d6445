#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

/// Places the active child widgets of its object in a row or a column, centred in the object's
/// rectangle with `spacing` between them, in child order (left to right, top to bottom).
class UiLayoutGroup : public Behaviour {
public:
    bool vertical = false; ///< A column instead of a row.
    float spacing = 0;     ///< Canvas units between neighbours.

    /// Sets the children's anchors and anchored positions; the canvas calls it before their layout.
    void Arrange() const;
};

} // namespace Engine
