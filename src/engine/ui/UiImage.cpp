/*
 * Draws a sprite into a widget's rectangle, whole, cut by a straight fill, or as a radial sweep.
 * Draw picks the sprite and the rectangle and sets the list's transform and style; DrawQuads or
 * DrawRadial then adds the geometry in local units. Nine-slice borders apply only in DrawQuads.
 */
#include "engine/ui/UiImage.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace Engine {
namespace {

/// The uv of the local point `p` in a rectangle whose corners carry `uvLow` and `uvHigh`.
glm::vec2 UvAt(glm::vec2 p, glm::vec2 low, glm::vec2 high, glm::vec2 uvLow, glm::vec2 uvHigh) {
    // The lower bound avoids a division by zero in a cell without width or height.
    const glm::vec2 t = (p - low) / glm::max(high - low, glm::vec2(1e-6f));
    return uvLow + (uvHigh - uvLow) * t;
}

/// A local point on the rectangle's edge in the direction `angle` (radians clockwise from up).
glm::vec2 EdgePoint(glm::vec2 centre, glm::vec2 half, float angle) {
    const glm::vec2 direction(std::sin(angle), std::cos(angle));
    // Distances along the direction to the side edges and to the top or bottom edge; the nearer
    // one is hit first. With half (50, 20) at 45 degrees they are about 70.7 and 28.3, giving the
    // point (20, 20) from the centre.
    const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f;
    const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f;
    return centre + direction * std::min(tx, ty);
}

} // namespace

void UiImage::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::Draw(UiDrawList& list, const UiDrawContext& context, const UiElement& element) const {
    const UiSprite* found = sprite.empty() ? nullptr : context.atlas.Find(sprite);
    // A missing name or one the atlas does not know draws the white sprite, so the rectangle shows
    // in the plain tint.
    const UiSprite& chosen = found ? *found : context.atlas.White();
    glm::vec2 low = element.RectMin();
    glm::vec2 high = element.RectMax();
    if (preserveAspect && found && chosen.size.x > 0 && chosen.size.y > 0) {
        const glm::vec2 size = high - low;
        // The smaller ratio fits both sides: a 100x50 sprite in 200x200 gets scale 2, becomes
        // 200x100 and is moved up by 50 to sit centred.
        const float scale = std::min(size.x / chosen.size.x, size.y / chosen.size.y);
        const glm::vec2 fitted = chosen.size * scale;
        low += (size - fitted) * 0.5f;
        high = low + fitted;
    }
    BeginDraw(list, context);
    list.SetStyle({DrawColor(), glm::vec4(0), UiVertex::Sprite, Grayscale()});
    if (fill == Fill::Radial)
        DrawRadial(list, chosen, low, high);
    else
        DrawQuads(list, chosen, low, high);
}

