/*
 * Compiles a vertex and a fragment shader and links them into one program, handing GL's log back
 * as an error when a stage fails. The program object lives until the GlProgram is destroyed, which
 * needs the GL context still current.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace Engine {

namespace {

Result<GLuint> Compile(const std::string& program, GLenum type, const char* source, const char* defines,
                       const char* library) {
    const GLuint shader = glCreateShader(type);
    // GL joins the parts in this order. The header comes first because the version directive must
    // precede other code, and the defines must precede the source that tests them.
    const char* parts[] = {GlDialect::kShaderHeader, defines, library, source};
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so that an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return Error{"",
                     "the " + program + " program's " + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                         " shader",
                     "a shader that compiles", log.data()};
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

Status GlProgram::Build(const std::string& name, const char* vertex, const char* fragment,
                        const char* defines, const char* library) {
    const Result<GLuint> vs = Compile(name, GL_VERTEX_SHADER, vertex, defines, "");
    if (!vs)
        return vs.Err();
    const Result<GLuint> fs = Compile(name, GL_FRAGMENT_SHADER, fragment, defines, library);
    if (!fs) {
        // The vertex shader has already compiled and would leak on this early return.
        glDeleteShader(*vs);
        return fs.Err();
    }
    _program = glCreateProgram();
    glAttachShader(_program, *vs);
    glAttachShader(_program, *fs);
    glLinkProgram(_program);
    // Deleting an attached shader only marks it; GL frees it once the program no longer holds it.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        return Error{"", "the " + name + " program", "a program that links", log};
    }
    return {};
}

} // namespace Engine
