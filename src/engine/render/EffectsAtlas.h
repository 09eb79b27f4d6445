#pragma once

#include "engine/render/Image.h"

namespace Engine {

/// The sprite shapes of the effects pass (SpriteShape order, EffectBatch::AtlasRect layout):
/// white, with each shape's coverage in alpha.
Image MakeEffectsAtlas();

} // namespace Engine
