/*
 * Holds RGBA pixels in one packed byte array and moves them between memory, image files and
 * generated patterns. Load and Filled set the dimensions and the array together, and At, Set and
 * FlipVertically compute their offsets from those dimensions. ProceduralTexture::Make starts from
 * a filled image, works out a blend weight t for each pixel and writes that mix of the two
 * colours, with hashed lattice noise for the grain.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

namespace Engine {

Image Image::Filled(int width, int height, glm::u8vec4 color) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Set(x, y, color);
        }
    }
    return image;
}

Result<Image> Image::Load(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds, so the 4 bytes a
    // pixel below fit a grey or RGB file too.
    stbi_uc* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr)
        return Error{file.string(), "", "an image file (PNG, JPEG, ...)", stbi_failure_reason()};
    image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

Status Image::WritePng(const std::filesystem::path& file) const {
    std::error_code ignored;
    if (file.has_parent_path()) {
        // The result is dropped because a missing folder makes the write below fail, and that
        // failure is reported.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // Cleared so that an errno left by an earlier call is not given as the reason for this
    // failure.
    errno = 0;
    if (stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4) == 0)
        return Error{file.string(), "", "a PNG file that can be written", errno ? std::strerror(errno) : ""};
    return {};
}

glm::u8vec4 Image::At(int x, int y) const {
    // The coordinates are not checked, so callers must stay inside the image. Width 10 and (3, 2)
    // give (20 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 color) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
}

void Image::FlipVertically() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // An odd height leaves the middle row in place: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + row * y;
        std::uint8_t* bottom = pixels.data() + row * (height - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
}

namespace ProceduralTexture {

namespace {

float Hash(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise that tiles every `period` cells.
float Noise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    // The remainder makes the last cell share corners with the first: with period 8, corner 8
    // hashes as corner 0, so opposite edges meet.
    auto corner = [&](int dx, int dy) { return Hash((x0 + dx) % period, (y0 + dy) % period); };
    // This curve is flat at both ends of a cell, which hides the creases that a linear blend would
    // show.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(corner(0, 0), corner(1, 0), sx), glm::mix(corner(0, 1), corner(1, 1), sx), sy);
}

glm::u8vec4 Bytes(glm::vec4 c) {
    // The conversion cuts off decimals, so 0.5 is added to round to nearest; 1.0 becomes 255.5 and
    // then 255.
    return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

Result<Image> Make(const std::string& kind, int size, glm::vec4 a, glm::vec4 b) {
    if (kind != "noise" && kind != "checker" && kind != "planks" && kind != "bricks")
        return Error{"", "", "a texture kind: noise, checker, planks or bricks", "\"" + kind + "\""};
    Image out = Image::Filled(size, size, Bytes(a));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size;
            const float v = static_cast<float>(y) / size;
            float t;
            if (kind == "noise") {
                t = 0.6f * Noise(u * 8, v * 8, 8) + 0.4f * Noise(u * 32, v * 32, 32);
            } else if (kind == "checker") {
                t = ((x * 8 / size) + (y * 8 / size)) % 2 == 0 ? 0.0f : 1.0f;
            } else if (kind == "planks") {
                const int board = y * 4 / size;
                // With 4 cells across and 40 down, the grain stretches along the board; the board
                // offset gives each board a different stretch of noise.
                const float grain = Noise(u * 4 + board * 7.0f, v * 40, 40);
                // At size 128 a board is 32 rows high with a one-row seam, and board 1 shifts by
                // 42, which puts its end joint at x = 86 and 87.
                const bool seam = (y * 4) % size < 2 || ((x + board * size / 3) % size) < 2;
                t = seam ? 1.0f : 0.25f * grain;
            } else {
                const int row = y * 8 / size;
                // A brick is size / 4 wide, so odd rows move by half a brick.
                const int shift = row % 2 == 0 ? 0 : size / 8;
                const bool mortar = (y * 8) % size < 3 || ((x + shift) * 4) % size < 3;
                t = mortar ? 1.0f : 0.3f * Noise(u * 16, v * 16, 16);
            }
            out.Set(x, y, Bytes(glm::mix(a, b, t)));
        }
    }
    return out;
}

} // namespace ProceduralTexture
} // namespace Engine
