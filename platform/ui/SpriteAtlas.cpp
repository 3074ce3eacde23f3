/*
 * Paints sprites in code into one shared texture and finds them by name. Signed distances describe
 * the shapes, cover() turns a distance into alpha and layers() stacks coloured shapes; a painter
 * joins these into a function from a pixel position to a colour. standard() adds the built-in
 * sprites, then pictures composed from their painters, then aliases and image files. add() gets
 * its room from place(), which may swap in a taller texture through grow(). The first entry under
 * a name wins, so the order of calls in standard() decides what a name shows.
 */
#include "platform/ui/SpriteAtlas.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <map>

#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "platform/render/ProceduralTexture.h"

namespace platform {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// The width stays fixed and the atlas grows only in height, which lets grow() copy the old pixels
// as one block with the rows still in place.
constexpr int kAtlasWidth = 1024;
constexpr int kMaxHeight = 4096;
// Gap between neighbouring sprites, so that a filtered lookup at one sprite's edge does not blend
// in the next.
constexpr int kPad = 2;

// ---- Signed distances in pixels (negative inside) ----

float circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

// The rounding is included in half: q shrinks the box by r and the last subtraction grows it back,
// so a half of 32 with r 24 still ends 32 pixels from c. r must not exceed the smaller half.
float box(vec2 p, vec2 c, vec2 half, float r = 0) {
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Projects p on the line and clamps to 0..1, which gives round ends. r is half the thickness, and
// a and b must differ because their squared distance divides.
float segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Finds the smallest squared distance to an edge and works out the sign on the way. Concave
// outlines and either winding work; neighbouring points, the last and first included, must differ,
// since an edge's squared length divides.
float polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // An edge flips the sign when its height range holds p.y and it passes p on one given
        // side. An odd number of flips leaves s at -1, which means inside. Pairing >= with <
        // counts a corner shared by two edges once.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// width is half the band: radius 56 with width 6 covers 50 to 62.
float ring(vec2 p, vec2 c, float r, float width) {
    return std::abs(circle(p, c, r)) - width;
}

float unite(float a, float b) {
    return std::min(a, b);
}
// Takes b out of a. Away from the edge the result may not be a true distance, but cover() depends
// on it only within half a pixel of the edge.
float cut(float a, float b) {
    return std::max(a, -b);
}

// Gives a soft edge one pixel wide: a distance of -0.5 or less yields 1, 0 yields 0.5, and 0.5 or
// more yields 0.
float cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

vec4 white(float d) {
    return vec4(1, 1, 1, cover(d));
}

// Layers painted back to front: each a distance and a colour.
vec4 layers(std::initializer_list<std::pair<float, vec4>> ls) {
    // Starts clear but white. A layer that adds nothing to a clear pixel leaves that colour alone,
    // and skipping it also avoids dividing by zero.
    vec4 out(1, 1, 1, 0);
    for (const auto& [d, c] : ls) {
        const float a = cover(d) * c.a;
        const float outA = a + out.a * (1 - a);
        if (outA <= 0) continue;
        // Dividing by the total alpha keeps the result straight, not premultiplied: a black edge
        // with a = 0.5 over nothing stays pure black at alpha 0.5.
        const glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(out) * out.a * (1 - a)) / outA;
        out = vec4(rgb, outA);
    }
    return out;
}

vec4 grey(float v, float a = 1) {
    return vec4(v, v, v, a);
}

// Bearing clockwise from straight up, in degrees 0..360.
float bearing360(vec2 p, vec2 c) {
    // y grows downwards, so it is negated. A point to the right of c gives 90; one to the left
    // gives -90, which becomes 270.
    float a = glm::degrees(std::atan2(p.x - c.x, -(p.y - c.y)));
    return a < 0 ? a + 360 : a;
}

float arc(vec2 p, vec2 c, float r, float width, float from, float to) {
    const float b = bearing360(p, c);
    if (b >= from && b <= to) return ring(p, c, r, width);
    const auto end = [&](float deg) {
        const float a = glm::radians(deg);
        return c + r * vec2(std::sin(a), -std::cos(a));
    };
    return std::min(glm::length(p - end(from)), glm::length(p - end(to))) - width;
}

float speaker(vec2 p) {
    // The box ends at x 46 and the cone begins at 40; the overlap keeps a half-clear seam from
    // showing between them.
    return unite(box(p, {34, 64}, {12, 15}, 3),
                 polygon(p, {{40, 49}, {68, 26}, {68, 102}, {40, 79}}));
}

// Two beamed notes.
float notes(vec2 p) {
    const float heads = unite(circle(p, {42, 94}, 14), circle(p, {90, 84}, 14));
    const float stems =
        unite(segment(p, {54, 94}, {54, 30}, 5), segment(p, {102, 84}, {102, 20}, 5));
    return unite(unite(heads, stems), segment(p, {54, 32}, {102, 22}, 8));
}

// Lit button face: light at the top, darker lip at the bottom.
vec4 buttonFace(float d, float y, float height) {
    // The grey falls from 1 at the top to about 0.81, where the lip takes over for the last 9
    // rows.
    const float t = y / height;
    float v = 1.0f - 0.2f * t;
    if (y > height - 9) v = 0.66f;
    // The highlight is a band 3 pixels high around y = 5, and the max with d keeps it inside the
    // button's outline.
    return layers({{d, grey(v)}, {std::max(d, std::abs(y - 5) - 1.5f), grey(1, 0.6f)}});
}

// A round lamp of `lit` colour in a dark rim, on a 128 x 128 sprite.
SpriteAtlas::Painter lamp(vec4 lit) {
    return [lit](float x, float y) {
        const vec2 p(x, y), c(64, 64);
        return layers({{circle(p, c, 62), vec4(0.08f, 0.08f, 0.08f, 1)}, {circle(p, c, 48), lit}});
    };
}

// One built-in sprite. The painter works in the sprite's own pixels, y downwards, so drawing it at
// another scale means converting the coordinates first, as iconButton does.
struct Def {
    const char* name;
    int w, h;
    float border;
    SpriteAtlas::Painter paint;
};

// The lambdas copy c because the painters live on after this function returns. The distance shapes
// also answer for points outside their own rectangle, which iconButton and the hint cards need
// when they shrink an icon into a larger tile.
std::vector<Def> builtIns() {
    const vec2 c(64, 64);
    return {
        {"white", 4, 4, 0, [](float, float) { return vec4(1); }},
        {"rounded", 64, 64, 26,
         [](float x, float y) {
             // The border of 26 is wider than the corner radius of 24, so the round corners lie
             // wholly within it.
             return white(box({x, y}, {32, 32}, {32, 32}, 24));
         }},
        {"rounded_small", 32, 32, 12,
         [](float x, float y) {
             return white(box({x, y}, {16, 16}, {16, 16}, 10));
         }},
        {"pill", 64, 64, 31,
         [](float x, float y) {
             // Borders of 31 on both sides leave 2 of the 64 pixels as the middle.
             return white(box({x, y}, {32, 32}, {32, 32}, 31.5f));
         }},
        {"frame", 64, 64, 28,
         [](float x, float y) {
             // The outline lies 29 from the centre and the band reaches 3 to each side, ending
             // exactly at the sprite's edge, 32. The centre stays clear, so add() marks this
             // sprite hollow.
             return white(std::abs(box({x, y}, {32, 32}, {29, 29}, 22)) - 3);
         }},
        {"shadow_round", 128, 128, 0,
         [c](float x, float y) {
             const float d = circle({x, y}, c, 40);
             // Full strength up to d = -6, gone at d = 24. That is 40 + 24 = 64 from the centre,
             // so the shadow fades out just at the sprite's edge.
             return vec4(0, 0, 0, 0.5f * (1 - std::clamp((d + 6) / 30, 0.0f, 1.0f)));
         }},
        {"shadow", 64, 64, 30,
         [](float x, float y) {
             const float d = box({x, y}, {32, 32}, {14, 14}, 12);
             // Fades out at d = 16, which is 14 + 16 = 30 from the centre, 2 pixels short of the
             // edge.
             return vec4(0, 0, 0, 0.55f * (1 - std::clamp((d + 2) / 18, 0.0f, 1.0f)));
         }},
        {"button", 128, 128, 44,
         [](float x, float y) {
             return buttonFace(box({x, y}, {64, 64}, {64, 64}, 34), y, 128);
         }},
        {"circle_button", 128, 128, 0,
         [c](float x, float y) {
             return buttonFace(circle({x, y}, c, 63), y, 128);
         }},
        {"gradient", 8, 64, 0, [](float, float y) { return grey(1.0f - 0.35f * y / 64); }},
        {"circle", 128, 128, 0,
         [c](float x, float y) {
             return white(circle({x, y}, c, 63));
         }},
        {"ring", 128, 128, 0,
         [c](float x, float y) {
             return white(ring({x, y}, c, 56, 6));
         }},
        {"dot", 16, 16, 0,
         [](float x, float y) {
             return white(circle({x, y}, {8, 8}, 7.5f));
         }},
        {"bar", 64, 16, 8,
         [](float x, float y) {
             return white(box({x, y}, {32, 8}, {32, 8}, 8));
         }},
        {"wheel", 256, 256, 0,
         [](float x, float y) {
             const vec2 p(x, y), o(128, 128);
             const float b = bearing360(p, o);
             // Lit from above: 0.26 at the top of the rim, 0.06 at the bottom.
             const float shade = 0.16f + 0.10f * std::cos(glm::radians(b));
             // One lighter stripe 2.4 degrees wide in each 12 degrees, so 30 around the rim.
             const float grip = std::abs(std::fmod(b, 12.0f) - 6) < 1.2f ? 0.05f : 0.0f;
             const float spokes =
                 unite(unite(segment(p, o, {40, 158}, 11), segment(p, o, {216, 158}, 11)),
                       segment(p, o, {128, 226}, 12));
             // Colours 18 degrees around the top, which makes the wheel's turn visible. It takes
             // two tests because the bearing jumps from 360 to 0 there.
             const bool marker = b < 9 || b > 351;
             // The order matters: the spokes run onto the rim, and the hub discs then cover the
             // point where they meet.
             return layers({
                 {circle(p, o, 125), grey(0, 0.35f)},
                 {ring(p, o, 106, 17), marker ? vec4(1, 0.55f, 0.1f, 1) : grey(shade + grip)},
                 {ring(p, o, 96, 2), grey(0.32f, 0.8f)},
                 {spokes, grey(0.22f)},
                 {circle(p, o, 36), grey(0.18f)},
                 {circle(p, o, 26), grey(0.30f)},
                 {ring(p, o, 15, 3), vec4(1, 0.55f, 0.1f, 1)},
             });
         }},
        {"pedal_gas", 128, 256, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             // Starts far away so that the first groove wins the minimum. The seven grooves are
             // centred from y 48 to 210, 12 high and 27 apart, which leaves 15 between them.
             float groove = 1e9f;
             for (int i = 0; i < 7; ++i)
                 groove = unite(groove, box(p, {64, 48 + 27.0f * i}, {38, 6}, 6));
             return layers({
                 {box(p, {64, 128}, {62, 126}, 22), grey(0.18f)},
                 {box(p, {64, 126}, {56, 120}, 18), grey(0.62f - 0.2f * y / 256)},
                 {groove, grey(0.16f)},
             });
         }},
        {"pedal_brake", 192, 160, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             float groove = 1e9f;
             for (int i = 0; i < 4; ++i)
                 groove = unite(groove, box(p, {96, 40 + 27.0f * i}, {66, 6}, 6));
             return layers({
                 {box(p, {96, 80}, {94, 78}, 22), grey(0.18f)},
                 {box(p, {96, 78}, {88, 72}, 18), grey(0.62f - 0.2f * y / 160)},
                 {groove, grey(0.16f)},
             });
         }},
        {"arrow", 128, 256, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             // The shaft starts at y 106, 6 above the head's base at 112, so no seam shows.
             return white(
                 unite(box(p, {64, 178}, {20, 72}), polygon(p, {{64, 8}, {122, 112}, {6, 112}})));
         }},
        {"chevron", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             return white(
                 unite(segment(p, {24, 88}, {64, 40}, 12), segment(p, {64, 40}, {104, 88}, 12)));
         }},
        {"target_pointer", 128, 128, 0,
         [](float x, float y) {
             // The third point lifts the middle of the base to y 90, which makes the outline
             // concave.
             return white(polygon({x, y}, {{64, 6}, {114, 116}, {64, 90}, {14, 116}}));
         }},
        {"icon_pause", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             return white(unite(box(p, {44, 64}, {12, 36}, 5), box(p, {84, 64}, {12, 36}, 5)));
         }},
        {"icon_play", 128, 128, 0,
         [](float x, float y) {
             // Taking 2 from the distance grows the triangle by 2 pixels and rounds its corners;
             // the four direction icons do the same with 3.
             return white(polygon({x, y}, {{40, 26}, {40, 102}, {104, 64}}) - 2);
         }},
        {"icon_camera", 128, 128, 0,
         [c](float x, float y) {
             const vec2 p(x, y);
             const float body = unite(box(p, {64, 72}, {48, 32}, 10), box(p, {64, 38}, {18, 9}, 4));
             // Cutting radius 21 and putting back radius 12 leaves a clear ring 9 pixels wide as
             // the lens.
             return white(unite(cut(body, circle(p, {64, 72}, 21)), circle(p, {64, 72}, 12)));
         }},
        {"icon_restart", 128, 128, 0,
         [c](float x, float y) {
             const vec2 p(x, y);
             // Leaves bearings 0 to 60 open; the arrowhead is centred in that gap.
             const float a = arc(p, c, 36, 8, 60, 360);
             return white(unite(a, polygon(p, {{84, 14}, {98, 52}, {58, 48}})));
         }},
        {"icon_home", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             const float house =
                 unite(polygon(p, {{64, 16}, {14, 62}, {114, 62}}), box(p, {64, 84}, {34, 28}, 3));
             // The door reaches y 114, past the foot of the wall at 112, so it is open at the
             // bottom.
             return white(cut(house, box(p, {64, 98}, {11, 16}, 2)));
         }},
        {"icon_sound", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y), o(70, 64);
             // Bearings 45 to 135 are centred on 90, so both waves lie to the right of the
             // speaker.
             return white(
                 unite(speaker(p), unite(arc(p, o, 20, 5, 45, 135), arc(p, o, 38, 5, 45, 135))));
         }},
        {"icon_mute", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             const float x1 =
                 unite(segment(p, {80, 48}, {112, 80}, 6), segment(p, {112, 48}, {80, 80}, 6));
             return white(unite(speaker(p), x1));
         }},
        {"icon_music", 128, 128, 0,
         [](float x, float y) {
             return white(notes({x, y}));
         }},
        {"icon_settings", 128, 128, 0,
         [c](float x, float y) {
             const vec2 p(x, y);
             // The cosine makes eight teeth. Scaling by 3 and clamping flattens them, so the
             // radius rests at 36 or 50 with short flanks between.
             const float teeth =
                 std::clamp(std::cos(8 * std::atan2(y - 64, x - 64)) * 3 + 0.5f, 0.0f, 1.0f);
             return white(cut(glm::length(p - c) - (36 + 14 * teeth), circle(p, c, 16)));
         }},
        {"icon_left", 128, 128, 0,
         [](float x, float y) {
             return white(polygon({x, y}, {{28, 64}, {92, 22}, {92, 106}}) - 3);
         }},
        {"icon_right", 128, 128, 0,
         [](float x, float y) {
             return white(polygon({x, y}, {{100, 64}, {36, 22}, {36, 106}}) - 3);
         }},
        {"icon_up", 128, 128, 0,
         [](float x, float y) {
             return white(polygon({x, y}, {{64, 28}, {22, 92}, {106, 92}}) - 3);
         }},
        {"icon_down", 128, 128, 0,
         [](float x, float y) {
             return white(polygon({x, y}, {{64, 100}, {22, 36}, {106, 36}}) - 3);
         }},
        {"icon_check", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             return white(
                 unite(segment(p, {28, 66}, {54, 92}, 10), segment(p, {54, 92}, {102, 38}, 10)));
         }},
        {"icon_close", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             return white(
                 unite(segment(p, {34, 34}, {94, 94}, 10), segment(p, {94, 34}, {34, 94}, 10)));
         }},
        {"icon_lock", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             const float shackle = arc(p, {64, 52}, 24, 7, 270, 360);
             const float shackle2 = unite(arc(p, {64, 52}, 24, 7, 0, 90), shackle);
             const float bodyD = cut(box(p, {64, 84}, {36, 28}, 8),
                                     unite(circle(p, {64, 78}, 8), box(p, {64, 92}, {4, 12})));
             return white(unite(bodyD, shackle2));
         }},
        {"icon_star", 128, 128, 0,
         [c](float x, float y) {
             std::vector<vec2> pts;
             for (int i = 0; i < 10; ++i) {
                 // Ten points, 36 degrees apart, alternate between the tips and the notches. The
                 // star reaches 60 up but only about 48.5 down, so the shift by 4 brings it nearer
                 // the middle: y 8 to 116.5.
                 const float a = glm::pi<float>() * float(i) / 5.0f, r = (i % 2) ? 26.0f : 60.0f;
                 pts.push_back(c + r * vec2(std::sin(a), -std::cos(a)) + vec2(0, 4));
             }
             return white(polygon({x, y}, pts));
         }},
        {"icon_coin", 128, 128, 0,
         [c](float x, float y) {
             const vec2 p(x, y);
             // The face sits 3 pixels above the rim's centre, so the rim shows 4 pixels at the top
             // and 10 at the bottom and the coin looks thick.
             return layers({
                 {circle(p, c, 62), vec4(0.78f, 0.52f, 0.06f, 1)},
                 {circle(p, c - vec2(0, 3), 55), vec4(1.0f, 0.80f, 0.18f, 1)},
                 {ring(p, c - vec2(0, 3), 40, 3), vec4(0.86f, 0.6f, 0.08f, 1)},
                 {box(p, c - vec2(0, 3), {8, 24}, 3), vec4(0.86f, 0.6f, 0.08f, 1)},
             });
         }},
        // Start-light lamps: a lit disc in a dark rim.
        {"lamp_red", 128, 128, 0, lamp(vec4(0.95f, 0.1f, 0.08f, 1))},
        {"lamp_green", 128, 128, 0, lamp(vec4(0.1f, 0.9f, 0.2f, 1))},
        {"lamp_off", 128, 128, 0, lamp(vec4(0.25f, 0.25f, 0.27f, 1))},
        {"icon_heart", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             const float d = unite(unite(circle(p, {44, 48}, 26), circle(p, {84, 48}, 26)),
                                   polygon(p, {{20, 60}, {108, 60}, {64, 110}}));
             return white(d);
         }},
        {"icon_hit", 128, 128, 0,
         [c](float x, float y) {
             std::vector<vec2> pts;
             for (int i = 0; i < 16; ++i) {
                 // Odd points are the notches at 30. Multiples of 4 give the long spikes, pointing
                 // up, right, down and left; the other even points give shorter diagonal ones.
                 const float a = glm::pi<float>() * float(i) / 8.0f,
                             r = (i % 2) ? 30.0f : (i % 4 ? 54.0f : 62.0f);
                 pts.push_back(c + r * vec2(std::sin(a), -std::cos(a)));
             }
             return white(polygon({x, y}, pts));
         }},
        {"icon_flag", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             return white(unite(segment(p, {32, 20}, {32, 112}, 6),
                                polygon(p, {{36, 20}, {104, 40}, {36, 66}})));
         }},
        {"confetti", 256, 256, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             const vec4 colours[] = {{1, 0.3f, 0.3f, 1},
                                     {1, 0.85f, 0.2f, 1},
                                     {0.3f, 0.8f, 1, 1},
                                     {0.4f, 1, 0.4f, 1},
                                     {1, 0.5f, 1, 1}};
             vec4 out(1, 1, 1, 0);
             for (int i = 0; i < 40; ++i) {
                 // No random numbers, so the picture is the same on each run. Successive pieces
                 // turn by about 137.5 degrees, and the 40 radii all differ because 37 and 100
                 // share no factor.
                 const float a = float(i) * 2.39996f, r = 24.0f + float((i * 37) % 100);
                 const vec2 c = vec2(128) + r * vec2(std::cos(a), std::sin(a));
                 const float turn = float(i) * 0.7f;
                 const vec2 q = p - c;
                 // Turns the pixel into the piece's own axes, so that an upright box can be
                 // tested.
                 const vec2 local(q.x * std::cos(turn) + q.y * std::sin(turn),
                                  -q.x * std::sin(turn) + q.y * std::cos(turn));
                 const float d = box(local, vec2(0), {7, 3.5f}, 1);
                 // Later pieces cover earlier ones. The limit of 1 instead of 0.5 also gives the
                 // clear pixels just outside a piece its colour.
                 if (d < 1) out = vec4(vec3(colours[i % 5]), std::max(out.a, cover(d)));
             }
             return out;
         }},
        {"icon_hazard", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             const float outer = polygon(p, {{64, 12}, {120, 110}, {8, 110}});
             const float inner = polygon(p, {{64, 42}, {96, 96}, {32, 96}});
             // The final -1 widens the triangular band by a pixel on both sides and rounds its
             // outer corners.
             return white(cut(outer, inner) - 1);
         }},
        {"icon_music_off", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             const float slash = segment(p, {18, 18}, {110, 110}, 6);
             // The notes are cut 6 pixels wider than the slash, so a clear gap separates the two.
             return white(unite(cut(notes(p), slash - 6), slash));
         }},
        {"gear_selector", 160, 260, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             // The lighter disc sits 4 pixels above the darker one, which makes the knob look lit
             // from above.
             return layers({
                 {box(p, {80, 130}, {78, 128}, 26), grey(0.12f, 0.9f)},
                 {box(p, {80, 130}, {70, 120}, 22), grey(0.24f)},
                 {box(p, {80, 130}, {9, 84}, 9), grey(0.06f)},
                 {circle(p, {80, 130}, 30), grey(0.55f)},
                 {circle(p, {80, 126}, 24), grey(0.75f)},
             });
         }},
        {"icon_car", 128, 128, 0,
         [](float x, float y) {
             const vec2 p(x, y);
             float body = unite(box(p, {64, 74}, {56, 18}, 10),
                                polygon(p, {{26, 60}, {42, 34}, {88, 34}, {106, 60}}));
             // The arches are cut at radius 16 and the wheels added last at 11, leaving a clear
             // gap of 5 around them.
             body = cut(body, unite(circle(p, {34, 92}, 16), circle(p, {94, 92}, 16)));
             body = cut(body, polygon(p, {{44, 56}, {50, 42}, {62, 42}, {62, 56}}));
             body = cut(body, polygon(p, {{68, 56}, {68, 42}, {84, 42}, {94, 56}}));
             return white(unite(body, unite(circle(p, {34, 92}, 11), circle(p, {94, 92}, 11))));
         }},
    };
}

}  // namespace

