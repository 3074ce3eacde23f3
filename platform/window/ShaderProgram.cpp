/*
 * Turns GLSL bodies into a linked program and looks up its uniforms by name. build() compiles both
 * stages with the same defines, links them and logs what fails; the program it leaves is what
 * use() and uniform() work on, so it has to succeed before either is called.
 */
#include "platform/window/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

const char* prelude(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

GLuint compile(const std::string& name, GLenum type, const char* source, bool gles,
               const std::string& defines) {
    const GLuint s = glCreateShader(type);
    // GLSL wants #version ahead of everything but comments and blank space, so the prelude goes
    // first, and the defines come before the code that tests them.
    const char* parts[] = {prelude(gles), defines.c_str(), source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so log.data() is a valid empty string when the driver reports
        // length 0.
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error("Shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const std::string& name, const char* vertex, const char* fragment,
                          bool gles, const std::string& defines) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex, gles, defines);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment, gles, defines);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and live until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::error("Shader '" + name + "' does not link: " + log);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::use() const {
    glUseProgram(program_);
}

int ShaderProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    // A name the program lacks gives -1, which is cached too; glUniform calls ignore that
    // location.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace platform
