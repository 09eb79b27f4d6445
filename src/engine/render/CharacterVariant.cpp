/*
 * Turns the character JSON into CharacterVariant values and finds them by name. Load reads the
 * shared palette, then hands each variant a copy of it; ReadVariant goes through colours, mount,
 * parts and pose in that order, because parts and pose look up names gathered before them. Bones
 * are checked against a Skeleton that serves as a name list, humanoid bones first and the mount's
 * after them. The code behind a Fail call counts on Fail not returning.
 */
#include "engine/render/CharacterVariant.h"

#include "engine/json/JsonReader.h"

#include <glm/common.hpp>

namespace Engine {

namespace {

using Palette = std::map<std::string, glm::u8vec4>;

// Adding 0.5 makes the cast round to nearest instead of down: 0.5 becomes 127.5 + 0.5 = 128. The
// alpha of `color` is dropped, since the fourth byte holds the tint, 255 or 0.
glm::u8vec4 ToBytes(glm::vec4 color, bool tint) {
    const glm::vec3 rgb = glm::clamp(glm::vec3(color), 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(rgb.r), static_cast<std::uint8_t>(rgb.g),
            static_cast<std::uint8_t>(rgb.b), tint ? 255 : 0};
}

// A palette entry is "#rrggbb" (the part keeps its colour) or {"color": ..., "tint": true} (the
// material colour, the team's, multiplies it).
void ReadPalette(const JsonNode& node, Palette& palette) {
    node.ForEachMember([&](const std::string& name, const JsonNode& value) {
        if (!value.IsObject()) {
            palette[name] = ToBytes(value.Color(), false);
            return;
        }
        JsonObject entry(value);
        bool tint = false;
        entry.Read("tint", tint);
        palette[name] = ToBytes(entry["color"].Color(), tint);
        entry.Done();
    });
}

ModelPart::Shape ReadShape(const JsonNode& node) {
    static const std::map<std::string, ModelPart::Shape> kShapes = {{"box", ModelPart::Shape::Box},
                                                                    {"sphere", ModelPart::Shape::Sphere},
                                                                    {"cylinder", ModelPart::Shape::Cylinder},
                                                                    {"cone", ModelPart::Shape::Cone},
                                                                    {"capsule", ModelPart::Shape::Capsule}};
    const auto it = kShapes.find(node.String());
    if (it == kShapes.end())
        node.Fail("one of box, sphere, cylinder, cone, capsule");
    return it->second;
}

// `bones` only validates names, and the part keeps the name, not an index. A mount's bones must be
// in the list before parts that hang on them are read.
std::vector<ModelPart> ReadParts(const JsonNode& list, const Palette& palette, const Skeleton& bones) {
    std::vector<ModelPart> parts;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonObject p(list.At(i));
        ModelPart part;
        const JsonNode bone = p["bone"];
        part.bone = bone.Name();
        if (bones.Find(part.bone) < 0)
            bone.Fail("the name of a bone of the skeleton");
        part.shape = ReadShape(p["shape"]);
        part.size = p["size"].Vec3();
        p.Read("offset", part.offset);
        p.Read("rotation", part.rotation);
        p.Read("mirror", part.mirror);
        const JsonNode color = p["color"];
        // The palette is tried before the literal form, and a literal gets tint 0, so the team
        // colour reaches a part only through a palette entry.
        const auto slot = palette.find(color.String());
        if (slot != palette.end())
            part.color = slot->second;
        else if (color.String().rfind('#', 0) == 0)
            part.color = ToBytes(color.Color(), false);
        else
            color.Fail("a palette name or \"#rrggbb\"");
        p.Done();
        parts.push_back(part);
    }
    return parts;
}

// Bone i has the name of HumanBone i, so an index below HumanBone::Count means a humanoid bone.
// Parents and positions are placeholders, as only names and indices are used.
Skeleton HumanBones() {
    Skeleton skeleton;
    for (int i = 0; i < static_cast<int>(HumanBone::Count); ++i) {
        skeleton.bones.push_back(
            {std::string(HumanBoneName(static_cast<HumanBone>(i))), -1, {0, 0, 0}, {1, 0, 0, 0}});
    }
    return skeleton;
}

MountModel ReadMount(const JsonNode& node, const Palette& palette) {
    JsonObject j(node);
    MountModel mount;
    mount.saddle = j["saddle"].Vec3();
    const JsonNode bones = j["bones"];
    Skeleton known = HumanBones();
    const int humanCount = static_cast<int>(known.bones.size());
    for (std::size_t i = 0; i < bones.Size(); ++i) {
        JsonObject b(bones.At(i));
        SkeletonBone bone;
        const JsonNode name = b["name"];
        bone.name = name.Name();
        std::string parent;
        b.Read("parent", parent);
        // Find searches humanoid and mount bones together, so the test below turns down an unknown
        // name (negative) as well as a humanoid parent. Only bones already read are in `known`,
        // which keeps parents before their children.
        bone.parent = parent.empty() ? -1 : known.Find(parent);
        if (!parent.empty() && bone.parent < humanCount)
            b["parent"].Fail("the name of a mount bone listed before this one");
        // Stored parents count from the first mount bone: if there were 20 humanoid bones, index
        // 22 in `known` would become 2.
        bone.parent = bone.parent < 0 ? -1 : bone.parent - humanCount;
        bone.localPosition = b["position"].Vec3();
        // Looked up before the bone is added, or it would find itself.
        if (known.Find(bone.name) >= 0)
            name.Fail("a bone name used once");
        b.Done();
        known.bones.push_back(bone);
        mount.bones.push_back(bone);
    }
    // `known` holds the humanoid bones too, so the limit covers rider and mount together.
    if (known.bones.size() > Skeleton::kMaxBones)
        bones.Fail("at most " + std::to_string(Skeleton::kMaxBones) + " bones in all",
                   std::to_string(known.bones.size()) + " bones");
    mount.parts = ReadParts(j["parts"], palette, known);
    j.Done();
    return mount;
}

CharacterVariant ReadVariant(const JsonNode& root, const std::string& name, const JsonNode& node,
                             Palette palette) {
    JsonObject j(node);
    CharacterVariant variant;
    variant.name = name;
    if (auto scale = j.Find("scale")) {
        variant.scale = scale->Float();
        if (!(variant.scale > 0))
            scale->Fail("a scale above 0");
    }
    // `palette` is this variant's own copy, so overriding a shared colour here doesn't reach the
    // next variant. It must come before the mount and parts, whose colours are resolved as they
    // are read.
    if (auto colors = j.Find("colors"))
        ReadPalette(*colors, palette);
    Skeleton bones = HumanBones();
    if (auto mountName = j.Find("mount")) {
        auto def = root["mounts"].Find(mountName->Name());
        if (!def)
            mountName->Fail("the name of a mount under \"mounts\"");
        variant.mount = ReadMount(*def, palette);
        for (SkeletonBone bone : variant.mount->bones)
            bones.bones.push_back(bone);
    }
    // The shared body is read again for each variant, so that its palette names resolve to this
    // variant's colours.
    variant.parts = ReadParts(root["body"], palette, bones);
    const std::vector<ModelPart> own = ReadParts(j["parts"], palette, bones);
    variant.parts.insert(variant.parts.end(), own.begin(), own.end());
    if (auto pose = j.Find("pose"))
        pose->ForEachMember([&](const std::string& bone, const JsonNode& rotation) {
            // Mount bones are in `bones` as well, at Count and above; the second test keeps them
            // out of the pose.
            if (bones.Find(bone) < 0 || bones.Find(bone) >= static_cast<int>(HumanBone::Count))
                rotation.Fail("a rotation of a humanoid bone", "the unknown bone \"" + bone + "\"");
            variant.pose[bone] = rotation.Vec3();
        });
    j.Done();
    return variant;
}

} // namespace

Status CharacterLibrary::Load(const std::filesystem::path& file) {
    return ReadJson([&] {
        auto document = JsonDocument::Load(file, file.string());
        const JsonNode node(*document);
        node.ExpectOnly({"palette", "mounts", "body", "variants"});
        Palette palette;
        ReadPalette(node["palette"], palette);
        const JsonNode variants = node["variants"];
        std::vector<CharacterVariant> loaded;
        variants.ForEachMember([&](const std::string& name, const JsonNode& value) {
            loaded.push_back(ReadVariant(node, name, value, palette));
        });
        if (loaded.empty())
            variants.Fail("at least one variant");
        // Reached only when every variant was read, so a failure leaves `_variants` as it was.
        // Success frees the old ones, and pointers from Find go stale with them.
        _variants = std::move(loaded);
    });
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