// Starts at 1024 x 256 and clear. Wrapping and mipmaps are off because both would mix unrelated
// sprites; grow() has to set the same flags on each new texture.
SpriteAtlas::SpriteAtlas() {
    texture_ = std::make_shared<Texture>(kAtlasWidth, 256, "sprites");
    texture_->repeat = false;
    texture_->mipmaps = false;
    for (auto& px : texture_->pixels())
        px = 0;
}

namespace {

// `top` over `under` (straight alpha).
vec4 over(vec4 under, vec4 top) {
    // The same blend as one step of layers(), for colours that already carry their alpha.
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return vec4(1, 1, 1, 0);
    return vec4((glm::vec3(top) * top.a + glm::vec3(under) * under.a * (1 - top.a)) / a, a);
}

// A coloured round button with a built-in icon in white on it.
SpriteAtlas::Painter iconButton(vec4 colour, SpriteAtlas::Painter icon) {
    return [colour, icon](float x, float y) {
        // The tint multiplies the whole face, highlight included, while the icon laid on it keeps
        // its own colours.
        const vec4 face = buttonFace(circle({x, y}, {64, 64}, 63), y, 128) * colour;
        const float k = 1.0f / 0.56f;  // the icon at 56% of the button
        // Scales about the centre: x 28.16 maps to 0 and 99.84 to 128, so the icon shrinks to
        // about 72 pixels. It must be one painted for 128 x 128.
        return over(face, icon((x - 64) * k + 64, (y - 64) * k + 64));
    };
}

// The control chooser's choice: a rounded tile with an icon, lit when chosen.
SpriteAtlas::Painter choiceTile(vec4 colour, SpriteAtlas::Painter icon) {
    return [colour, icon](float x, float y) {
        const vec4 face = buttonFace(box({x, y}, {64, 64}, {64, 64}, 28), y, 128) * colour;
        const float k = 1.0f / 0.6f;
        return over(face, icon((x - 64) * k + 64, (y - 64) * k + 64));
    };
}

}  // namespace

