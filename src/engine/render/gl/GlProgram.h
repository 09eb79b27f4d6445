#pragma once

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

    /// Compiles and links; `defines` lines go after the version line. False with the log on failure.
    bool Build(const char* vertex, const char* fragment, const char* defines, std::string& error);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

} // namespace Engine
