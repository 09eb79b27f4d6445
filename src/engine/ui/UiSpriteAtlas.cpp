#include "engine/ui/UiSpriteAtlas.h"

#include "engine/json/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine {
namespace {

UiShape ReadShape(const JsonNode& node) {
    JsonObject j(node);
    UiShape shape;
    const JsonNode kind = j["shape"];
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
        for (int i = 0; i < tips * 2; ++i) {
            const float angle = glm::pi<float>() * float(i) / float(tips);
            const float r = i % 2 == 0 ? outer : inner;
            shape.points.push_back(centre + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
        }
    } else if (kind.String() == "line") {
        shape.kind = UiShape::Kind::Line;
        points("points", 2);
        shape.radius = j["width"].Float(0, 1e4f) * 0.5f;
    } else {
        kind.Fail("one of circle, box, polygon, star, line");
    }
    j.Read("stroke", shape.stroke);
    j.Read("erase", shape.erase);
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

UiSpriteAtlas::UiSpriteAtlas() : _image(Image::Filled(kSize, kSize, {255, 255, 255, 0})) {
    std::string error;
    AddImage("white", Image::Filled(4, 4, {255, 255, 255, 255}), glm::vec4(0), error);
}

bool UiSpriteAtlas::Allocate(const std::string& name, glm::ivec2 size, glm::ivec2& at, std::string& error) {
    if (_sprites.count(name)) {
        error = "sprite \"" + name + "\" is defined twice";
        return false;
    }
    if (size.x < 1 || size.y < 1 || size.x > 512 || size.y > 512) {
        error = "sprite \"" + name + "\" must be 1 to 512 pixels on each side";
        return false;
    }
    if (_cursor.x + size.x + kGutter > kSize) {
        _cursor = {kGutter, _cursor.y + _rowHeight + kGutter};
        _rowHeight = 0;
    }
    if (_cursor.y + size.y + kGutter > kSize) {
        error = "sprite \"" + name + "\" does not fit: the interface atlas is full";
        return false;
    }
    at = _cursor;
    _cursor.x += size.x + kGutter;
    _rowHeight = std::max(_rowHeight, size.y);
    return true;
}

UiSprite& UiSpriteAtlas::Place(const std::string& name, glm::ivec2 at, glm::ivec2 size, glm::vec4 border) {
    UiSprite& sprite = _sprites[name];
    sprite.name = name;
    // Half a pixel in, so that linear filtering never reads the neighbouring cell.
    sprite.uvMin = (glm::vec2(at) + 0.5f) / float(kSize);
    sprite.uvMax = (glm::vec2(at + size) - 0.5f) / float(kSize);
    sprite.size = size;
    sprite.border = border;
    ++_version;
    return sprite;
}

bool UiSpriteAtlas::Add(const UiSpriteDef& def, std::string& error) {
    glm::ivec2 at;
    if (!Allocate(def.name, def.size, at, error))
        return false;
    RasterizeSprite(def, _image, at.x, at.y);
    Place(def.name, at, def.size, def.border);
    return true;
}

bool UiSpriteAtlas::AddImage(const std::string& name, const Image& source, glm::vec4 border,
                             std::string& error) {
    glm::ivec2 at;
    if (!Allocate(name, {source.width, source.height}, at, error))
        return false;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            _image.Set(at.x + x, at.y + y, source.At(x, y));
    Place(name, at, {source.width, source.height}, border);
    return true;
}

Status UiSpriteAtlas::LoadFile(const std::filesystem::path& file) {
    return ReadJson([&] {
        auto document = JsonDocument::Load(file, file.string());
        JsonObject root{JsonNode(*document)};
        const JsonNode list = root["sprites"];
        root.Done();
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const JsonNode node = list.At(i);
            JsonObject j(node);
            const std::string name = j["name"].Name();
            const glm::vec4 border = j.Find("border") ? ReadBorder(j["border"]) : glm::vec4(0);
            std::string problem;
            if (auto png = j.Find("png")) {
                Image image;
                if (!Image::Load(file.parent_path() / png->Name(), image, problem))
                    png->Fail("a readable image (" + problem + ")");
                j.Done();
                if (!AddImage(name, image, border, problem))
                    node.Fail("a sprite that fits the atlas (" + problem + ")", "\"" + name + "\"");
                continue;
            }
            UiSpriteDef def;
            def.name = name;
            def.border = border;
            def.size = glm::ivec2(j["size"].Vec2());
            const JsonNode shapes = j["shapes"];
            for (std::size_t s = 0; s < shapes.Size(); ++s)
                def.shapes.push_back(ReadShape(shapes.At(s)));
            j.Done();
            if (!Add(def, problem))
                node.Fail("a sprite that fits the atlas (" + problem + ")", "\"" + name + "\"");
        }
    });
}

const UiSprite* UiSpriteAtlas::Find(std::string_view name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> UiSpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites)
        names.push_back(name);
    return names;
}

} // namespace Engine