std::unique_ptr<SpriteAtlas> SpriteAtlas::standard() {
    std::unique_ptr<SpriteAtlas> atlas(new SpriteAtlas());
    const std::vector<Def> defs = builtIns();
    // Hands out a copy of a built-in's painter, comparing names as text, not as pointers. An
    // unknown name gives a clear painter, so a composite then shows just its background.
    auto painter = [&](const char* name) -> Painter {
        for (const Def& d : defs)
            if (std::string_view(d.name) == name) return d.paint;
        return [](float, float) { return vec4(0); };
    };
    for (const Def& d : defs)
        atlas->add(d.name, d.w, d.h, d.border, d.paint);
    // Pictures of the gameplay scene's buttons, by the names it gives them.
    const vec4 orange(1.0f, 0.55f, 0.1f, 1), blue(0.2f, 0.55f, 0.95f, 1);
    // From here on this grey hides the grey() helper, and the later white does the same to
    // white().
    const vec4 grey(0.42f, 0.45f, 0.5f, 1), green(0.25f, 0.78f, 0.3f, 1);
    const std::pair<const char*, std::pair<vec4, const char*>> buttons[] = {
        {"CameraButton", {blue, "icon_camera"}},   {"leftButton", {grey, "icon_left"}},
        {"rightButton", {grey, "icon_right"}},     {"ForwardViewButton", {green, "icon_up"}},
        {"RearViewButton", {orange, "icon_down"}},
    };
    const vec4 amber(0.95f, 0.7f, 0.1f, 1), dark(0.22f, 0.24f, 0.28f, 1);
    const std::pair<const char*, std::pair<vec4, const char*>> hudButtons[] = {
        {"PauseButton", {dark, "icon_pause"}},       {"IndicatorButton", {amber, "icon_hazard"}},
        {"SoundOn", {dark, "icon_sound"}},           {"SoundOff", {dark, "icon_mute"}},
        {"MusicOn", {dark, "icon_music"}},           {"MusicOff", {dark, "icon_music_off"}},
        {"RespawnButton", {orange, "icon_restart"}}, {"NextIcon", {green, "icon_play"}},
    };
    for (const auto& [name, look] : buttons)
        atlas->add(name, 128, 128, 0, iconButton(look.first, painter(look.second)));
    for (const auto& [name, look] : hudButtons)
        atlas->add(name, 128, 128, 0, iconButton(look.first, painter(look.second)));
    // The tutorial hints: a card with a picture of the control each one
    // teaches on its left (the hint's line of text goes on the right).
    const std::pair<const char*, const char*> hints[] = {
        {"DriveBtnTut", "icon_up"}, {"BrakeTutBtn", "pedal_brake"},  {"ParkTutBtn", "icon_flag"},
        {"Steeringtut", "wheel"},   {"Gearobject", "gear_selector"}, {"tut", "icon_star"},
    };
    // Sizes of the hint pictures that are not 128 x 128. They must match builtIns(), or the
    // picture lands off centre and at the wrong scale.
    const std::map<std::string_view, vec2> hintSizes = {
        {"pedal_brake", {192, 160}}, {"wheel", {256, 256}}, {"gear_selector", {160, 260}}};
    for (const auto& [name, icon] : hints) {
        const auto it = hintSizes.find(icon);
        const vec2 size = it == hintSizes.end() ? vec2(128) : it->second;
        // The longer side against 128: 2 for the wheel, 1.5 for the brake pedal, 1 for the plain
        // icons.
        const float k = std::max(size.x, size.y) / 128.0f;
        const auto picture = [paint = painter(icon), size, k, amber](vec2 p) {
            const vec4 disc = layers({{circle(p, {64, 64}, 63), amber}});
            // Fits the longer side into 128 / 1.5, about 85 units. For the wheel, p.x = 64 gives
            // 128, its centre, and p.x = 106.67 gives 256, its right edge.
            const vec2 q = (p - vec2(64)) * k * 1.5f + size * 0.5f;
            return over(disc, paint(q.x, q.y));
        };
        atlas->add(name, 400, 110, 0, [picture](float x, float y) {
            const vec2 p(x, y), mid(200, 55);
            // The gold line is 5 pixels wide and ends 198.5 from the middle, just inside the
            // card's 199.
            const vec4 card =
                layers({{box(p, mid, {199, 54}, 40), vec4(0.05f, 0.08f, 0.12f, 0.82f)},
                        {std::abs(box(p, mid, {196, 51}, 37)) - 2.5f, vec4(1.0f, 0.78f, 0.2f, 1)}});
            // Puts the disc's centre at (55, 55) on the card. 46 card pixels make 64 units, so the
            // radius of 63 becomes about 45 pixels.
            return over(card, picture((p - vec2(55)) * (64.0f / 46.0f) + vec2(64)));
        });
    }
    const auto arrows = [l = painter("icon_left"), r = painter("icon_right")](float x, float y) {
        // Squeezes both arrows into one 128-unit tile: the left tip, x 28, lands at (28 - 10) / 2
        // = 9 and the right one, x 100, at (100 + 138) / 2 = 119.
        return over(l(x * 2 + 10, y * 1.2f - 12), r(x * 2 - 138, y * 1.2f - 12));
    };
    // Halves the 256-pixel wheel to the 128 units that choiceTile works in.
    const auto wheel = [w = painter("wheel")](float x, float y) { return w(x * 2, y * 2); };
    atlas->add("BtnControls", 128, 128, 0, choiceTile(grey, arrows));
    atlas->add("SelectedBtnContrls", 128, 128, 0, choiceTile(orange, arrows));
    atlas->add("SteeringControls", 128, 128, 0, choiceTile(grey, wheel));
    atlas->add("SelectedSteeringControls", 128, 128, 0, choiceTile(orange, wheel));
    // The menu scene's pictures: lit tiles (sliced like "button") in the
    // looks its settings, mode cards and level buttons switch between.
    const auto tile = [](vec4 colour) -> Painter {
        return [colour](float x, float y) {
            // The corner radius of 28 lies well within the border of 44 that these tiles are added
            // with.
            return buttonFace(box({x, y}, {64, 64}, {64, 64}, 28), y, 128) * colour;
        };
    };
    const vec4 red(0.92f, 0.26f, 0.22f, 1), purple(0.58f, 0.32f, 0.88f, 1);
    const vec4 teal(0.1f, 0.66f, 0.7f, 1), locked(0.34f, 0.36f, 0.4f, 1);
    const vec4 tab(0.22f, 0.28f, 0.38f, 1), light(0.97f, 0.97f, 0.97f, 1);
    atlas->add("onBtn", 128, 128, 0, iconButton(green, painter("icon_check")));
    atlas->add("offBtn", 128, 128, 0, iconButton(grey, painter("icon_close")));
    const std::pair<const char*, vec4> tiles[] = {
        {"SelectedControls", orange},
        {"NotSelectedControls", grey},
        {"selectedLeftSwap", orange},
        {"SelectedRightSwap", orange},
        {"leftswap", grey},
        {"rightSwap", grey},
        {"selectedTabSprite", light},
        {"NotSelectedTabSprite", tab},
        {"Mode1Sprite", green},
        {"Mode2unlockSprite", blue},
        {"Mode3unlockSprite", purple},
        {"Mode5unlockSprite", teal},
        {"Mode6unlockSprite", red},
        {"Mode7Sprite", orange},
        {"modeLocked", locked},
        {"played", green},
        {"play", orange},
    };
    for (const auto& [name, colour] : tiles)
        atlas->add(name, 128, 128, 44, tile(colour));
    // A locked level: the grey tile with a small lock in its lower corner.
    atlas->add("levelLocked", 128, 128, 44,
               [face = tile(locked), lock = painter("icon_lock")](float x, float y) {
                   // Draws the lock at half size around (104, 104). Its body spans x 86 to 122, to
                   // the right of x 84, where the 44-pixel border begins.
                   const vec4 mark = lock((x - 104) * 2 + 64, (y - 104) * 2 + 64);
                   return over(face(x, y), vec4(vec3(mark), mark.a * 0.8f));
               });
    // Paint patterns on the shop's option buttons, in light tones the
    // button's colour tints ("paint_" + the pattern's name).
    const auto pattern = [](std::shared_ptr<Texture> t) -> Painter {
        // The captured pointer keeps the texture alive as long as the painter. The whole pattern
        // is fitted to 96 x 96 by picking single texels, and the clamps keep the index inside the
        // texture.
        return [t](float x, float y) {
            return t->get(std::clamp(int(x * float(t->width()) / 96.0f), 0, t->width() - 1),
                          std::clamp(int(y * float(t->height()) / 96.0f), 0, t->height() - 1));
        };
    };
    const vec4 white(1), shade(0.45f, 0.45f, 0.45f, 1);
    atlas->add("paint_stripes", 96, 96, 0, pattern(ProceduralTexture::stripes(white, shade, 2)));
    atlas->add("paint_checks", 96, 96, 0, pattern(ProceduralTexture::checks(white, shade, 4)));
    atlas->add("paint_camouflage", 96, 96, 0,
               pattern(ProceduralTexture::camouflage({white, shade, vec4(0.7f, 0.7f, 0.7f, 1)})));
    atlas->add("paint_carbon", 96, 96, 0, pattern(ProceduralTexture::carbon(shade, white)));
    // The names the gameplay scene gives its pictures.
    atlas->alias("steeringWheel", "wheel");
    atlas->alias("crashIndicator", "icon_hit");
    atlas->alias("guideChevron", "chevron");
    atlas->alias("arrowChevron", "chevron");
    atlas->alias("targetPointer", "target_pointer");
    atlas->alias("acceleration", "pedal_gas");
    atlas->alias("brake", "pedal_brake");
    atlas->alias("gearBtn", "gear_selector");
    // Pre-rendered pictures (level renders for the loading screens).
    atlas->addPictures(AssetPath::of("pictures"), 512);
    // Made after the pictures are loaded, so an image file called red or green takes the name
    // first. The aliases above come before the pictures and win over files of the same name.
    atlas->alias("red", "lamp_red");
    atlas->alias("green", "lamp_green");
    return atlas;
}

