#pragma once

#include "engine/core/Result.h"
#include "engine/render/Skeleton.h"

#include <filesystem>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// One solid piece of a model, rigidly carried by a bone.
struct ModelPart {
    enum class Shape { Box, Sphere, Cylinder, Cone, Capsule };

    std::string bone; ///< Name of the bone that carries the part.
    Shape shape = Shape::Box;
    glm::vec3 size{0.1f};   ///< Full extents in metres (a cone's height runs up from its base).
    glm::vec3 offset{0};    ///< Position in the bone's frame, metres.
    glm::vec3 rotation{0};  ///< Euler angles in degrees in the bone's frame.
    glm::u8vec4 color{255}; ///< rgb, and a = how much the material (team) colour tints it.
    bool mirror = false; ///< Also add the same part on the opposite side's bone ("Left..." and "Right...").
};

/// A mount that a rider sits on (the horse): its own bones after the humanoid's, and its parts.
struct MountModel {
    std::vector<SkeletonBone> bones; ///< Parents are mount bones before them or the root (-1).
    std::vector<ModelPart> parts;
    glm::vec3 saddle{0}; ///< Where the rider's hips sit, metres from the model's root.
};

/// A kind of character as content describes it: the shared humanoid body with the variant's own
/// colours, parts, size, rest pose and optional mount.
struct CharacterVariant {
    std::string name;
    float scale = 1;                       ///< Uniform size factor. [Limit: > 0]
    std::vector<ModelPart> parts;          ///< Body and variant parts, colours resolved.
    std::map<std::string, glm::vec3> pose; ///< Rest rotation of humanoid bones, Euler degrees.
    std::optional<MountModel> mount;
};

/// The character variants of content/render/characters.json.
class CharacterLibrary {
public:
    /// Loads every variant; on a fault keeps nothing and names the file, the JSON path and the value.
    Status Load(const std::filesystem::path& file);
    /// The variant called `name`, or nullptr.
    const CharacterVariant* Find(const std::string& name) const;
    const std::vector<CharacterVariant>& Variants() const { return _variants; }

private:
    std::vector<CharacterVariant> _variants;
};

} // namespace Engine
