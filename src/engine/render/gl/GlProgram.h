#pragma once

#include "engine/core/Result.h"
#include "engine/render/gl/GlDialect.h"

#include <string>

namespace Engine {

/// A linked shader program and the locations of its uniforms.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; `defines` lines go after the version line of both shaders, and the fragment
    /// shader starts with the functions of `library` (shared by several programs, such as
    /// GlShaders::kDistanceText). An error with GL's log on failure, placed at the program's `name`
    /// ("the interface program's fragment shader").
    Status Build(const std::string& name, const char* vertex, const char* fragment, const char* defines,
                 const char* library = "");
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

} // namespace Engine
