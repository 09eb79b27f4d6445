#pragma once

#include "engine/ui/UiGraphic.h"

#include <string>

namespace Engine {

/// A darkening layer over the screen with one hole (the rectangle of the UiElement set as the
/// element's hole): it is drawn everywhere but the hole, where `holeSprite` (transparent in its
/// middle) rounds the hole's edge, and presses pass through only at the hole.
class UiOverlay : public UiGraphic {
public:
    std::string holeSprite; ///< Drawn over the hole's rectangle; empty leaves it fully clear.

    void Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const override;
};

} // namespace Engine