// Reads an image file into the atlas, shrinking it to maxWidth but never enlarging it. A true
// result means the file was read; add() may still leave the sprite out if the name is taken or the
// atlas is full.
bool SpriteAtlas::addPicture(const std::string& name, const std::string& path, int maxWidth) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, which the index arithmetic below
    // relies on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data || w <= 0 || h <= 0) {
        Log::error("Picture " + path + " cannot be read: " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown format"));
        if (data) stbi_image_free(data);
        return false;
    }
    // Both sides are divided by the same k to keep the proportions: 1024 x 600 with maxWidth 512
    // gives k = 2 and 512 x 300.
    const float k = w > maxWidth ? float(w) / float(maxWidth) : 1.0f;
    const int outW = int(float(w) / k), outH = int(float(h) / k);
    // Nearest source pixel of each sprite pixel.
    add(name, outW, outH, 0, [&](float x, float y) {
        const int sx = std::min(w - 1, int(x * k)), sy = std::min(h - 1, int(y * k));
        const stbi_uc* px = data + 4 * (size_t(sy) * size_t(w) + size_t(sx));
        return vec4(px[0], px[1], px[2], px[3]) / 255.0f;
    });
    // The painter reads data by reference, so it is freed only now; add() has finished with the
    // painter when it returns.
    stbi_image_free(data);
    return true;
}

