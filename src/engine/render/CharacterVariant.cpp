#include "engine/render/CharacterVariant.h"

#include "engine/render/ContentJson.h"

#include <glm/common.hpp>

namespace Engine {

namespace {

using nlohmann::json;
using Palette = std::map<std::string, glm::u8vec4>;
namespace Cj = ContentJson;

glm::u8vec4 ToBytes(glm::vec4 color, bool tint) {
    const glm::vec3 rgb = glm::clamp(glm::vec3(color), 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(rgb.r), static_cast<std::uint8_t>(rgb.g),
            static_cast<std::uint8_t>(rgb.b), tint ? 255 : 0};
}

// A palette entry is "#rrggbb" (the part keeps its colour) or {"color": ..., "tint": true} (the
// material colour, the team's, multiplies it).
void ReadPalette(const json& j, const std::string& path, Palette& palette) {
    if (!j.is_object()) {
        throw Cj::Error(path, "must be an object of colours");
    }
    for (const auto& [name, value] : j.items()) {
        const std::string at = path + "/" + name;
        if (value.is_object()) {
            const glm::vec4 color = Cj::Color(*Cj::Member(value, at, "color", true), at + "/color");
            palette[name] = ToBytes(color, Cj::Optional(value, at, "tint", false, Cj::Boolean));
        } else {
            palette[name] = ToBytes(Cj::Color(value, at), false);
        }
    }
}

ModelPart::Shape ReadShape(const json& j, const std::string& path) {
    const std::string name = Cj::String(j, path);
    static const std::map<std::string, ModelPart::Shape> kShapes = {{"box", ModelPart::Shape::Box},
                                                                    {"sphere", ModelPart::Shape::Sphere},
                                                                    {"cylinder", ModelPart::Shape::Cylinder},
                                                                    {"cone", ModelPart::Shape::Cone},
                                                                    {"capsule", ModelPart::Shape::Capsule}};
    const auto it = kShapes.find(name);
    if (it == kShapes.end()) {
        throw Cj::Error(path, "unknown shape \"" + name + "\" (box, sphere, cylinder, cone, capsule)");
    }
    return it->second;
}

std::vector<ModelPart> ReadParts(const json& j, const std::string& path, const Palette& palette,
                                 const Skeleton& bones) {
    if (!j.is_array()) {
        throw Cj::Error(path, "must be an array of parts");
    }
    std::vector<ModelPart> parts;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        const json& p = j[i];
        ModelPart part;
        part.bone = Cj::String(*Cj::Member(p, at, "bone", true), at + "/bone");
        if (bones.Find(part.bone) < 0) {
            throw Cj::Error(at + "/bone", "unknown bone \"" + part.bone + "\"");
        }
        part.shape = ReadShape(*Cj::Member(p, at, "shape", true), at + "/shape");
        part.size = Cj::Vec3(*Cj::Member(p, at, "size", true), at + "/size");
        part.offset = Cj::Optional(p, at, "offset", glm::vec3(0), Cj::Vec3);
        part.rotation = Cj::Optional(p, at, "rotation", glm::vec3(0), Cj::Vec3);
        part.mirror = Cj::Optional(p, at, "mirror", false, Cj::Boolean);
        const std::string color = Cj::String(*Cj::Member(p, at, "color", true), at + "/color");
        const auto slot = palette.find(color);
        if (slot != palette.end()) {
            part.color = slot->second;
        } else if (!color.empty() && color[0] == '#') {
            part.color = ToBytes(Cj::Color(color, at + "/color"), false);
        } else {
            throw Cj::Error(at + "/color",
                            "unknown colour \"" + color + "\" (a palette name or \"#rrggbb\")");
        }
        parts.push_back(part);
    }
    return parts;
}

Skeleton HumanBones() {
    Skeleton skeleton;
    for (int i = 0; i < static_cast<int>(HumanBone::Count); ++i) {
        skeleton.bones.push_back(
            {std::string(HumanBoneName(static_cast<HumanBone>(i))), -1, {0, 0, 0}, {1, 0, 0, 0}});
    }
    return skeleton;
}

MountModel ReadMount(const json& j, const std::string& path, const Palette& palette) {
    MountModel mount;
    mount.saddle = Cj::Vec3(*Cj::Member(j, path, "saddle", true), path + "/saddle");
    const json& bones = *Cj::Member(j, path, "bones", true);
    if (!bones.is_array()) {
        throw Cj::Error(path + "/bones", "must be an array of bones");
    }
    Skeleton known = HumanBones();
    const int humanCount = static_cast<int>(known.bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const std::string at = path + "/bones/" + std::to_string(i);
        SkeletonBone bone;
        bone.name = Cj::String(*Cj::Member(bones[i], at, "name", true), at + "/name");
        const std::string parent = Cj::Optional(bones[i], at, "parent", std::string(), Cj::String);
        bone.parent = parent.empty() ? -1 : known.Find(parent);
        if (!parent.empty() && bone.parent < humanCount) {
            throw Cj::Error(at + "/parent", "\"" + parent + "\" is not a mount bone listed before this one");
        }
        bone.parent = bone.parent < 0 ? -1 : bone.parent - humanCount;
        bone.localPosition = Cj::Vec3(*Cj::Member(bones[i], at, "position", true), at + "/position");
        if (known.Find(bone.name) >= 0) {
            throw Cj::Error(at + "/name", "bone \"" + bone.name + "\" is named twice");
        }
        known.bones.push_back(bone);
        mount.bones.push_back(bone);
    }
    if (known.bones.size() > Skeleton::kMaxBones) {
        throw Cj::Error(path + "/bones",
                        "too many bones (at most " + std::to_string(Skeleton::kMaxBones) + " in all)");
    }
    mount.parts = ReadParts(*Cj::Member(j, path, "parts", true), path + "/parts", palette, known);
    return mount;
}

CharacterVariant ReadVariant(const json& root, const std::string& name, const json& j,
                             const std::string& path, Palette palette) {
    CharacterVariant variant;
    variant.name = name;
    variant.scale = Cj::Optional(j, path, "scale", 1.0f, Cj::Number);
    if (!(variant.scale > 0)) {
        throw Cj::Error(path + "/scale", "must be above 0");
    }
    if (const json* colors = Cj::Member(j, path, "colors", false)) {
        ReadPalette(*colors, path + "/colors", palette);
    }
    Skeleton bones = HumanBones();
    if (const json* mountName = Cj::Member(j, path, "mount", false)) {
        const std::string mount = Cj::String(*mountName, path + "/mount");
        const json& mounts = *Cj::Member(root, "", "mounts", true);
        const json* def = Cj::Member(mounts, "/mounts", mount.c_str(), false);
        if (def == nullptr) {
            throw Cj::Error(path + "/mount", "unknown mount \"" + mount + "\"");
        }
        variant.mount = ReadMount(*def, "/mounts/" + mount, palette);
        for (SkeletonBone bone : variant.mount->bones) {
            bones.bones.push_back(bone);
        }
    }
    variant.parts = ReadParts(*Cj::Member(root, "", "body", true), "/body", palette, bones);
    const std::vector<ModelPart> own =
        ReadParts(*Cj::Member(j, path, "parts", true), path + "/parts", palette, bones);
    variant.parts.insert(variant.parts.end(), own.begin(), own.end());
    if (const json* pose = Cj::Member(j, path, "pose", false)) {
        if (!pose->is_object()) {
            throw Cj::Error(path + "/pose", "must be an object of bone rotations");
        }
        for (const auto& [bone, rotation] : pose->items()) {
            if (bones.Find(bone) < 0 || bones.Find(bone) >= static_cast<int>(HumanBone::Count)) {
                throw Cj::Error(path + "/pose/" + bone, "unknown humanoid bone \"" + bone + "\"");
            }
            variant.pose[bone] = Cj::Vec3(rotation, path + "/pose/" + bone);
        }
    }
    return variant;
}

} // namespace

bool CharacterLibrary::Load(const std::filesystem::path& file, std::string& error) {
    json root;
    if (!ContentJson::Load(file, root, error)) {
        return false;
    }
    try {
        Palette palette;
        ReadPalette(*Cj::Member(root, "", "palette", true), "/palette", palette);
        const json& variants = *Cj::Member(root, "", "variants", true);
        if (!variants.is_object() || variants.empty()) {
            throw Cj::Error("/variants", "must be an object with at least one variant");
        }
        std::vector<CharacterVariant> loaded;
        for (const auto& [name, value] : variants.items()) {
            loaded.push_back(ReadVariant(root, name, value, "/variants/" + name, palette));
        }
        _variants = std::move(loaded);
        return true;
    } catch (const Cj::Error& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
}

const CharacterVariant* CharacterLibrary::Find(const std::string& name) const {
    for (const CharacterVariant& variant : _variants) {
        if (variant.name == name) {
            return &variant;
        }
    }
    return nullptr;
}

} // namespace Engine
