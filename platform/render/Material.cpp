/*
 * Every accessor hands known() the caller's property name and the one name it accepts, and touches
 * the field only on a match. Setters report the outcome as a bool. Getters return a neutral value
 * instead, so their callers can't tell a wrong name from a real value.
 */
#include "platform/render/Material.h"

#include "platform/log/Log.h"

namespace platform {
namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
}  // namespace

bool Material::known(std::string_view property, std::string_view expected) const {
    if (property == expected) return true;
    Log::warning("Material '" + name + "' has no property '" + std::string(property) +
                 "' (expected '" + std::string(expected) + "')");
    return false;
}

bool Material::setColor(std::string_view property, const glm::vec4& value) {
    if (!known(property, kColor)) return false;
    color = value;
    return true;
}

glm::vec4 Material::getColor(std::string_view property) const {
    return known(property, kColor) ? color : glm::vec4(0.0f);
}

bool Material::setTexture(std::string_view property, std::shared_ptr<Texture> value) {
    if (!known(property, kMainTex)) return false;
    texture = std::move(value);
    return true;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    // Null also comes back for the right name when no texture is set.
    return known(property, kMainTex) ? texture : nullptr;
}

bool Material::setTextureScale(std::string_view property, const glm::vec2& value) {
    // The scale has no name of its own; it goes by its texture's.
    if (!known(property, kMainTex)) return false;
    textureScale = value;
    return true;
}

glm::vec2 Material::getTextureScale(std::string_view property) const {
    return known(property, kMainTex) ? textureScale : glm::vec2(1.0f);
}

}  // namespace platform
