// GLSL sources of the renderer's programs, valid as GLSL 3.30 core and GLSL
// ES 3.00 once ShaderProgram prepends the version line.
#pragma once

namespace platform {

struct ShaderSources {
    // Lit surfaces: meshes and ground sprites, instanced, with sun, shadow,
    // ambient and fog.
    static const char* const litVertex;
    static const char* const litFragment;
    // Depth only, from the sun, for the shadow map.
    static const char* const depthVertex;
    static const char* const depthFragment;
    // Casters flattened onto the ground along the sunlight (ground shadows).
    static const char* const groundShadowVertex;
    static const char* const groundShadowFragment;
    // Sky gradient behind everything.
    static const char* const skyVertex;
    static const char* const skyFragment;
    // User interface: sprites, fills and distance-field text.
    static const char* const uiVertex;
    static const char* const uiFragment;
};

}  // namespace platform
