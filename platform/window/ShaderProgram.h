// A linked GL shader program from GLSL written for both desktop GL 3.3 and
// GLES 3.0 (the version line and precision are prepended here), with cached
// uniform locations.
#pragma once

#include <string>
#include <unordered_map>

namespace platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Logs the compiler's message naming `name` and returns false on failure.
    // `defines` (lines like "#define TEXTURED 1\n") pick a variant: the
    // software rasteriser runs both sides of a branch, so variants are
    // compiled rather than switched by uniforms.
    bool build(const std::string& name, const char* vertex, const char* fragment, bool gles,
               const std::string& defines = {});
    void use() const;
    int uniform(const char* name);
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
