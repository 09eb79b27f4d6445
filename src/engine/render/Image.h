#pragma once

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
    /// Loads a PNG, JPEG, ... file; false with a message naming the file on failure.
    static bool Load(const std::filesystem::path& file, Image& out, std::string& error);
    /// Writes a PNG file; false with a message naming the file on failure.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;

    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 color);
    /// Turns rows upside down (GL reads images from the bottom).
    void FlipVertically();
};

/// Textures made at start-up from a kind and two colours.
namespace ProceduralTexture {
/// "noise" (soft value noise between the colours), "checker" (8 x 8), "planks" (wood boards),
/// "bricks"; false with a message for another kind.
bool Make(const std::string& kind, int size, glm::vec4 a, glm::vec4 b, Image& out, std::string& error);
} // namespace ProceduralTexture

} // namespace Engine
