/*
 * Bakes the characters kFirstChar to kLastChar of a TrueType file into a signed distance field
 * atlas and lays out text as quads that sample it. Load takes the baked state from the cache when
 * the key matches, and otherwise runs Bake and stores what Saved returns; Saved and Restore must
 * agree on the byte layout. Find, Measure and Layout then need only the glyph table and metrics,
 * not the font file.
 */
#include "engine/render/Font.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <glm/common.hpp>
#include <iterator>
#include <optional>
#include <stb_truetype.h>
#include <type_traits>
#include <vector>

namespace Engine {

namespace {

constexpr int kAtlasSize = 512;
constexpr int kPadding = 6;
// Field value on the outline itself; inside is higher, outside lower.
constexpr unsigned char kEdge = 128;
// Steps per pixel of distance: 128 / 6 = 21.3, so the value falls from 128 to 0 just where the
// padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;
constexpr std::string_view kCacheName = "font";
/// Everything besides the font file that the baked atlas depends on; a change makes it again.
const std::string kBakeParameters =
    fmt::format("font-sdf 1 {} {} {} {} {} {} {}", Font::kBakeHeight, kAtlasSize, kPadding, kEdge,
                kDistanceScale, Font::kFirstChar, Font::kLastChar);

// The caller must make sure that all `bytes` from `at` on lie within the data. Bytes 01 2C give 1
// * 256 + 44 = 300.
std::uint32_t BigEndian(const std::vector<unsigned char>& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return value;
}

/// Where the first font of `data` begins, when its table directory lies within the data; stb_truetype
/// reads the directory without looking at the data's size, so other data would be read out of bounds.
std::optional<int> FontStart(const std::vector<unsigned char>& data) {
    if (data.size() < 12)
        return std::nullopt;
    const int start = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (start < 0 || data.size() < static_cast<std::size_t>(start) + 12)
        return std::nullopt;
    // A 12-byte header holds the table count at byte 4, and one 16-byte record per table follows:
    // 10 tables need 12 + 160 = 172 bytes from `start`.
    const std::size_t directory = static_cast<std::size_t>(start) + 12;
    const std::size_t tables = BigEndian(data, static_cast<std::size_t>(start) + 4, 2);
    if (data.size() < directory + 16 * tables)
        return std::nullopt;
    for (std::size_t t = 0; t < tables; ++t) {
        // Kept in 64 bits because the sum of two 32-bit values could wrap to a small number and
        // pass the test.
        const std::uint64_t offset = BigEndian(data, directory + 16 * t + 8, 4);
        const std::uint64_t length = BigEndian(data, directory + 16 * t + 12, 4);
        if (offset + length > data.size())
            return std::nullopt;
    }
    return start;
}

} // namespace

std::filesystem::path Font::DefaultFile() {
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        const std::filesystem::path file = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name;
        if (std::filesystem::exists(file)) {
            return file;
        }
    }
    return {};
}

Status Font::Load(const std::filesystem::path& file, const BakeCache& cache) {
    // Cleared so that the message below can't show an error left by an earlier call.
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return Error{file.string(), "", "a readable TrueType font file", errno ? std::strerror(errno) : ""};
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(stream)),
                                          std::istreambuf_iterator<char>());
    const std::uint64_t key =
        HashBytes(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                  HashBytes(kBakeParameters));
    if (std::optional<std::string> kept = cache.Find(kCacheName, key); kept && Restore(*kept))
        return {};
    // Baked into a separate Font, so on failure this object keeps what it had.
    Result<Font> baked = Bake(data, file);
    if (!baked)
        return baked.Err();
    *this = std::move(*baked);
    cache.Store(kCacheName, key, Saved());
    return {};
}

Result<Font> Font::Bake(const std::vector<unsigned char>& data, const std::filesystem::path& file) {
    stbtt_fontinfo info;
    const std::optional<int> start = FontStart(data);
    if (!start || !stbtt_InitFont(&info, data.data(), *start))
        return Error{file.string(), "", "a TrueType font file",
                     data.empty() ? "an empty file" : "other data"};
    Font baked;
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    baked._ascent = static_cast<float>(ascent) * scale;
    // stb_truetype gives a descent below the baseline as negative; it is kept as a positive
    // distance, which makes the line height a plain sum.
    baked._descent = static_cast<float>(-descent) * scale;
    baked._lineHeight = baked._ascent + baked._descent;

    Image atlas = Image::Filled(kAtlasSize, kAtlasSize, {0, 255, 255, 255});
    int penX = 0, penY = 0, rowHeight = 0;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        Glyph& glyph = baked._glyphs[static_cast<std::size_t>(c - kFirstChar)];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, scale, c, kPadding, kEdge, kDistanceScale, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) {
            continue; // the space has no outline, only an advance
        }
        // Glyphs fill rows from left to right. At penX 500 a glyph 20 wide would end at 520, past
        // 512, so it starts a new row below the tallest glyph of this one.
        if (penX + w > kAtlasSize) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h > kAtlasSize) {
            stbtt_FreeSDF(sdf, nullptr);
            return Error{file.string(), "", "glyphs that fit the font atlas", "too large glyphs"};
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                atlas.Set(penX + x, penY + y, {sdf[y * w + x], 255, 255, 255});
            }
        }
        stbtt_FreeSDF(sdf, nullptr);
        glyph.uvMin = glm::vec2(penX, penY) / static_cast<float>(kAtlasSize);
        glyph.uvMax = glm::vec2(penX + w, penY + h) / static_cast<float>(kAtlasSize);
        // From the pen on the baseline to the bitmap's top left corner, y down, padding included.
        glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    baked._atlas = std::move(atlas);
    return baked;
}

