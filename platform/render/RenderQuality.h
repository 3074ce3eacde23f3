// What each graphics quality level (0 to 5) switches: sun shadows (none,
// flat shadows cast on the ground, or a shadow map with its size and
// softness), edge smoothing and small details (MeshView and SpriteView
// quality ranges; blob shadows stand in below level 2).
#pragma once

namespace platform {

enum class ShadowMode {
    None,
    // Casters flattened onto the ground along the sunlight and darkening it:
    // no texture lookups, so cheap on any machine; the ground only.
    Ground,
    // A shadow map: shadows on everything.
    Map,
};

struct RenderQuality {
    ShadowMode shadowMode = ShadowMode::None;
    int shadowMapSize = 0;
    // Shadow-map samples per pixel: 1 hard-ish (filtered), 4 soft.
    int shadowTaps = 0;
    // Multisampling of the scene (1 = off).
    int samples = 1;

    bool shadowMap() const { return shadowMode == ShadowMode::Map; }

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;
    // The settings of a level; out-of-range levels are clamped. On a
    // software rasteriser (`software`) shadows fall on the ground only and
    // there is no multisampling: a shadow-map lookup alone costs there a
    // third of a frame at 1280x720.
    static RenderQuality level(int level, bool software = false);
};

}  // namespace platform
