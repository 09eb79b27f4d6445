/*
 * Packs named sprites into one square image and remembers where each one lies, so that the
 * interface can draw from a single texture. Adding a sprite follows fixed steps: Allocate checks
 * the name and size and reserves a cell, the pixels are written, and Place records the uv
 * rectangle under the name. LoadFile does this for a whole JSON list but puts off the pixel work,
 * because the cache may already hold the finished rows. Cells are handed out in reading order, so
 * the same list read into a fresh atlas lands in the same places and cached rows match the uvs.
 */
#include "engine/ui/UiSpriteAtlas.h"

#include "engine/core/Invariant.h"
#include "engine/core/TextFile.h"
#include "engine/json/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <memory>

namespace Engine {
namespace {

constexpr std::string_view kCacheName = "sprites";
/// Bumped when the drawing of shapes changes, so that atlases kept from before are drawn again.
constexpr std::string_view kBakeVersion = "ui-sprites 1";

UiShape ReadShape(const JsonNode& node) {
    JsonObject j(node);
    UiShape shape;
    const JsonNode kind = j["shape"];
    // Appends the points listed under `key`. The minimum matters to Distance: a line of one point
    // has no segment, so its distance would stay at the largest float and nothing would be
    // painted.
    auto points = [&](const char* key, std::size_t least) {
        const JsonNode list = j[key];
        if (list.Size() < least)
            list.Fail("a list of at least " + std::to_string(least) + " [x, y] points");
        for (std::size_t i = 0; i < list.Size(); ++i)
            shape.points.push_back(list.At(i).Vec2());
    };
    if (kind.String() == "circle") {
        shape.kind = UiShape::Kind::Circle;
        shape.points.push_back(j["centre"].Vec2());
        shape.radius = j["radius"].Float(0, 1e4f);
    } else if (kind.String() == "box") {
        shape.kind = UiShape::Kind::Box;
        shape.points.push_back(j["min"].Vec2());
        shape.points.push_back(j["max"].Vec2());
        if (auto radius = j.Find("radius"))
            shape.radius = radius->Float(0, 1e4f);
    } else if (kind.String() == "polygon") {
        shape.kind = UiShape::Kind::Polygon;
        points("points", 3);
    } else if (kind.String() == "star") {
        // A star of `points` tips on the circle `outer`, its notches on the circle `inner`, a tip up.
        shape.kind = UiShape::Kind::Polygon;
        const glm::vec2 centre = j["centre"].Vec2();
        const int tips = j["points"].Int(3, 64);
        const float outer = j["outer"].Float();
        const float inner = j["inner"].Float();
        // Walks twice as many corners as tips in steps of pi / tips, swapping the two radii. With
        // 5 tips, i = 0 lies at angle 0 with offset (0, -outer), which is up because y runs down,
        // and i = 1 lies at 36 degrees on the inner circle.
        for (int i = 0; i < tips * 2; ++i) {
            const float angle = glm::pi<float>() * float(i) / float(tips);
            const float r = i % 2 == 0 ? outer : inner;
            shape.points.push_back(centre + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
        }
    } else if (kind.String() == "line") {
        shape.kind = UiShape::Kind::Line;
        points("points", 2);
        // The radius reaches to both sides of the segment, so a width of 6 becomes a radius of 3.
        shape.radius = j["width"].Float(0, 1e4f) * 0.5f;
    } else {
        kind.Fail("one of circle, box, polygon, star, line");
    }
    j.Read("stroke", shape.stroke);
    j.Read("erase", shape.erase);
    // Erasing uses only the coverage of a shape, so no colour is demanded for it.
    if (!shape.erase)
        shape.color = j["color"].Color();
    if (auto bottom = j.Find("bottomColor")) {
        shape.bottomColor = bottom->Color();
        shape.gradient = true;
    }
    j.Done();
    return shape;
}

glm::vec4 ReadBorder(const JsonNode& node) {
    if (!node.IsArray() || node.Size() != 4)
        node.Fail("a border [left, bottom, right, top]");
    return {node.At(0).Float(), node.At(1).Float(), node.At(2).Float(), node.At(3).Float()};
}

} // namespace

// The image starts fully transparent, because RasterizeSprite blends over whatever a cell holds.
// The white cell goes in first, at (2, 2), so White() finds its entry from construction on; the
// next sprite of that row starts at x = 2 + 4 + 2 = 8.
UiSpriteAtlas::UiSpriteAtlas() : _image(Image::Filled(kSize, kSize, {255, 255, 255, 0})) {
    const Status white = AddImage("white", Image::Filled(4, 4, {255, 255, 255, 255}), glm::vec4(0));
    Invariant(white.Ok(), "the white cell fits the empty atlas");
}

// Reserves a cell without recording the name, so Place has to follow before the next call or the
// same name would be accepted again. The errors leave file and path empty; LoadFile passes their
// other two parts to node.Fail.
Result<glm::ivec2> UiSpriteAtlas::Allocate(const std::string& name, glm::ivec2 size) {
    const std::string quoted = "\"" + name + "\"";
    if (_sprites.count(name))
        return Error{"", "", "a sprite name used once", quoted};
    if (size.x < 1 || size.y < 1 || size.x > 512 || size.y > 512)
        return Error{"", "", "a sprite of 1 to 512 pixels on each side",
                     fmt::format("{}, {}x{}", quoted, size.x, size.y)};
    // Works on copies, so a sprite that does not fit leaves the packing as it was and a smaller
    // one can still be added.
    glm::ivec2 cursor = _cursor;
    int rowHeight = _rowHeight;
    // Starts a new row when the cell and its gutter would cross the right edge. At x = 1900 a
    // sprite 200 wide needs 1900 + 200 + 2 = 2102 > 2048, so it moves to x = 2, below the tallest
    // sprite of the old row plus the gutter.
    if (cursor.x + size.x + kGutter > kSize) {
        cursor = {kGutter, cursor.y + rowHeight + kGutter};
        rowHeight = 0;
    }
    if (cursor.y + size.y + kGutter > kSize)
        return Error{"", "", "a sprite that fits the interface atlas", quoted + ", with the atlas full"};
    const glm::ivec2 at = cursor;
    _cursor = {cursor.x + size.x + kGutter, cursor.y};
    _rowHeight = std::max(rowHeight, size.y);
    return at;
}

// Expects a cell that Allocate returned. The entry keeps its address while others are added,
// because std::map does not move its nodes, so pointers from Find stay valid.
UiSprite& UiSpriteAtlas::Place(const std::string& name, glm::ivec2 at, glm::ivec2 size, glm::vec4 border) {
    UiSprite& sprite = _sprites[name];
    sprite.name = name;
    // Half a pixel in, so that linear filtering never reads the neighbouring cell.
    sprite.uvMin = (glm::vec2(at) + 0.5f) / float(kSize);
    // For the white cell, at (2, 2) and 4 wide, u runs from 2.5 / 2048 to 5.5 / 2048. A sprite one
    // pixel wide gets equal ends, the middle of that pixel.
    sprite.uvMax = (glm::vec2(at + size) - 0.5f) / float(kSize);
    sprite.size = size;
    sprite.border = border;
    ++_version;
    return sprite;
}

void UiSpriteAtlas::Copy(const Image& source, glm::ivec2 at) {
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            _image.Set(at.x + x, at.y + y, source.At(x, y));
}

// The rows span the full width from the top, so one block of bytes covers them: with the white
// cell alone, 8 rows * 2048 * 4 bytes = 65536.
std::string UiSpriteAtlas::SavedRows() const {
    const std::size_t size = std::size_t(std::min(UsedHeight(), kSize)) * kSize * 4;
    return std::string(reinterpret_cast<const char*>(_image.pixels.data()), size);
}

// The length must match the current packing, so the cells have to be allocated first. The bytes
// replace the rows from the top, the white cell included.
bool UiSpriteAtlas::RestoreRows(std::string_view bytes) {
    if (bytes.size() != std::size_t(std::min(UsedHeight(), kSize)) * kSize * 4)
        return false;
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(_image.pixels.data()));
    ++_version;
    return true;
}

Status UiSpriteAtlas::Add(const UiSpriteDef& def) {
    const Result<glm::ivec2> at = Allocate(def.name, def.size);
    if (!at)
        return at.Err();
    RasterizeSprite(def, _image, at->x, at->y);
    Place(def.name, *at, def.size, def.border);
    return {};
}

Status UiSpriteAtlas::AddImage(const std::string& name, const Image& source, glm::vec4 border) {
    const Result<glm::ivec2> at = Allocate(name, {source.width, source.height});
    if (!at)
        return at.Err();
    Copy(source, *at);
    Place(name, *at, {source.width, source.height}, border);
    return {};
}

Status UiSpriteAtlas::LoadFile(const std::filesystem::path& file, const BakeCache& cache) {
    // Every sprite takes its place at once (so that a fault names its JSON path); the drawing waits
    // until the key of the file and its images tells whether the cache holds it already.
    std::vector<std::function<void()>> drawings;
    // The key is a chain: the version, then the file's text, then the pixels of each PNG in list
    // order.
    std::uint64_t key = HashBytes(kBakeVersion);
    auto read = [&] {
        if (const Result<std::string> text = ReadTextFile(file); text)
            key = HashBytes(*text, key);
        auto document = JsonDocument::Load(file, file.string());
        JsonObject root{JsonNode(*document)};
        const JsonNode list = root["sprites"];
        root.Done();
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const JsonNode node = list.At(i);
            JsonObject j(node);
            const std::string name = j["name"].Name();
            const glm::vec4 border = j.Find("border") ? ReadBorder(j["border"]) : glm::vec4(0);
            if (auto png = j.Find("png")) {
                // Shared with the drawing queued below, which runs after this iteration has ended.
                auto image = std::make_shared<Image>();
                if (Result<Image> loaded = Image::Load(file.parent_path() / png->Name()); loaded)
                    *image = std::move(*loaded);
                else
                    png->Fail("a readable image file (" + loaded.Err().found + ")");
                j.Done();
                const Result<glm::ivec2> at = Allocate(name, {image->width, image->height});
                if (!at)
                    node.Fail(at.Err().expected, at.Err().found);
                Place(name, *at, {image->width, image->height}, border);
                // The file's text holds only the name of the PNG, so without its pixels in the key
                // an edited image would still get the old atlas.
                key = HashBytes(std::string_view(reinterpret_cast<const char*>(image->pixels.data()),
                                                 image->pixels.size()),
                                key);
                drawings.push_back([this, image, at = *at] { Copy(*image, at); });
                continue;
            }
            UiSpriteDef def;
            def.name = name;
            def.border = border;
            // The conversion drops fractions: 64.9 becomes 64. Allocate checks the range
            // afterwards.
            def.size = glm::ivec2(j["size"].Vec2());
            const JsonNode shapes = j["shapes"];
            for (std::size_t s = 0; s < shapes.Size(); ++s)
                def.shapes.push_back(ReadShape(shapes.At(s)));
            j.Done();
            const Result<glm::ivec2> at = Allocate(name, def.size);
            if (!at)
                node.Fail(at.Err().expected, at.Err().found);
            Place(name, *at, def.size, def.border);
            // `def` is moved away only here, after Allocate and Place have read its size and
            // border.
            drawings.push_back(
                [this, def = std::move(def), at = *at] { RasterizeSprite(def, _image, at.x, at.y); });
        }
    };
    if (Status loaded = ReadJson(read); !loaded)
        return loaded;
    // On a hit the queued drawings are dropped, as the uvs were already recorded during the read.
    // Rows of the wrong length count as a miss and lead on to the drawing.
    if (std::optional<std::string> rows = cache.Find(kCacheName, key); rows && RestoreRows(*rows))
        return {};
    for (const auto& draw : drawings)
        draw();
    cache.Store(kCacheName, key, SavedRows());
    return {};
}

// The map's std::less<> comparator allows a lookup by string_view without building a string.
const UiSprite* UiSpriteAtlas::Find(std::string_view name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

// In the map's order, sorted by name, with "white" among them.
std::vector<std::string> UiSpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites)
        names.push_back(name);
    return names;
}

} // namespace Engine
