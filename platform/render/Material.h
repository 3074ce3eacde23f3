// Surface look shared between meshes: colour, texture with scale and offset,
// transparency and shading. Objects hold it by shared pointer, so recolouring
// a shared material changes every object that uses it.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace platform {

class Material {
public:
    Material() = default;
    explicit Material(std::string n, glm::vec4 c = glm::vec4(1.0f))
        : name(std::move(n)), color(c) {}

    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    // Blended over what is behind it (alpha from the colour and texture);
    // drawn after opaque surfaces, farthest first, casting no shadow.
    bool transparent = false;
    // Shown at full colour regardless of light (lamps, signs, lights).
    bool unlit = false;
    // Strength of the sun's highlight (0 matte .. 1 glossy paint) and its size.
    float specular = 0.15f;
    float shininess = 24.0f;
    bool doubleSided = false;

    // Named properties as scenes and game code address them: "_Color" is the
    // colour, "_MainTex" the texture (and its scale). An unknown name is a
    // logged warning naming the material, and changes nothing.
    bool setColor(std::string_view property, const glm::vec4& value);
    glm::vec4 getColor(std::string_view property) const;
    bool setTexture(std::string_view property, std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    bool setTextureScale(std::string_view property, const glm::vec2& value);
    glm::vec2 getTextureScale(std::string_view property) const;

    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

private:
    bool known(std::string_view property, std::string_view expected) const;
};

}  // namespace platform
