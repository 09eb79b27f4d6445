#include "engine/render/Material.h"

#include "engine/render/ContentJson.h"

namespace Engine {

namespace Cj = ContentJson;
using nlohmann::json;

MaterialHandle MaterialLibrary::Add(const Material& material) {
    _materials.push_back(material);
    return {static_cast<std::uint32_t>(_materials.size())};
}

MaterialHandle MaterialLibrary::Copy(MaterialHandle source) {
    Material copy = Get(source);
    copy.name += " (copy)";
    return Add(copy);
}

MaterialHandle MaterialLibrary::GrayscaleOf(MaterialHandle source) {
    Material copy = Get(source);
    copy.name += " (grey)";
    copy.grayscale = true;
    return Add(copy);
}

MaterialHandle MaterialLibrary::Find(const std::string& name) const {
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        if (_materials[i].name == name) {
            return {static_cast<std::uint32_t>(i + 1)};
        }
    }
    return {};
}

const Material& MaterialLibrary::Get(MaterialHandle handle) const {
    if (handle.id == 0 || handle.id > _materials.size()) {
        return _default;
    }
    return _materials[handle.id - 1];
}

Material* MaterialLibrary::Edit(MaterialHandle handle) {
    if (handle.id == 0 || handle.id > _materials.size()) {
        return nullptr;
    }
    return &_materials[handle.id - 1];
}

TextureHandle MaterialLibrary::AddTexture(Image image) {
    _textures.push_back({"", std::move(image)});
    return {static_cast<std::uint32_t>(_textures.size())};
}

TextureHandle MaterialLibrary::FindTexture(const std::string& name) const {
    for (std::size_t i = 0; i < _textures.size(); ++i) {
        if (_textures[i].name == name) {
            return {static_cast<std::uint32_t>(i + 1)};
        }
    }
    return {};
}

const Image* MaterialLibrary::GetTexture(TextureHandle handle) const {
    if (handle.id == 0 || handle.id > _textures.size()) {
        return nullptr;
    }
    return &_textures[handle.id - 1].image;
}

bool MaterialLibrary::Load(const std::filesystem::path& file, std::string& error) {
    json root;
    if (!Cj::Load(file, root, error)) {
        return false;
    }
    std::vector<NamedImage> textures = _textures;
    std::vector<Material> materials = _materials;
    try {
        if (const json* list = Cj::Member(root, "", "textures", false)) {
            for (const auto& [name, value] : list->items()) {
                const std::string at = "/textures/" + name;
                Image image;
                std::string problem;
                if (const json* path = Cj::Member(value, at, "file", false)) {
                    const std::filesystem::path image_file =
                        file.parent_path() / Cj::String(*path, at + "/file");
                    if (!Image::Load(image_file, image, problem)) {
                        throw Cj::Error(at + "/file", problem);
                    }
                } else {
                    const std::string kind =
                        Cj::String(*Cj::Member(value, at, "generate", true), at + "/generate");
                    const int size = Cj::Optional(value, at, "size", 128, Cj::Integer);
                    if (size < 2 || size > 2048) {
                        throw Cj::Error(at + "/size", "must be between 2 and 2048");
                    }
                    const glm::vec4 a = Cj::Color(*Cj::Member(value, at, "from", true), at + "/from");
                    const glm::vec4 b = Cj::Color(*Cj::Member(value, at, "to", true), at + "/to");
                    if (!ProceduralTexture::Make(kind, size, a, b, image, problem)) {
                        throw Cj::Error(at + "/generate", problem);
                    }
                }
                textures.push_back({name, std::move(image)});
            }
        }
        const json& list = *Cj::Member(root, "", "materials", true);
        if (!list.is_object()) {
            throw Cj::Error("/materials", "must be an object of materials");
        }
        for (const auto& [name, value] : list.items()) {
            const std::string at = "/materials/" + name;
            Material material;
            material.name = name;
            material.color = Cj::Optional(value, at, "color", glm::vec4(1), Cj::Color);
            material.grayscale = Cj::Optional(value, at, "grayscale", false, Cj::Boolean);
            material.unlit = Cj::Optional(value, at, "unlit", false, Cj::Boolean);
            material.tiling = Cj::Optional(value, at, "tiling", glm::vec2(1), Cj::Vec2);
            if (!(material.tiling.x > 0 && material.tiling.y > 0)) {
                throw Cj::Error(at + "/tiling", "must be above 0");
            }
            if (const json* texture = Cj::Member(value, at, "texture", false)) {
                const std::string textureName = Cj::String(*texture, at + "/texture");
                for (std::size_t i = 0; i < textures.size(); ++i) {
                    if (textures[i].name == textureName) {
                        material.texture = {static_cast<std::uint32_t>(i + 1)};
                    }
                }
                if (!material.texture) {
                    throw Cj::Error(at + "/texture", "unknown texture \"" + textureName + "\"");
                }
            }
            materials.push_back(material);
        }
    } catch (const Cj::Error& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    _textures = std::move(textures);
    _materials = std::move(materials);
    return true;
}

} // namespace Engine
