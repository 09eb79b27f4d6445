#pragma once

#include <cstdint>

namespace Engine {

/// A mesh uploaded to the renderer. 0 is no mesh.
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

/// A material of the material library. 0 is no material (drawn with the default white).
struct MaterialHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(MaterialHandle, MaterialHandle) = default;
};

/// An image of the material library, uploaded by the renderer when first drawn. 0 is none.
struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

} // namespace Engine
