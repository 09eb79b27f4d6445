/*
 * Stores materials and textures in two growing lists and hands out handles that are list positions
 * plus one, so that 0 means none. Entries are appended and not removed or reordered, which keeps
 * earlier handles on the same entry. Load builds on copies of both lists and puts them in place at
 * the end; it reads textures before materials because a material looks up its texture by name.
 */
#include "engine/render/Material.h"

#include "engine/json/JsonReader.h"

namespace Engine {

MaterialHandle MaterialLibrary::Add(const Material& material) {
    _materials.push_back(material);
    // The size after the push is the new entry's index plus one, so the first material gets id 1.
    return {static_cast<std::uint32_t>(_materials.size())};
}

MaterialHandle MaterialLibrary::Copy(MaterialHandle source) {
    // Copied by value because Get returns a reference to the stored source, or to the default for
    // an unknown handle, and the rename must not reach either.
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
    // This points into the vector, so a later Add, Copy, GrayscaleOf or Load can leave it
    // dangling. Keep the handle and ask again instead of holding the pointer.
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

namespace {

Image ReadTexture(const JsonNode& node, const std::filesystem::path& folder) {
    JsonObject value(node);
    if (auto path = value.Find("file")) {
        Result<Image> loaded = Image::Load(folder / path->Name());
        if (!loaded)
            path->Fail("a readable image file (" + loaded.Err().found + ")");
        value.Done();
        // The explicit move is needed because `*loaded` is not a local variable, and a plain
        // return would copy the pixels.
        return std::move(*loaded);
    }
    const JsonNode kind = value["generate"];
    const int size = value.Find("size") ? value["size"].Int(2, 2048) : 128;
    const glm::vec4 from = value["from"].Color();
    const glm::vec4 to = value["to"].Color();
    Result<Image> made = ProceduralTexture::Make(kind.Name(), size, from, to);
    if (!made)
        kind.Fail(made.Err().expected);
    value.Done();
    return std::move(*made);
}

} // namespace

Status MaterialLibrary::Load(const std::filesystem::path& file) {
    return ReadJson([&] {
        auto document = JsonDocument::Load(file, file.string());
        JsonObject root{JsonNode(*document)};
        // Work goes into copies so that a fault partway leaves the members untouched. Starting
        // from the present entries keeps their indices, so handles given out earlier survive
        // another Load.
        std::vector<NamedImage> textures = _textures;
        std::vector<Material> materials = _materials;
        if (auto list = root.Find("textures"))
            list->ForEachMember([&](const std::string& name, const JsonNode& value) {
                textures.push_back({name, ReadTexture(value, file.parent_path())});
            });
        root["materials"].ForEachMember([&](const std::string& name, const JsonNode& node) {
            JsonObject value(node);
            Material material;
            material.name = name;
            value.Read("color", material.color);
            value.Read("grayscale", material.grayscale);
            value.Read("unlit", material.unlit);
            value.Read("tiling", material.tiling);
            // Negating the whole test also refuses NaN, for which `> 0` is false.
            if (!(material.tiling.x > 0 && material.tiling.y > 0))
                value["tiling"].Fail("a tiling above 0 on both axes");
            if (auto texture = value.Find("texture")) {
                const std::string textureName = texture->Name();
                // The loop runs on after a match, so the last one wins: a texture from this file
                // goes before an older one of the same name.
                for (std::size_t i = 0; i < textures.size(); ++i)
                    if (textures[i].name == textureName)
                        material.texture = {static_cast<std::uint32_t>(i + 1)};
                if (!material.texture)
                    texture->Fail("the name of a texture under \"textures\"");
            }
            value.Done();
            materials.push_back(material);
        });
        root.Done();
        _textures = std::move(textures);
        _materials = std::move(materials);
    });
}

} // namespace Engine
