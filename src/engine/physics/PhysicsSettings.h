#pragma once

#include "engine/core/Result.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class JsonNode;

/// Layer names, the layer collision matrix and gravity, read from content/physics.json.
struct PhysicsSettings {
    glm::vec3 gravity{0, -9.81f, 0};                       ///< World gravity in m/s². [Limit: finite]
    std::array<std::string, physicsLayerCount> layerNames; ///< Empty for an unnamed layer.
    /// Row n: the layers that layer n collides with. Kept symmetric. Everything collides by default.
    std::array<LayerMask, physicsLayerCount> collides;

    PhysicsSettings() { collides.fill(allLayers); }

    /// The layer with this name, or -1.
    int LayerByName(std::string_view name) const;
    bool Collides(int a, int b) const { return (collides[a] & LayerBit(b)) != 0; }
    void SetCollides(int a, int b, bool collide);

    /// Reads the settings document; throws JsonException at the first fault.
    static PhysicsSettings FromJson(const JsonNode& root);
    /// Reads a settings file, or names its first fault.
    static Result<PhysicsSettings> Load(const std::filesystem::path& file, const std::string& shownName);
};

} // namespace Engine