// Raw memory in the order metrics, glyphs, pixels. Reordering Glyph's fields can keep the size the
// same, which Restore can't notice, so kBakeParameters has to change along with them.
std::string Font::Saved() const {
    static_assert(std::is_trivially_copyable_v<Glyph>);
    std::string bytes;
    const auto put = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    for (float metric : {_ascent, _descent, _lineHeight})
        put(&metric, sizeof metric);
    put(_glyphs.data(), sizeof _glyphs);
    put(_atlas.pixels.data(), _atlas.pixels.size());
    return bytes;
}

bool Font::Restore(std::string_view bytes) {
    constexpr std::size_t pixels = std::size_t(kAtlasSize) * kAtlasSize * 4;
    constexpr std::size_t metrics = 3 * sizeof(float);
    // Tested before anything is written, so a refused entry leaves the font untouched and Load
    // bakes it anew.
    if (bytes.size() != metrics + sizeof _glyphs + pixels)
        return false;
    std::memcpy(&_ascent, bytes.data(), sizeof(float));
    std::memcpy(&_descent, bytes.data() + sizeof(float), sizeof(float));
    std::memcpy(&_lineHeight, bytes.data() + 2 * sizeof(float), sizeof(float));
    std::memcpy(_glyphs.data(), bytes.data() + metrics, sizeof _glyphs);
    Image atlas;
    atlas.width = atlas.height = kAtlasSize;
    atlas.pixels.assign(bytes.begin() + std::ptrdiff_t(metrics + sizeof _glyphs), bytes.end());
    _atlas = std::move(atlas);
    return true;
}

// Never returns null: a character out of range gets the glyph of '?', which must itself be in
// range or the call would recurse without end. The cast keeps bytes above 127 from turning
// negative.
const Font::Glyph* Font::Find(char c) const {
    const int code = static_cast<unsigned char>(c);
    if (code < kFirstChar || code > kLastChar) {
        return Find('?');
    }
    return &_glyphs[static_cast<std::size_t>(code - kFirstChar)];
}

float Font::Measure(std::string_view text, float size) const {
    float width = 0;
    for (char c : text) {
        width += Find(c)->advance;
    }
    // Advances adding up to 96 baked pixels at line height 48 and size 24 give 96 * 24 / 48 = 48.
    return width * size / _lineHeight;
}

void Font::Layout(EffectBatch& batch, std::string_view text, const glm::vec3& origin, float size,
                  TextAnchor anchor, glm::vec4 color, const glm::vec3& right, const glm::vec3& up) const {
    if (!Loaded()) {
        return;
    }
    const float k = size / _lineHeight; // caller units per baked pixel
    const float width = Measure(text, size);
    glm::vec2 start{0, 0}; // pen at the baseline, in caller units from the anchor
    switch (anchor) {
    case TextAnchor::TopLeft:
        start = {0, -_ascent * k};
        break;
    case TextAnchor::TopCenter:
        start = {-width * 0.5f, -_ascent * k};
        break;
    case TextAnchor::MiddleLeft:
        // Centres the span from ascent to descent on the anchor: with 38 and 10 at k = 1 the
        // baseline sits 14 below, so text reaches from 24 above to 24 below.
        start = {0, (_descent - _ascent) * 0.5f * k};
        break;
    case TextAnchor::MiddleCenter:
        start = {-width * 0.5f, (_descent - _ascent) * 0.5f * k};
        break;
    case TextAnchor::BottomCenter:
        start = {-width * 0.5f, _descent * k};
        break;
    }
    float penX = start.x;
    for (char c : text) {
        const Glyph& g = *Find(c);
        if (g.size.x > 0) {
            const float x0 = penX + g.offset.x * k;
            const float x1 = x0 + g.size.x * k;
            // offset.y counts downwards and is negative above the baseline, so subtracting flips
            // it: -30 at k = 0.5 puts the top 15 above.
            const float y0 = start.y - g.offset.y * k; // top edge, y up
            const float y1 = y0 - g.size.y * k;
            auto at = [&](float x, float y) { return origin + right * x + up * y; };
            // Glyph quads reuse the effect vertex: uv into the font atlas instead of the sprite atlas.
            const std::size_t first = batch.Vertices().size();
            batch.AddCorners(at(x0, y1), at(x1, y1), at(x1, y0), at(x0, y0), color, color,
                             SpriteShape::Solid);
            // The lower corners a and b take uvMax.y, since atlas rows run downwards while `up`
            // points up.
            batch.SetUv(first, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y},
                        {g.uvMin.x, g.uvMin.y});
        }
        // Outside the size test, so a space still moves the pen.
        penX += g.advance * k;
    }
}

} // namespace Engine