void UiImage::DrawQuads(UiDrawList& list, const UiSprite& s, glm::vec2 low, glm::vec2 high) const {
    const float amount = std::clamp(fill == Fill::None ? 1.0f : fillAmount, 0.0f, 1.0f);
    if (amount <= 0)
        return;
    // The part left visible by a horizontal or vertical fill.
    glm::vec2 clipLow = low, clipHigh = high;
    const int axis = fill == Fill::Vertical ? 1 : 0;
    if (fill == Fill::Horizontal || fill == Fill::Vertical) {
        // For a width of 200 and an amount of 0.25, origin 0 keeps the left 50 units and any other
        // origin the right 50.
        const float length = (high[axis] - low[axis]) * amount;
        if (fillOrigin == 0)
            clipHigh[axis] = low[axis] + length;
        else
            clipLow[axis] = high[axis] - length;
    }
    // Sprite uv: v runs down the atlas while local y runs up.
    const glm::vec2 uvLow(s.uvMin.x, s.uvMax.y), uvHigh(s.uvMax.x, s.uvMin.y);
    // Entries 0 and 3 are the outer edges. The middle two are used only by a sliced sprite, which
    // replaces all four.
    std::array<float, 4> xs{low.x, low.x, high.x, high.x}, ys{low.y, low.y, high.y, high.y};
    std::array<float, 4> us{uvLow.x, uvLow.x, uvHigh.x, uvHigh.x}, vs{uvLow.y, uvLow.y, uvHigh.y, uvHigh.y};
    int cells = 1;
    if (s.Sliced()) {
        const glm::vec2 size = high - low;
        const glm::vec2 lowBorder = glm::vec2(s.border.x, s.border.y) * sliceScale;
        const glm::vec2 highBorder = glm::vec2(s.border.z, s.border.w) * sliceScale;
        // Borders too large for the rectangle shrink together, per axis: 30 + 30 in a width of 40
        // gives a fit of 2/3, so each takes 20 and the middle column vanishes.
        const glm::vec2 fit =
            glm::min(glm::vec2(1), size / glm::max(lowBorder + highBorder, glm::vec2(1e-6f)));
        const glm::vec2 uvPerPixel = (uvHigh - uvLow) / s.size;
        xs = {low.x, low.x + lowBorder.x * fit.x, high.x - highBorder.x * fit.x, high.x};
        ys = {low.y, low.y + lowBorder.y * fit.y, high.y - highBorder.y * fit.y, high.y};
        // The uv cuts use the unscaled border, so sliceScale and fit resize a border on screen
        // without changing which part of the sprite it shows.
        us = {uvLow.x, uvLow.x + s.border.x * uvPerPixel.x, uvHigh.x - s.border.z * uvPerPixel.x, uvHigh.x};
        vs = {uvLow.y, uvLow.y + s.border.y * uvPerPixel.y, uvHigh.y - s.border.w * uvPerPixel.y, uvHigh.y};
        cells = 3;
    }
    // With one cell the step of 3 runs the body once, from edge 0 to edge 3.
    for (int row = 0; row < 3; row += (cells == 1 ? 3 : 1)) {
        for (int column = 0; column < 3; column += (cells == 1 ? 3 : 1)) {
            const int x1 = cells == 1 ? 3 : column + 1, y1 = cells == 1 ? 3 : row + 1;
            const glm::vec2 cellLow(xs[column], ys[row]), cellHigh(xs[x1], ys[y1]);
            const glm::vec2 cellUvLow(us[column], vs[row]), cellUvHigh(us[x1], vs[y1]);
            // The fill cuts the cell, and the uvs are interpolated at the cut, so a partial fill
            // reveals the image instead of squeezing it.
            const glm::vec2 a = glm::max(cellLow, clipLow), b = glm::min(cellHigh, clipHigh);
            if (b.x <= a.x || b.y <= a.y)
                continue;
            list.AddQuad(a, b, UvAt(a, cellLow, cellHigh, cellUvLow, cellUvHigh),
                         UvAt(b, cellLow, cellHigh, cellUvLow, cellUvHigh));
        }
    }
}

void UiImage::DrawRadial(UiDrawList& list, const UiSprite& s, glm::vec2 low, glm::vec2 high) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0)
        return;
    const glm::vec2 uvLow(s.uvMin.x, s.uvMax.y), uvHigh(s.uvMax.x, s.uvMin.y);
    const glm::vec2 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
    const float sweep = amount * glm::two_pi<float>();
    const float sign = fillOrigin == 0 ? 1.0f : -1.0f;
    // The fan: the centre, the edge point straight up, every corner passed, the edge point at the sweep.
    std::array<glm::vec2, 8> points;
    // At most seven points are used: the centre, the top, four corners and the end.
    int count = 0;
    points[count++] = centre;
    points[count++] = EdgePoint(centre, half, 0);
    // The angle from straight up to the upper right corner, 45 degrees for a square; the others
    // follow by symmetry.
    const float cornerAngle = std::atan2(half.x, half.y);
    const std::array<float, 4> corners{cornerAngle, glm::pi<float>() - cornerAngle,
                                       glm::pi<float>() + cornerAngle, glm::two_pi<float>() - cornerAngle};
    // A corner exactly at the sweep is left to the end point, which avoids a duplicate. On a
    // square an amount of 0.25 passes only the 45 degree corner: four points, two triangles.
    for (float corner : corners)
        if (corner < sweep)
            points[count++] = EdgePoint(centre, half, sign * corner);
    points[count++] = EdgePoint(centre, half, sign * sweep);
    // Reversing keeps the same winding for both directions. The centre must stay first: beyond
    // half a turn the shape is not convex, and only a fan from the centre covers it properly.
    if (sign < 0)
        std::reverse(points.begin() + 1, points.begin() + count);
    std::array<glm::vec2, 8> uvs;
    for (int i = 0; i < count; ++i)
        uvs[i] = UvAt(points[i], low, high, uvLow, uvHigh);
    list.AddPolygon(points.data(), uvs.data(), count);
}

} // namespace Engine
