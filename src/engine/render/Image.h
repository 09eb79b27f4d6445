#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {

/// An RGBA image, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; ///< width x height x 4 bytes.

    static Image Filled(int width, int height, glm::u8vec4 color);
    /// Loads a PNG, JPEG, ... file; an error naming the file on failure.
    static Result<Image> Load(const std::filesystem::path& file);
    /// Writes a PNG file, creating its folder; an error naming the file on failure.
    Status WritePng(const std::filesystem::path& file) const;

    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 color);
    /// Turns rows upside down (GL reads images from the bottom).
    void FlipVertically();
};

/// Textures made at start-up from a kind and two colours.
namespace ProceduralTexture {
/// "noise" (soft value noise between the colours), "checker" (8 x 8), "planks" (wood boards),
/// "bricks"; another kind is an error whose found value is the kind.
Result<Image> Make(const std::string& kind, int size, glm::vec4 a, glm::vec4 b);
} // namespace ProceduralTexture

} // namespace Engine
