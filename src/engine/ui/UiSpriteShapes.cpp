/*
 * Turns vector shapes into antialiased pixels by way of signed distances. For the centre of each
 * pixel in a sprite's cell, RasterizeSprite asks a shape for its distance, turns that into a
 * coverage from 0 to 1, and paints over or cuts into what the earlier shapes left there.
 */
#include "engine/ui/UiSpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <limits>

namespace Engine {
namespace {

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Clamping t gives round ends: from (0, 0) to (10, 0), the point (13, 4) gets t = 1 and
    // distance 5. Equal ends take t = 0, which avoids dividing by zero.
    const float t = length2 > 0 ? glm::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float distance = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last corner, which closes the outline.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        distance = std::min(distance, SegmentDistance(p, v[j], v[i]));
        // Each edge crossed to the right of p flips the flag, so an odd count means inside,
        // whichever way the corners wind. Level edges fail the first test and never reach the
        // division.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -distance : distance;
}

float BoxDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 centre = (a + b) * 0.5f;
    const glm::vec2 half = glm::abs(b - a) * 0.5f;
    // A 40 x 10 box with radius 8 gets 5, half its shorter side.
    const float r = std::min(radius, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - centre) - half + r;
    // The first term measures outside, the second inside. For a box from (0, 0) to (20, 10)
    // without radius, (23, 14) gives q = (3, 4) and 5, while the centre gives q = (-10, -5) and
    // -5.
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

} // namespace

float UiShape::Distance(glm::vec2 p) const {
    float d = std::numeric_limits<float>::max();
    switch (kind) {
    case Kind::Circle:
        d = glm::length(p - points[0]) - radius;
        break;
    case Kind::Box:
        d = BoxDistance(p, points[0], points[1], radius);
        break;
    case Kind::Polygon:
        d = PolygonDistance(p, points);
        break;
    case Kind::Line:
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            d = std::min(d, SegmentDistance(p, points[i], points[i + 1]) - radius);
        break;
    }
    // The band lies inwards from the edge: with stroke 4, d = 0 and d = -4 both give 0, and d = -2
    // gives -2.
    return stroke > 0 ? std::abs(d + stroke * 0.5f) - stroke * 0.5f : d;
}

glm::vec2 UiShape::VerticalExtent() const {
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    // Box and polygon corners already reach the extremes; a circle's centre and a line's points do
    // not.
    const float pad = kind == Kind::Circle || kind == Kind::Line ? radius : 0.0f;
    for (glm::vec2 p : points) {
        top = std::min(top, p.y - pad);
        bottom = std::max(bottom, p.y + pad);
    }
    return {top, bottom};
}

void RasterizeSprite(const UiSpriteDef& def, Image& image, int x0, int y0) {
    for (const UiShape& shape : def.shapes) {
        const glm::vec2 extent = shape.VerticalExtent();
        // At least 1, so a flat shape does not divide by zero below.
        const float height = std::max(extent.y - extent.x, 1.0f);
        for (int y = 0; y < def.size.y; ++y) {
            for (int x = 0; x < def.size.x; ++x) {
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                // The edge fades over one pixel: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives
                // 0.
                const float coverage = glm::clamp(0.5f - shape.Distance(p), 0.0f, 1.0f);
                if (coverage <= 0)
                    continue;
                const glm::vec4 below = glm::vec4(image.At(x0 + x, y0 + y)) / 255.0f;
                glm::vec4 out;
                if (shape.erase) {
                    out = {below.r, below.g, below.b, below.a * (1 - coverage)};
                } else {
                    const float t = glm::clamp((p.y - extent.x) / height, 0.0f, 1.0f);
                    const glm::vec4 paint =
                        shape.gradient ? glm::mix(shape.color, shape.bottomColor, t) : shape.color;
                    const float a = paint.a * coverage;
                    out.a = a + below.a * (1 - a);
                    // Colours are stored without alpha multiplied in, so they are weighted here
                    // and divided by out.a below. Opaque paint at half coverage over an empty
                    // pixel keeps its full colour, with alpha 0.5.
                    const glm::vec3 rgb = glm::vec3(paint) * a + glm::vec3(below) * below.a * (1 - a);
                    out = glm::vec4(out.a > 0 ? rgb / out.a : glm::vec3(paint), out.a);
                }
                image.Set(x0 + x, y0 + y, glm::u8vec4(glm::round(glm::clamp(out, 0.0f, 1.0f) * 255.0f)));
            }
        }
    }
}

} // namespace Engine
