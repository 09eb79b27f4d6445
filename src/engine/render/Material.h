#pragma once

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/RenderHandles.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {

/// How a surface looks. The colour multiplies the vertex colour where the mesh asks to be tinted
/// (all of a plain shape; the team parts of a character), and the texture when there is one.
struct Material {
    std::string name;
    glm::vec4 color{1};     ///< Linear-ish rgba multiplier, [0, 1] each.
    TextureHandle texture;  ///< Optional texture.
    glm::vec2 tiling{1};    ///< Texture repeats across the mesh's uv range. [Limit: > 0]
    bool grayscale = false; ///< Drawn in shades of grey (the dead look).
    bool unlit = false;     ///< Ignores the light (sky props, markers).
};

/// The materials and textures of content/render/materials.json, plus the copies made at run time
/// (a material copied to change its colour alone). Handles stay valid for the library's life.
class MaterialLibrary {
public:
    /// Loads textures (generated or read with stb_image, paths relative to the file) and materials;
    /// on a fault keeps what was there before and names the file, the JSON path and the value.
    Status Load(const std::filesystem::path& file);

    /// Adds a material; returns its handle.
    MaterialHandle Add(const Material& material);
    /// A new material copied from `source` (named after it with "(copy)").
    MaterialHandle Copy(MaterialHandle source);
    /// A copy of `source` drawn in grey.
    MaterialHandle GrayscaleOf(MaterialHandle source);
    /// The material called `name`; an empty handle when there is none.
    MaterialHandle Find(const std::string& name) const;
    /// The material of `handle`; the default white for an empty or unknown handle.
    const Material& Get(MaterialHandle handle) const;
    Material* Edit(MaterialHandle handle);

    /// Adds an image; returns its handle.
    TextureHandle AddTexture(Image image);
    TextureHandle FindTexture(const std::string& name) const;
    /// The image of `handle`, or nullptr.
    const Image* GetTexture(TextureHandle handle) const;
    std::size_t TextureCount() const { return _textures.size(); }

private:
    struct NamedImage {
        std::string name;
        Image image;
    };

    Material _default;
    std::vector<Material> _materials;
    std::vector<NamedImage> _textures;
};

} // namespace Engine
