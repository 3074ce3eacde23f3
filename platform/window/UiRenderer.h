// Draws the laid-out user interface over the scene: images (sprites from the
// atlas, sliced corners, fills), texts (distance-field glyphs with shadow and
// outline) and the focus highlight, in one pass of batched quads.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/ShaderProgram.h"

namespace platform {

class Engine;
class GpuCache;
class Image;
class SpriteAtlas;
class Text;

class UiRenderer {
public:
    UiRenderer(bool gles, GpuCache& cache);
    ~UiRenderer();
    bool ok() const { return ok_; }
    // The laid-out elements into the bound framebuffer of `size` pixels.
    void draw(const std::vector<UiNode>& nodes, glm::ivec2 size, const SpriteAtlas& atlas,
              const Font& font);
    int quadCount() const { return quads_; }

private:
    struct Vertex {
        glm::vec2 pos, uv;
        uint8_t color[4];
        glm::vec2 local;
        glm::vec4 params;
    };
    // A quad given by its rectangle in the element's coordinates.
    void quad(const UiNode& n, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
              const glm::vec4& color, const glm::vec4& params, int kind);
    void image(const UiNode& n, const Image& img, const SpriteAtlas& atlas);
    void frame(const UiNode& n, const SpriteAtlas& atlas);
    void text(const UiNode& n, const Text& t, const Font& font);
    const TextBlock& layout(const Font& font, const Text& t, float size, float width);

    GpuCache* cache_;
    bool ok_ = false;
    ShaderProgram programs_[3];  // by kind
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexQuads_ = 0;
    // Consecutive quads of one kind (0 sprite, 1 text, 2 filled sprite) draw
    // together; the order of the runs is the drawing order.
    struct Run {
        int kind;
        int first, count;
    };
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    int quads_ = 0;
    std::unordered_map<std::string, TextBlock> layouts_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
