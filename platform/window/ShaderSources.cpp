/*
 * Holds the GLSL bodies that ShaderProgram::build() compiles in pairs, after its version line and
 * the caller's defines. Each vertex stage's outputs have to match its fragment stage's inputs; in
 * the lit pair both sides derive BAKED from SHADOW_TAPS and TEXTURED, so the two stages need the
 * same defines. GLSL does not read an undefined name in #if as 0, so the lit pair needs
 * SHADOW_TAPS, TEXTURED and UNLIT set every time, and the interface pair needs KIND. The lit,
 * depth and ground shadow programs all take the model matrix as four attributes at locations 3 to
 * 6.
 */
#include "platform/window/ShaderSources.h"

namespace platform {

// Lighting is worked out per vertex (the props and cars are low-poly shapes)
// so the per-pixel work is a few multiplies: on a software rasteriser every
// instruction in the fragment shader is paid for each pixel.
const char* const ShaderSources::litVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aUvRect;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat4 uLiveViewProj;
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform vec3 uCamPos;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uColor;
// Without shadow lookups or a texture the colour is complete per vertex: one
// value to interpolate per pixel instead of three.
#define BAKED (SHADOW_TAPS == 0 && TEXTURED == 0)
#if BAKED
out vec4 vColour;
#else
out vec4 vAmbient;   // rgb: light not from the sun, a: alpha
out vec3 vSun;       // sunlight (shadowed)
out vec3 vSpecular;  // added, shadowed
out vec2 vUv;
out vec3 vShadowPos;
out vec3 vLivePos;
#endif
void main() {
    vec4 ambient;
    vec3 sun, specular;
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    mat3 m = mat3(model);
    // Inverse-transpose for rotation times scale, without an inverse.
    vec3 n = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
    vec3 toEye = uCamPos - world.xyz;
    float dist = length(toEye);
    // Back faces drawn (double-sided materials) are lit from their side.
    if (dot(n, toEye) < 0.0) n = -n;
#if UNLIT
    ambient = vec4(aTint.rgb, aTint.a);
    sun = vec3(0.0);
    specular = vec3(0.0);
#else
    {
        float ndl = max(dot(n, uSunDir), 0.0);
        ambient = vec4(mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * aTint.rgb, aTint.a);
        sun = uSunColor * (ndl * aTint.rgb);
        vec3 h = normalize(uSunDir + toEye / max(dist, 0.001));
        float x = max(dot(n, h), 0.0);
        // Schlick's cheap stand-in for pow(x, shininess).
        specular = uSunColor * (uSpecular * x / (uShininess - uShininess * x + x)) * step(1e-4, ndl);
    }
#endif
#if BAKED
    vColour = vec4(uColor.rgb * (ambient.rgb + sun) + specular, uColor.a * ambient.a);
#else
    vAmbient = ambient;
    vSun = sun;
    vSpecular = specular;
    vUv = aUvRect.xy + (aUv * uTexScale + uTexOffset) * aUvRect.zw;
    // Looked up a little off the surface, so faces the sun grazes do not
    // shadow themselves in stripes.
    vec4 lifted = vec4(world.xyz + n * 0.1, 1.0);
    vec4 s = uLightViewProj * lifted;  // orthographic: w is 1
    vShadowPos = vec3(s.xy * 0.5 + 0.5, s.z * 0.5 + 0.5 - 0.0005);
    vec4 l = uLiveViewProj * lifted;
    vLivePos = vec3(l.xy * 0.5 + 0.5, l.z * 0.5 + 0.5 - 0.0005);
#endif
    gl_Position = uViewProj * world;
}
)";

// No discard, so the depth test can run before shading.
const char* const ShaderSources::litFragment = R"(
#define BAKED (SHADOW_TAPS == 0 && TEXTURED == 0)
#if BAKED
in vec4 vColour;
#else
in vec4 vAmbient;
in vec3 vSun;
in vec3 vSpecular;
in vec2 vUv;
in vec3 vShadowPos;
in vec3 vLivePos;
#endif
uniform sampler2D uTex;
// The still casters' map and the moving casters' (a small box around them).
uniform sampler2DShadow uShadowMap;
uniform sampler2DShadow uLiveMap;
uniform vec4 uColor;
uniform float uShadowTexel;
uniform vec3 uFogColor;
// Fog by depth along the view, from the depth value: distance =
// x / (y - depth), fog = clamp(distance * z - w).
uniform vec4 uFog;
out vec4 fragColor;
void main() {
#if BAKED
    vec3 c = vColour.rgb;
    float alpha = vColour.a;
#else
    vec4 base = uColor;
#if TEXTURED
    base *= texture(uTex, vUv);
#endif
    float lit = 1.0;
#if SHADOW_TAPS == 1
    lit = texture(uShadowMap, vShadowPos) * texture(uLiveMap, vLivePos);
#elif SHADOW_TAPS > 1
    float o = uShadowTexel * 0.8;
    lit = 0.25 * (texture(uShadowMap, vShadowPos + vec3(-o, -o, 0.0)) +
                  texture(uShadowMap, vShadowPos + vec3(o, -o, 0.0)) +
                  texture(uShadowMap, vShadowPos + vec3(-o, o, 0.0)) +
                  texture(uShadowMap, vShadowPos + vec3(o, o, 0.0)));
    lit *= texture(uLiveMap, vLivePos);
#endif
    vec3 c = base.rgb * (vAmbient.rgb + vSun * lit) + vSpecular * lit;
    float alpha = base.a * vAmbient.a;
#endif
    float fog = clamp(uFog.x / (uFog.y - gl_FragCoord.z) * uFog.z - uFog.w, 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, fog * fog), alpha);
}
)";

