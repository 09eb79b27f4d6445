#pragma once

#include "engine/core/Result.h"
#include "engine/render/BakeCache.h"
#include "engine/render/Image.h"
#include "engine/ui/UiSpriteShapes.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A sprite's place in the atlas.
struct UiSprite {
    std::string name;
    glm::vec2 uvMin{0};  ///< Top-left uv (v down from the top of the atlas).
    glm::vec2 uvMax{0};  ///< Bottom-right uv.
    glm::vec2 size{0};   ///< Pixels.
    glm::vec4 border{0}; ///< Nine-slice borders left, bottom, right, top in pixels.

    bool Sliced() const { return border != glm::vec4(0); }
};

/// Every interface sprite in one image: the plain white cell, then the sprites drawn from vector
/// shapes (content/ui/sprites.json) or loaded from PNG files, packed in rows.
class UiSpriteAtlas {
public:
    static constexpr int kSize = 2048; ///< Width and height of the atlas in pixels.
    static constexpr int kGutter = 2;  ///< Empty pixels around each sprite.

    UiSpriteAtlas();

    /// Reads `file` (a sprites.json: {"sprites": [...]}) and adds each sprite, or names the file and
    /// the JSON path of the first fault. PNG sprites are found next to the file. The atlas drawn from
    /// the file and its images is kept in `cache`, and taken from it while they stay the same.
    Status LoadFile(const std::filesystem::path& file, const BakeCache& cache = {});
    /// Adds a sprite drawn from shapes; an error when the name is taken, the size out of range or the
    /// atlas full.
    Status Add(const UiSpriteDef& def);
    /// Adds a sprite copied from an image; the errors of Add.
    Status AddImage(const std::string& name, const Image& source, glm::vec4 border);

    /// The sprite called `name`, or nullptr.
    const UiSprite* Find(std::string_view name) const;
    /// The plain white cell that colour-only images draw with.
    const UiSprite& White() const { return _sprites.at("white"); }
    const Image& Atlas() const { return _image; }
    /// Bumped by every change, so a renderer knows when to upload again.
    int Version() const { return _version; }
    std::vector<std::string> Names() const;

private:
    /// Where a sprite of `size` goes in the atlas.
    Result<glm::ivec2> Allocate(const std::string& name, glm::ivec2 size);
    UiSprite& Place(const std::string& name, glm::ivec2 at, glm::ivec2 size, glm::vec4 border);
    void Copy(const Image& source, glm::ivec2 at);
    /// Rows of the atlas that hold sprites.
    int UsedHeight() const { return _cursor.y + _rowHeight + kGutter; }
    /// The used rows as bytes for the cache, and back (false when they do not fit this atlas).
    std::string SavedRows() const;
    bool RestoreRows(std::string_view bytes);

    Image _image;
    std::map<std::string, UiSprite, std::less<>> _sprites;
    glm::ivec2 _cursor{kGutter};
    int _rowHeight = 0;
    int _version = 0;
};

} // namespace Engine
