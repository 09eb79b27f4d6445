/*
 * Reads gravity, layer names and the layer collision matrix from JSON and keeps the matrix
 * symmetric. FromJson names the layers first, because the collision lists refer to them by name,
 * and then sets the pairs through SetCollides. Load passes FromJson to LoadRecord to read a file.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/json/JsonReader.h"

#include <fmt/format.h>

namespace Engine {

int PhysicsSettings::LayerByName(std::string_view name) const {
    for (int i = 0; i < physicsLayerCount; ++i)
        if (!layerNames[i].empty() && layerNames[i] == name)
            return i;
    return -1;
}

void PhysicsSettings::SetCollides(int a, int b, bool collide) {
    // Both rows change together, so Collides(a, b) equals Collides(b, a). The indices are not
    // checked and must be from 0 to physicsLayerCount - 1.
    if (collide) {
        collides[a] |= LayerBit(b);
        collides[b] |= LayerBit(a);
    } else {
        collides[a] &= ~LayerBit(b);
        collides[b] &= ~LayerBit(a);
    }
}

// {
//   "gravity": [0, -9.81, 0],
//   "layers": {"Ground": 0, "Character": 10},
//   "collisions": {"Ground": ["Character"]}    // pairs that collide; every other pair does not
// }
PhysicsSettings PhysicsSettings::FromJson(const JsonNode& root) {
    root.ExpectOnly({"gravity", "layers", "collisions"});
    PhysicsSettings settings;
    settings.gravity = root.Vec3("gravity", settings.gravity);
    root["layers"].ForEachMember([&](const std::string& name, const JsonNode& value) {
        int layer = value.Int(0, physicsLayerCount - 1);
        // A number can be named once: "A" and "B" both given 3 fail at the second one read.
        if (!settings.layerNames[layer].empty())
            value.Fail(fmt::format("a layer number not already named (layer {} is \"{}\")", layer,
                                   settings.layerNames[layer]));
        settings.layerNames[layer] = name;
    });
    auto layerOf = [&](const JsonNode& node, const std::string& name) {
        int layer = settings.LayerByName(name);
        if (layer < 0)
            node.Fail("the name of a layer listed under \"layers\"", "\"" + name + "\"");
        return layer;
    };
    // The constructor lets everything collide; clearing the matrix leaves just the listed pairs.
    // "Ground" (0) listing "Character" (10) sets the bit of 10 in row 0 and the bit of 0 in row
    // 10. A layer collides with itself only when it lists itself.
    settings.collides.fill(0);
    root["collisions"].ForEachMember([&](const std::string& name, const JsonNode& list) {
        int a = layerOf(list, name);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            JsonNode entry = list.At(i);
            settings.SetCollides(a, layerOf(entry, entry.Name()), true);
        }
    });
    return settings;
}

Result<PhysicsSettings> PhysicsSettings::Load(const std::filesystem::path& file,
                                              const std::string& shownName) {
    return LoadRecord(file, shownName, FromJson);
}

} // namespace Engine