// The four attributes are the columns of the model matrix, so aModel3 carries the translation:
// with identity axes and aModel3 = (5, 0, 0, 1), the point (1, 2, 3) lands at (6, 2, 3). A map has
// to be drawn with the same matrix litVertex later looks it up with. That lookup moves clip depth
// from -1..1 to 0..1 and takes off a small bias, so a clip z of 0.2 is compared as 0.6 - 0.0005 =
// 0.5995.
const char* const ShaderSources::depthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
}
)";

// The body is empty because the rasteriser writes the depth by itself, while build() still expects
// a source for both stages. Writing gl_FragDepth or using discard here would generally stop the
// depth test from running ahead of the shader. No colour output is declared, so nothing useful
// reaches a colour attachment.
const char* const ShaderSources::depthFragment = R"(
void main() {}
)";

// Drawn after the opaque surfaces at the far plane, so only pixels where the
// sky shows pay for it. The ray is linear across the screen: computed at the
// corners, interpolated.
const char* const ShaderSources::groundShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec3 uLightDir;  // the way the sunlight travels (downwards)
uniform float uGround;
void main() {
    vec3 w = (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0)).xyz;
    float above = max(w.y - uGround, 0.0);
    vec3 p = w + uLightDir * (above / -uLightDir.y);
    gl_Position = uViewProj * vec4(p.x, uGround + 0.01, p.z, 1.0);
}
)";

const char* const ShaderSources::groundShadowFragment = R"(
uniform float uStrength;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, uStrength); }
)";

// Strips across the screen, drawn after the opaque surfaces at the far
// plane so only pixels where the sky shows are shaded; the gradient is worked
// out per vertex.
const char* const ShaderSources::skyVertex = R"(
layout(location = 0) in vec2 aPos;  // x: -1..1, y: 0 bottom edge .. 1 top
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uBottom;
out vec3 vColor;
void main() {
    vec2 p = vec2(aPos.x, mix(uBottom, 1.0, aPos.y));
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float up = dir.y;
    vColor = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(up))
                       : mix(uSkyHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex stage puts z and w at 1, which is depth 1.0; against a buffer cleared to 1 the test
// has to accept equal depth or no sky appears. Colours are exact at the strip edges and linear
// between them. A direction with up = 0.25 is mixed sqrt(0.25) = 0.5 of the way to uSkyTop, and
// below the horizon uGround is reached in full at up = -1/6.
const char* const ShaderSources::skyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Positions arrive in pixels with y growing downwards and are flipped for clip space: on an 800 by
// 600 screen (200, 150) becomes (-0.5, 0.5). The locations here have to agree with the attribute
// setup in the UiRenderer constructor. aLocal runs 0..1 across the whole element, which is what
// the fills in uiFragment cut against: a vertical fill of 0.25 keeps local y from 0.75 up, and a
// radial one keeps the quarter from the top (0.5, 0) round to the right edge (1, 0.5).
const char* const ShaderSources::uiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// KIND: 0 sprite, 1 text, 2 sprite with a fill. Params: y fill amount,
// z fill method (1 from the left, 2 from the bottom, 3 clockwise from the
// top), w text edge. Each kind is its own compiled program.
const char* const ShaderSources::uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vParams;
uniform sampler2D uSprites;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
#if KIND == 0
    fragColor = texture(uSprites, vUv) * vColor;
#elif KIND == 1
    float d = texture(uFont, vUv).a;
    float w = max(fwidth(d) * 0.7, 0.004);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(vParams.w - w, vParams.w + w, d));
#else
    {
        float f = vParams.y;
        if (vParams.z < 1.5) { if (vLocal.x > f) discard; }
        else if (vParams.z < 2.5) { if (1.0 - vLocal.y > f) discard; }
        else {
            float a = atan(vLocal.x - 0.5, -(vLocal.y - 0.5));
            if (a < 0.0) a += 6.2831853;
            if (a > f * 6.2831853) discard;
        }
    }
    fragColor = texture(uSprites, vUv) * vColor;
#endif
}
)";

}  // namespace platform
