/*
 * Draws the white sprite texture in memory, one 64-pixel cell per SpriteShape. MakeEffectsAtlas
 * maps each texel centre to [-1, 1] and stores what Coverage answers as alpha. Cells are placed by
 * the same column and row rule as EffectBatch::AtlasRect, so the two must change together.
 */
#include "engine/render/EffectsAtlas.h"

#include "engine/render/EffectBatch.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {

constexpr int kCell = 64;

// Eased step from 0 at edge0 to 1 at edge1; the edges must differ, as their distance is the
// divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Coverage of shape at p in [-1, 1]^2.
float Coverage(SpriteShape shape, glm::vec2 p) {
    const float r = glm::length(p);
    // One texel in these units: the cell is 2 wide and 64 texels across.
    const float aa = 2.0f / kCell;
    switch (shape) {
    case SpriteShape::Solid:
        return 1;
    case SpriteShape::SoftCircle: {
        const float t = std::clamp(1 - r, 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    }
    case SpriteShape::Circle:
        return 1 - Smooth(0.9f - aa, 0.9f + aa, r);
    case SpriteShape::Star: {
        const float angle = std::atan2(p.y, p.x) + glm::half_pi<float>();
        const float spike = 0.5f + 0.5f * std::cos(angle * 5);
        // The radius swings between 0.42 in the notches and 0.92 at the five tips; the cube makes
        // the tips narrow. The quarter turn in `angle` puts one tip at negative y.
        const float radius = 0.42f + 0.5f * std::pow(spike, 3.0f);
        return 1 - Smooth(radius - aa * 2, radius + aa, r);
    }
    case SpriteShape::Spark: {
        const float across = 1 - Smooth(0.0f, 0.35f, std::abs(p.x));
        const float along = 1 - Smooth(0.4f, 1.0f, std::abs(p.y));
        return across * along;
    }
    case SpriteShape::Ring:
        return (1 - Smooth(0.85f, 0.95f, r)) * Smooth(0.6f, 0.72f, r);
    case SpriteShape::Smoke: {
        // Four overlapping soft lobes make a puff.
        const glm::vec2 lobes[] = {{-0.3f, -0.15f}, {0.3f, -0.1f}, {0.05f, 0.3f}, {0, -0.3f}};
        float c = 0;
        for (glm::vec2 lobe : lobes) {
            // The strongest lobe wins; a sum could go above 1 where lobes overlap.
            c = std::max(c, 1 - Smooth(0.25f, 0.6f, glm::length(p - lobe)));
        }
        return c * (1 - Smooth(0.8f, 1.0f, r));
    }
    case SpriteShape::Note: {
        // An eighth note: a tilted oval head, a stem and a flag.
        const glm::vec2 h = p - glm::vec2(-0.2f, -0.5f);
        // Turns the head by about 30 degrees; stretching y by 1.5 below makes it an oval with
        // radii of 0.3 and 0.2.
        const glm::vec2 tilted{h.x * 0.85f + h.y * 0.5f, -h.x * 0.5f + h.y * 0.85f};
        const float head = 1 - Smooth(0.3f - aa, 0.3f + aa, glm::length(tilted * glm::vec2(1, 1.5f)));
        const float stem = (p.x > 0.02f && p.x < 0.14f && p.y > -0.5f && p.y < 0.8f) ? 1.0f : 0.0f;
        const float flag = (p.x > 0.1f && p.x < 0.55f && p.y > 0.75f - (p.x - 0.1f) * 1.2f &&
                            p.y < 0.8f - (p.x - 0.1f) * 0.6f)
                               ? 1.0f
                               : 0.0f;
        return std::max({head, stem, flag});
    }
    case SpriteShape::Count:
        break;
    }
    return 0;
}

} // namespace

Image MakeEffectsAtlas() {
    // Empty texels are white too, so filtering at a shape's edge changes alpha and not colour.
    Image atlas = Image::Filled(kCell * EffectBatch::kAtlasColumns, kCell * EffectBatch::kAtlasRows,
                                {255, 255, 255, 0});
    for (int shape = 0; shape < static_cast<int>(SpriteShape::Count); ++shape) {
        const int cellX = (shape % EffectBatch::kAtlasColumns) * kCell;
        const int cellY = (shape / EffectBatch::kAtlasColumns) * kCell;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Half a texel is added to hit centres: x = 0 gives -0.984 and x = 63 gives 0.984,
                // symmetrical about the cell's middle.
                const glm::vec2 p{(x + 0.5f) / kCell * 2 - 1, (y + 0.5f) / kCell * 2 - 1};
                const float c = std::clamp(Coverage(static_cast<SpriteShape>(shape), p), 0.0f, 1.0f);
                atlas.Set(cellX + x, cellY + y, {255, 255, 255, static_cast<std::uint8_t>(c * 255 + 0.5f)});
            }
        }
    }
    return atlas;
}

} // namespace Engine
