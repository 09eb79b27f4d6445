#pragma once

#include "engine/render/BakeCache.h"
#include "engine/render/EffectBatch.h"
#include "engine/render/Image.h"

#include <array>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Where a text's anchor point sits relative to the text.
enum class TextAnchor { TopLeft, TopCenter, MiddleLeft, MiddleCenter, BottomCenter };

/// A TrueType font baked once into a signed-distance atlas (printable ASCII), so one atlas draws
/// every size sharply, with an outline. Layout is CPU work: the renderer only draws the quads.
class Font {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kLastChar = 126;
    static constexpr float kBakeHeight = 48; ///< Pixel height the atlas is baked at.

    /// Bakes the font file, or takes the atlas `cache` kept from an earlier bake of the same file; an
    /// error naming the file on failure, which leaves the font as it was.
    Status Load(const std::filesystem::path& file, const BakeCache& cache = {});
    /// The first DejaVu font of the system found (bold first), for a game without its own font.
    static std::filesystem::path DefaultFile();

    /// Width of `text` at line height `size` (pixels or metres, as the caller counts).
    float Measure(std::string_view text, float size) const;
    /// Adds quads for `text` with line height `size`, its anchor at `origin`, laid along `right`
    /// and `up` (unit vectors: screen axes for the interface, camera axes in the world).
    void Layout(EffectBatch& batch, std::string_view text, const glm::vec3& origin, float size,
                TextAnchor anchor, glm::vec4 color, const glm::vec3& right = {1, 0, 0},
                const glm::vec3& up = {0, 1, 0}) const;

    /// The atlas: distance in the red channel (0.5 at the glyph's edge), white elsewhere.
    const Image& Atlas() const { return _atlas; }
    bool Loaded() const { return _atlas.width > 0; }

private:
    struct Glyph {
        glm::vec2 uvMin{0}, uvMax{0}; ///< Atlas rectangle, v down from the top.
        glm::vec2 offset{0};          ///< Top-left corner from the pen, baked pixels, y down.
        glm::vec2 size{0};            ///< Baked pixels.
        float advance = 0;            ///< Baked pixels.
    };

    const Glyph* Find(char c) const;
    static Result<Font> Bake(const std::vector<unsigned char>& data, const std::filesystem::path& file);
    /// The metrics, glyphs and atlas as bytes for the cache, and back (false when the sizes differ).
    std::string Saved() const;
    bool Restore(std::string_view bytes);

    std::array<Glyph, kLastChar - kFirstChar + 1> _glyphs{};
    float _ascent = 0;
    float _descent = 0;
    float _lineHeight = kBakeHeight;
    Image _atlas;
};

} // namespace Engine
