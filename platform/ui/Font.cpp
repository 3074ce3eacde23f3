/*
 * Bakes a font file into one distance-field texture and places text as quads that refer to it.
 * Loading fills the glyph table, the line metrics and the atlas; layout then reads them without
 * changing them. Text is decoded to codepoints, split into lines, measured and placed in baked
 * pixels, and scaled to the requested size as the last step. An empty glyph table marks the font
 * as not loaded, and layout then returns an empty block.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

constexpr int kAtlasSize = 1024;

// Decodes UTF-8; bad bytes read as '?'.
std::vector<uint32_t> decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes: 0 to 3, or -1 for a
        // byte that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0)) {  // bad or cut short
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9 the mask is 0x1f, leaving 3, and the loop
        // makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (n & 0x3f);
        }
        out.push_back(ok ? cp : '?');
        // After a broken sequence only the lead byte is skipped, so a valid character right behind
        // it is still read.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace

struct Font::Impl {
    // stb_truetype's font info points into these bytes, so they must stay unchanged for as long as
    // the info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::load(const std::string& path) {
    // Cleared first, so a failed load leaves the font reporting itself as not loaded.
    glyphs_.clear();
    std::ifstream in(path, std::ios::binary);
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (impl_->data.empty() ||
        !stbtt_InitFont(&impl_->info, impl_->data.data(),
                        stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
        Log::error("Font file '" + path +
                   "' is missing or not a TrueType font; texts are not drawn");
        impl_->data.clear();
        return false;
    }
    stbtt_fontinfo& info = impl_->info;
    impl_->scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = float(ascent) * impl_->scale;
    // The descent is normally negative, so subtracting it adds the part below the baseline.
    lineHeight_ = float(ascent - descent + gap) * impl_->scale;

    atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, "font");
    atlas_->repeat = false;
    atlas_->mipmaps = false;
    auto& px = atlas_->pixels();
    // White with zero alpha: only the alpha channel carries the distance.
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = px[i + 1] = px[i + 2] = 255, px[i + 3] = 0;

    // Printable ASCII, the upper half of Latin-1 and a few symbols: bullet, ellipsis, left and
    // right arrow, star. ASCII includes the '?' that stands in for characters without a glyph.
    std::vector<uint32_t> codepoints;
    for (uint32_t cp = 32; cp < 127; ++cp)
        codepoints.push_back(cp);
    for (uint32_t cp = 160; cp < 256; ++cp)
        codepoints.push_back(cp);
    for (uint32_t cp : {0x2022u, 0x2026u, 0x2190u, 0x2192u, 0x2605u})
        codepoints.push_back(cp);

    // Glyphs are packed in rows from left to right. x and y are the next free corner and row is
    // the tallest glyph in the current row; one free pixel between glyphs keeps texture filtering
    // from mixing neighbours.
    int x = 1, y = 1, row = 0;
    for (uint32_t cp : codepoints) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The edge is stored as 128 and each pixel changes it by 16, so the 8 pixels of padding
        // are just enough for the value to fall to 0 outside the letter.
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, impl_->scale, int(cp), int(kPadding), 128,
                                  kDistancePerPixel * 255.0f, &w, &h, &xoff, &yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, int(cp), &advance, &bearing);
        Glyph g;
        g.advance = float(advance) * impl_->scale;
        // Characters without an outline, such as the space, have no bitmap; they keep their
        // advance and a zero size.
        if (sdf) {
            if (x + w + 1 > kAtlasSize) x = 1, y += row + 1, row = 0;
            if (y + h + 1 > kAtlasSize) {
                stbtt_FreeSDF(sdf, nullptr);
                Log::error("Font atlas full; some letters of '" + path + "' are not drawn");
                break;
            }
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    px[(size_t(y + j) * kAtlasSize + size_t(x + i)) * 4 + 3] = sdf[j * w + i];
            stbtt_FreeSDF(sdf, nullptr);
            g.uvMin = glm::vec2(x, y) / float(kAtlasSize);
            g.uvMax = glm::vec2(x + w, y + h) / float(kAtlasSize);
            g.offset = glm::vec2(xoff, yoff);
            g.size = glm::vec2(w, h);
            x += w + 1;
            row = std::max(row, h);
        }
        glyphs_[cp] = g;
    }
    atlas_->touch();
    return true;
}

const Font::Glyph* Font::glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Reads the font's own tables, so it needs a loaded font; layout() checks that before calling.
float Font::kerning(uint32_t a, uint32_t b) const {
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b))) * impl_->scale;
}

TextBlock Font::layout(std::string_view text, float size, float maxWidth, TextAlign align) const {
    TextBlock block;
    block.fontSize = size;
    if (!loaded() || size <= 0) return block;
    // At size 24 the factor is 0.5, so a maxWidth of 100 becomes a limit of 200 baked pixels.
    const float k = size / kBakedSize;
    const float limit = maxWidth > 0 ? maxWidth / k : 0;  // in baked pixels
    const auto cps = decode(text);

    // Break into lines of codepoint ranges.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    // Adds advances and the kerning between pairs inside the range, the same sum the pen makes
    // below, so measured and drawn widths agree.
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t i = b; i < e; ++i) {
            if (const Glyph* g = glyph(cps[i])) w += g->advance;
            if (i + 1 < e) w += kerning(cps[i], cps[i + 1]);
        }
        return w;
    };
    size_t start = 0;
    // The <= lets an empty text yield one empty line and a trailing newline yield an empty last
    // line.
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != '\n')
            ++end;
        // Wrap [start, end) at spaces.
        size_t b = start;
        while (true) {
            size_t e = end;
            if (limit > 0 && widthOf(b, e) > limit) {
                size_t lastSpace = std::string::npos;
                for (size_t i = b; i < end; ++i) {
                    // Remembers the last space before which the text still fits. With a limit of
                    // 200, "aa bb" at 150 and "aa bb cc" at 230, the break falls at the second
                    // space. A space at the very start does not count, as it would give an empty
                    // line.
                    if (cps[i] == ' ' && i > b) {
                        if (widthOf(b, i) > limit) break;
                        lastSpace = i;
                    }
                }
                if (lastSpace != std::string::npos) e = lastSpace;
            }
            lines.push_back({b, e, widthOf(b, e)});
            if (e >= end) break;
            b = e + 1;  // skip the space
        }
        start = end + 1;
    }

    float widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    // With a limit the box keeps the full width even if the lines are shorter, so alignment refers
    // to the width asked for.
    const float boxWidth = limit > 0 ? limit : widest;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float pen = align == TextAlign::Left     ? 0
                    : align == TextAlign::Center ? (boxWidth - l.width) * 0.5f
                                                 : boxWidth - l.width;
        // The first baseline lies one ascent below the block's top, which puts the top of the
        // block at y 0.
        const float baseline = ascent_ + float(li) * lineHeight_;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph* g = glyph(cps[i]);
            if (!g) continue;
            // Glyphs without a picture add no quad but still move the pen.
            if (g->size.x > 0) {
                PlacedGlyph pg;
                pg.min = (glm::vec2(pen, baseline) + g->offset) * k;
                pg.max = pg.min + g->size * k;
                pg.uvMin = g->uvMin;
                pg.uvMax = g->uvMax;
                block.glyphs.push_back(pg);
            }
            pen += g->advance;
            if (i + 1 < l.end) pen += kerning(cps[i], cps[i + 1]);
        }
    }
    // Scaled back to the caller's units: with a limit, the width equals maxWidth again.
    block.size = glm::vec2(boxWidth, float(lines.size()) * lineHeight_) * k;
    return block;
}

std::string Font::bundledPath() {
    return AssetPath::of("fonts/DejaVuSans-Bold.ttf").string();
}

}  // namespace platform
