// What each graphics quality level (0 to 5) switches: sun shadows, their
// map size and softness, edge smoothing and small details (MeshView and
// SpriteView quality ranges; blob shadows stand in below level 2).
#pragma once

namespace platform {

struct RenderQuality {
    bool shadows = false;
    int shadowMapSize = 0;
    // Shadow-map samples per pixel: 1 hard-ish (filtered), 4 soft.
    int shadowTaps = 0;
    // Multisampling of the scene (1 = off).
    int samples = 1;

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;
    // The settings of a level; out-of-range levels are clamped. On a
    // software rasteriser (`software`) the dear extras of the top levels
    // (big maps, soft filtering, multisampling) are left out: they cost more
    // there than the whole rest of the frame.
    static RenderQuality level(int level, bool software = false);
};

}  // namespace platform
