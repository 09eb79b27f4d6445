#pragma once

#include "engine/render/Camera.h"
#include "engine/render/EffectBatch.h"
#include "engine/render/RenderHandles.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

/// The scene's one directional light, its ambient and its sky.
struct Lighting {
    glm::vec3 direction{0.45f, -0.8f, 0.35f};     ///< Direction the light travels (need not be unit).
    glm::vec3 color{0.75f, 0.72f, 0.66f};         ///< Direct light colour x intensity.
    glm::vec3 skyAmbient{0.62f, 0.68f, 0.78f};    ///< Ambient from above.
    glm::vec3 groundAmbient{0.45f, 0.42f, 0.36f}; ///< Ambient from below.
    glm::vec3 skyTop{0.33f, 0.63f, 0.96f};        ///< Sky colour at the top of the screen.
    glm::vec3 skyHorizon{0.78f, 0.91f, 1.0f};     ///< Sky colour at the horizon; distant things fade to it.
    float fogStart = 45;                          ///< Metres from the camera where fog begins. [Limit: >= 0]
    float fogEnd = 140;                           ///< Metres where only fog is left. [Limit: > fogStart]
};

/// One mesh to draw. A skinned mesh names its bone matrices in RenderFrame::bones.
struct MeshDraw {
    MeshHandle mesh;
    MaterialHandle material;
    glm::mat4 model{1};
    std::uint32_t firstBone = 0; ///< First matrix in RenderFrame::bones (skinned only).
    std::uint32_t boneCount = 0; ///< 0 for a rigid mesh. [Limit: <= Skeleton::kMaxBones]
};

/// Everything one frame draws, gathered from the scene and handed to the renderer. Reused from
/// frame to frame: Clear keeps the memory.
struct RenderFrame {
    Camera camera; ///< The level's camera.
    Lighting lighting;
    std::vector<MeshDraw> meshes;
    std::vector<glm::mat4> bones; ///< Skinning matrices: bone now x inverse rest, model space.
    EffectBatch shadows;          ///< Soft blobs on the ground, drawn before the effects.
    EffectBatch effects;          ///< Lines, trails, particles and bars (effects atlas).
    EffectBatch worldText;        ///< Text in the world (font atlas).
    Camera uiCamera;              ///< The interface camera: orthographic, pixels, origin bottom-left.
    EffectBatch uiSprites;        ///< Interface quads (effects atlas), in uiCamera space.
    EffectBatch uiText;           ///< Interface text (font atlas), in uiCamera space.

    void Clear();
};

inline void RenderFrame::Clear() {
    meshes.clear();
    bones.clear();
    shadows.Clear();
    effects.Clear();
    worldText.Clear();
    uiSprites.Clear();
    uiText.Clear();
}

} // namespace Engine