// Adds the PNG files directly in the folder, named by file name without extension. A missing
// folder is not an error and adds nothing.
void SpriteAtlas::addPictures(const std::filesystem::path& folder, int maxWidth) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory order is not specified; sorting makes the packing repeatable, and also which files
    // miss out when the atlas fills up.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        addPicture(file.stem().string(), file.string(), maxWidth);
}

// Gives an existing sprite a second name by copying its entry; no pixels are added. Nothing
// happens when the target is unknown or the name is taken, so the target has to be added first.
void SpriteAtlas::alias(const std::string& name, const std::string& target) {
    auto it = sprites_.find(target);
    if (it != sprites_.end() && !sprites_.count(name)) sprites_[name] = it->second;
}

// Doubles the height until minHeight fits and moves everything to a new texture. A texture pointer
// fetched earlier still refers to the old one afterwards.
void SpriteAtlas::grow(int minHeight) {
    int h = texture_->height();
    while (h < minHeight)
        h *= 2;
    if (h == texture_->height()) return;
    auto bigger = std::make_shared<Texture>(kAtlasWidth, h, "sprites");
    bigger->repeat = false;
    bigger->mipmaps = false;
    auto& dst = bigger->pixels();
    std::fill(dst.begin(), dst.end(), 0);
    // With the width unchanged, the old rows keep their offsets and go to the start of the new
    // buffer.
    std::copy(texture_->pixels().begin(), texture_->pixels().end(), dst.begin());
    const float ratio = float(texture_->height()) / float(h);
    // Pixel rows stay put while the height changes, so v shrinks: going from 256 to 512, 0.5
    // becomes 0.25, row 128 both times. Aliases are entries of their own and are rescaled here
    // too.
    for (auto& [name, s] : sprites_) {
        s.uvMin.y *= ratio;
        s.uvMax.y *= ratio;
    }
    texture_ = std::move(bigger);
}

