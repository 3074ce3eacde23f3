// Named sprites drawn in code (rounded panels, circles, the steering wheel,
// pedals, arrows, icons) packed into one texture, so every named sprite shows
// without image files; the pictures in the data folder's pictures/ (PNG, by
// file name) join them. Sprites with a border are sliced: corners keep their
// size while the middle stretches.
#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

struct SpriteInfo {
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    glm::ivec2 pixels{1};
    // Slice border in sprite pixels (0 = stretched whole).
    float border = 0;
    // A sliced sprite with a clear middle (frames): the middle is not drawn.
    bool hollow = false;
};

class SpriteAtlas {
public:
    // Colour of one pixel from its centre (x, y) in sprite pixels.
    using Painter = std::function<glm::vec4(float x, float y)>;

    // The built-in set of sprites.
    static std::unique_ptr<SpriteAtlas> standard();

    // Draws and packs a sprite; a name given twice keeps the first.
    void add(const std::string& name, int width, int height, float border, const Painter& paint);
    // A picture file (PNG) as a sprite, shrunk to at most `maxWidth` pixels
    // wide; false (and a logged error naming the file) when it cannot be read.
    bool addPicture(const std::string& name, const std::string& path, int maxWidth);
    // Every PNG picture in `folder` as a sprite named by its file stem (the
    // game's pre-rendered pictures), shrunk as addPicture does. A file that
    // cannot be read is logged with its name and left out.
    void addPictures(const std::filesystem::path& folder,
                     int maxWidth = std::numeric_limits<int>::max());
    // Another name for an existing sprite (the names scenes use).
    void alias(const std::string& name, const std::string& target);
    // Null for an unknown name (drawn as a plain rectangle, warned once).
    const SpriteInfo* find(std::string_view name) const;
    // The plain white corner every untextured quad samples.
    const SpriteInfo& white() const { return sprites_.at("white"); }
    std::vector<std::string> names() const;

    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    SpriteAtlas();
    glm::ivec2 place(int w, int h);
    void grow(int minHeight);

    std::shared_ptr<Texture> texture_;
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
    glm::ivec2 cursor_{0};
    int rowHeight_ = 0;
};

}  // namespace platform
