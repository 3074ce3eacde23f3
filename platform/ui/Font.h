// A TrueType font baked once into a distance-field atlas (stb_truetype), so
// text stays sharp at any size and can have an outline; and text layout:
// line breaking, alignment and measuring, without graphics.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace platform {

struct PlacedGlyph {
    // Quad in text-block units (canvas pixels at the laid-out size), from the
    // block's top-left corner, y downwards.
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};
    float fontSize = 0;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads and bakes the font file. A missing or bad file is a logged error;
    // the font then lays out nothing and the game runs on without text.
    bool load(const std::string& path);
    // The bundled font among the game's assets.
    static std::string bundledPath();
    bool loaded() const { return !glyphs_.empty(); }

    // The atlas holds distances in alpha: 0.5 is the letter's edge, and each
    // pixel of the baked size changes it by distancePerPixel().
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    float bakedSize() const { return kBakedSize; }
    float distancePerPixel() const { return kDistancePerPixel; }

    // Lays out UTF-8 text at `size` pixels. With maxWidth > 0 lines break at
    // spaces to stay within it; alignment places each line within maxWidth
    // (or the widest line).
    TextBlock layout(std::string_view text, float size, float maxWidth, TextAlign align) const;
    float lineHeight(float size) const { return size * lineHeight_ / kBakedSize; }

    static constexpr float kBakedSize = 48.0f;
    static constexpr float kPadding = 8.0f;
    static constexpr float kDistancePerPixel = 16.0f / 255.0f;

private:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f}, size{0.0f};  // baked pixels, from the pen on the baseline
        float advance = 0;
    };
    const Glyph* glyph(uint32_t codepoint) const;
    float kerning(uint32_t a, uint32_t b) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<uint32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
    float ascent_ = 0, lineHeight_ = 0;
};

}  // namespace platform