// Packs sprites left to right in rows, each row as high as its tallest sprite. The first three
// built-ins, 4, 64 and 32 wide, land at x 2, 8 and 74. A finished row is not revisited, so space
// left at its end stays empty.
glm::ivec2 SpriteAtlas::place(int w, int h) {
    if (cursor_.x + w + kPad > kAtlasWidth) {
        cursor_ = {0, cursor_.y + rowHeight_ + kPad};
        rowHeight_ = 0;
    }
    const glm::ivec2 at = cursor_ + glm::ivec2(kPad);
    cursor_.x += w + kPad;
    rowHeight_ = std::max(rowHeight_, h + kPad);
    grow(at.y + h + kPad);
    return at;
}

// Paints a sprite into the atlas and records where it lies. The painter is used only during this
// call. A name already present keeps its first picture.
void SpriteAtlas::add(const std::string& name, int width, int height, float border,
                      const Painter& paint) {
    if (sprites_.count(name)) return;
    // A larger size is cut off, not scaled, because the painter keeps its own coordinates.
    width = std::clamp(width, 1, kAtlasWidth - 2 * kPad);
    height = std::clamp(height, 1, 1024);
    // Counts the sprite as if it needed a new row, even when it would still fit beside the last
    // one.
    if (cursor_.y + rowHeight_ + height + 2 * kPad > kMaxHeight) {
        Log::error("Sprite atlas is full; sprite '" + name + "' left out");
        return;
    }
    const glm::ivec2 at = place(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples at the pixel's centre, which the half-pixel edge in cover() expects.
            vec4 c = paint(float(x) + 0.5f, float(y) + 0.5f);
            // Keep the colour of clear pixels so filtering shows no dark fringe.
            texture_->set(at.x + x, at.y + y, c);
        }
    // Read after place(), which may have put a taller texture here. A 64 x 64 sprite at (8, 2) in
    // 1024 x 256 gets v from 2 / 256 to 66 / 256.
    const glm::vec2 size(texture_->width(), texture_->height());
    SpriteInfo info;
    info.uvMin = glm::vec2(at) / size;
    info.uvMax = glm::vec2(at + glm::ivec2(width, height)) / size;
    info.pixels = {width, height};
    info.border = border;
    // Tests the centre alone, and just for sprites with a border: frame is clear there, rounded is
    // not.
    info.hollow = border > 0 && paint(float(width) * 0.5f, float(height) * 0.5f).a <= 0.0f;
    sprites_[name] = info;
    texture_->touch();
}

// Returns null for an unknown name. The entry's coordinates change when the atlas grows, so a copy
// of them goes stale once more sprites are added.
const SpriteInfo* SpriteAtlas::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// Aliases are listed along with the painted sprites.
std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_)
        out.push_back(n);
    return out;
}

}  // namespace platform
