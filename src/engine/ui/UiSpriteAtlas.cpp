#include "engine/ui/UiSpriteAtlas.h"

#include "engine/render/ContentJson.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine {
namespace {

UiShape ReadShape(const nlohmann::json& j, const std::string& path) {
    using namespace ContentJson;
    UiShape shape;
    const std::string kind = String(*Member(j, path, "shape", true), path + "/shape");
    auto points = [&](const char* key, std::size_t least) {
        const nlohmann::json& list = *Member(j, path, key, true);
        const std::string at = path + "/" + key;
        if (!list.is_array() || list.size() < least)
            throw Error(at, "must be a list of at least " + std::to_string(least) + " [x, y] points");
        for (std::size_t i = 0; i < list.size(); ++i)
            shape.points.push_back(Vec2(list[i], at + "/" + std::to_string(i)));
    };
    if (kind == "circle") {
        shape.kind = UiShape::Kind::Circle;
        shape.points.push_back(Vec2(*Member(j, path, "centre", true), path + "/centre"));
        shape.radius = Number(*Member(j, path, "radius", true), path + "/radius");
    } else if (kind == "box") {
        shape.kind = UiShape::Kind::Box;
        shape.points.push_back(Vec2(*Member(j, path, "min", true), path + "/min"));
        shape.points.push_back(Vec2(*Member(j, path, "max", true), path + "/max"));
        shape.radius = Optional(j, path, "radius", 0.0f, Number);
    } else if (kind == "polygon") {
        shape.kind = UiShape::Kind::Polygon;
        points("points", 3);
    } else if (kind == "star") {
        // A star of `points` tips on the circle `outer`, its notches on the circle `inner`, a tip up.
        shape.kind = UiShape::Kind::Polygon;
        const glm::vec2 centre = Vec2(*Member(j, path, "centre", true), path + "/centre");
        const int tips = Integer(*Member(j, path, "points", true), path + "/points");
        const float outer = Number(*Member(j, path, "outer", true), path + "/outer");
        const float inner = Number(*Member(j, path, "inner", true), path + "/inner");
        if (tips < 3 || tips > 64)
            throw Error(path + "/points", "must be 3 to 64");
        for (int i = 0; i < tips * 2; ++i) {
            const float angle = glm::pi<float>() * float(i) / float(tips);
            const float r = i % 2 == 0 ? outer : inner;
            shape.points.push_back(centre + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
        }
    } else if (kind == "line") {
        shape.kind = UiShape::Kind::Line;
        points("points", 2);
        shape.radius = Number(*Member(j, path, "width", true), path + "/width") * 0.5f;
    } else {
        throw Error(path + "/shape",
                    "must be \"circle\", \"box\", \"polygon\" or \"line\", not \"" + kind + "\"");
    }
    if (shape.radius < 0)
        throw Error(path, "radius and width must not be negative");
    shape.stroke = Optional(j, path, "stroke", 0.0f, Number);
    shape.erase = Optional(j, path, "erase", false, Boolean);
    if (!shape.erase)
        shape.color = Color(*Member(j, path, "color", true), path + "/color");
    if (const nlohmann::json* bottom = Member(j, path, "bottomColor", false)) {
        shape.bottomColor = Color(*bottom, path + "/bottomColor");
        shape.gradient = true;
    }
    return shape;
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

bool UiSpriteAtlas::LoadFile(const std::filesystem::path& file, std::string& error) {
    nlohmann::json root;
    if (!ContentJson::Load(file, root, error))
        return false;
    try {
        using namespace ContentJson;
        const nlohmann::json& list = *Member(root, "", "sprites", true);
        if (!list.is_array())
            throw Error("/sprites", "must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = "/sprites/" + std::to_string(i);
            const nlohmann::json& j = list[i];
            const std::string name = String(*Member(j, path, "name", true), path + "/name");
            const glm::vec4 border =
                Optional(j, path, "border", glm::vec4(0), [](const nlohmann::json& v, const std::string& p) {
                    if (!v.is_array() || v.size() != 4)
                        throw Error(p, "must be [left, bottom, right, top]");
                    return glm::vec4(Number(v[0], p + "/0"), Number(v[1], p + "/1"), Number(v[2], p + "/2"),
                                     Number(v[3], p + "/3"));
                });
            if (const nlohmann::json* png = Member(j, path, "png", false)) {
                Image image;
                if (!Image::Load(file.parent_path() / String(*png, path + "/png"), image, error))
                    throw Error(path + "/png", error);
                if (!AddImage(name, image, border, error))
                    throw Error(path, error);
                continue;
            }
            UiSpriteDef def;
            def.name = name;
            def.border = border;
            const glm::vec2 size = Vec2(*Member(j, path, "size", true), path + "/size");
            def.size = glm::ivec2(size);
            const nlohmann::json& shapes = *Member(j, path, "shapes", true);
            if (!shapes.is_array())
                throw Error(path + "/shapes", "must be a list");
            for (std::size_t s = 0; s < shapes.size(); ++s)
                def.shapes.push_back(ReadShape(shapes[s], path + "/shapes/" + std::to_string(s)));
            if (!Add(def, error))
                throw Error(path, error);
        }
    } catch (const ContentJson::Error& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    return true;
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
