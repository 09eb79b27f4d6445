#pragma once

// The one place that chooses between desktop OpenGL 3.3 core and OpenGL ES 3 (phones): the GL
// header and the first line of every shader. Shaders are written in the subset both accept.

#if SLINGSHOT_GLES
#include <GLES3/gl3.h>
namespace Engine::GlDialect {
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr bool kEs = true;
} // namespace Engine::GlDialect
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
namespace Engine::GlDialect {
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr bool kEs = false;
} // namespace Engine::GlDialect
#endif
