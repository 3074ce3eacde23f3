/*
 * Checks generated render data by its properties, not against stored files. Meshes are walked
 * triangle by triangle for winding, size and volume, and the shadow hulls built from some of them
 * get a similar walk. Materials, textures, sprites and text layout are then asked for the values a
 * user of them would see. Where a wrong call should leave a message, a LogCapture is created
 * before that call and questioned after it.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/ShadowProxy.h"
#include "platform/ui/Font.h"
#include "platform/ui/SpriteAtlas.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {}  // namespace

TEST(RenderData, PrimitivesAreClosedOutwardFacingAndSized) {
    struct Case {
        const char* name;
        Mesh mesh;
        glm::vec3 size;
    };
    // An L shape listed counter-clockwise with an inward corner at (1, 1), which filling the
    // outline as if it were convex would get wrong. Its area is 2 + 2 = 4, so depth 0.5 gives a
    // volume of 2.
    const std::vector<glm::vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const Case cases[] = {
        {"box", MeshBuilder::box({2, 1, 4}), {2, 1, 4}},
        {"roundedBox", MeshBuilder::roundedBox({2, 1, 4}, 0.3f, 3), {2, 1, 4}},
        {"cylinder", MeshBuilder::cylinder(0.5f, 2, 16), {1, 2, 1}},
        {"cone", MeshBuilder::cone(0.5f, 2, 16), {1, 2, 1}},
        {"sphere", MeshBuilder::sphere(1, 8, 12), {2, 2, 2}},
        {"extrusion", MeshBuilder::extrusion(ell, 0.5f), {2, 3, 0.5f}},
    };
    for (const Case& c : cases) {
        const Mesh& m = c.mesh;
        ASSERT_GT(m.triangleCount(), 0u) << c.name;
        EXPECT_NEAR(glm::distance(m.boundsMax() - m.boundsMin(), c.size), 0, 0.02f) << c.name;
        const glm::vec3 centre = (m.boundsMin() + m.boundsMax()) * 0.5f;
        // Sums the signed volumes of the tetrahedra joining each triangle to the centre. Triangles
        // wound outwards add and reversed ones subtract, so the 2 by 1 by 4 box comes to 8, or to
        // -8 if wound inside out.
        double signedVolume = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &d = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle without area has no direction: its dot product would be 0 and fail the
            // strict comparison below.
            if (glm::length(face) < 1e-7f) continue;  // the cone's tip
            // Winding agrees with the normals, which point away from the inside.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0)
                << c.name << " triangle " << i / 3;
            signedVolume += glm::dot(a.position - centre,
                                     glm::cross(b.position - centre, d.position - centre)) /
                            6.0;
        }
        // A closed, outward-wound surface encloses a positive volume.
        EXPECT_GT(signedVolume, 0.1) << c.name;
    }
}

TEST(RenderData, ShadowProxyIsASmallHullOfTheSameBounds) {
    for (const Mesh& m : {MeshBuilder::roundedBox({2, 1, 4}, 0.3f, 3),
                          MeshBuilder::sphere(1, 12, 16), MeshBuilder::cylinder(0.4f, 1, 24)}) {
        const Mesh hull = ShadowProxy::build(m);
        EXPECT_LE(hull.triangleCount(), m.triangleCount());
        EXPECT_LT(glm::distance(hull.boundsMin(), m.boundsMin()), 0.01f);
        EXPECT_LT(glm::distance(hull.boundsMax(), m.boundsMax()), 0.01f);
        // Closed and facing outwards: every face has the centre behind it.
        const glm::vec3 c = (m.boundsMin() + m.boundsMax()) * 0.5f;
        for (size_t i = 0; i < hull.indices.size(); i += 3) {
            const glm::vec3 a = hull.vertices[hull.indices[i]].position,
                            b = hull.vertices[hull.indices[i + 1]].position,
                            d = hull.vertices[hull.indices[i + 2]].position;
            // The cross product points out of the face and c - a points from the face to the
            // centre. For a top face at y = 0.5 around a centre at 0, an upward normal meets -0.5
            // and the result is negative. Nothing is skipped here, so a triangle without area
            // gives 0 and fails.
            EXPECT_LT(glm::dot(glm::cross(b - a, d - a), c - a), 0);
        }
    }
    // Round edges melt into the grid: a rounded box is nearly a box.
    const Mesh rounded = MeshBuilder::roundedBox({2, 1, 4}, 0.3f, 3);
    // Multiplying avoids the rounding of an integer division: against 400 triangles the hull may
    // have at most 99.
    EXPECT_LT(ShadowProxy::build(rounded).triangleCount() * 4, rounded.triangleCount());
    // A flat plane stays itself.
    EXPECT_EQ(ShadowProxy::build(MeshBuilder::plane(4, 4)).triangleCount(), 2u);
}

TEST(RenderData, SharedMaterialRecoloursEveryUserAndOwnCopiesDoNot) {
    TestEngine t;
    auto paint = std::make_shared<Material>("paint", glm::vec4(1, 0, 0, 1));
    auto mesh = std::make_shared<Mesh>(MeshBuilder::box({1, 1, 1}));
    auto& a = t.engine.createObject("a").addComponent<MeshView>(mesh, paint);
    auto& b = t.engine.createObject("b").addComponent<MeshView>(mesh, paint);
    EXPECT_TRUE(a.material->setColor("_Color", {0, 0, 1, 1}));
    EXPECT_EQ(b.material->getColor("_Color"), glm::vec4(0, 0, 1, 1));
    // From here on a has its own green copy while b and paint stay blue, which is why the texture
    // checks below look through b.
    a.ownMaterial().color = glm::vec4(0, 1, 0, 1);
    EXPECT_EQ(b.material->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(paint->color, glm::vec4(0, 0, 1, 1));
    a.ownMaterial().color = glm::vec4(1, 1, 0, 1);  // the same copy again
    EXPECT_EQ(a.material->color, glm::vec4(1, 1, 0, 1));

    auto camo = ProceduralTexture::camouflage({{0.2f, 0.3f, 0.1f, 1}, {0.4f, 0.35f, 0.2f, 1}});
    EXPECT_TRUE(paint->setTexture("_MainTex", camo));
    EXPECT_TRUE(paint->setTextureScale("_MainTex", {3, 2}));
    EXPECT_EQ(b.material->getTexture("_MainTex"), camo);
    EXPECT_EQ(b.material->getTextureScale("_MainTex"), glm::vec2(3, 2));
    LogCapture log;
    EXPECT_FALSE(paint->setColor("_Colour", {1, 1, 1, 1}));
    EXPECT_EQ(paint->color, glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(log.mentions(LogLevel::Warning, "'paint' has no property '_Colour'"));
}

TEST(RenderData, PaintPatternsHaveTheirColoursAndTile) {
    const glm::vec4 a{1, 0, 0, 1}, b{1, 1, 1, 1};
    for (const auto& tex :
         {ProceduralTexture::stripes(a, b, 4), ProceduralTexture::checks(a, b, 8)}) {
        int reds = 0, whites = 0;
        for (int y = 0; y < tex->height(); y += 3)
            for (int x = 0; x < tex->width(); x += 3) {
                const glm::vec4 c = tex->get(x, y);
                // Only exact matches count, so a blended pixel is neither red nor white.
                reds += c == a;
                whites += c == b;
            }
        // The share below needs enough samples to mean anything, and with no match at all it would
        // be 0 / 0. It may lie between 0.4 and 0.6: 240 reds and 260 whites give 0.48.
        EXPECT_GT(reds, 100);
        EXPECT_NEAR(float(reds) / float(reds + whites), 0.5f, 0.1f);
    }
    // The noise behind camouflage wraps around, so the paint tiles.
    for (float v : {0.1f, 0.37f, 0.8f})
        EXPECT_NEAR(ProceduralTexture::tilingNoise(0, v, 4, 7),
                    ProceduralTexture::tilingNoise(1, v, 4, 7), 1e-5f);
    const auto carbon = ProceduralTexture::carbon();
    // The divisions run left to right, so a height of 256 compares rows 1 and 8. With 32 to 63
    // rows, both would be row 1 and the pixel would be compared with itself.
    EXPECT_NE(carbon->get(1, 1), carbon->get(1, carbon->height() / 16 / 2));
}

TEST(RenderData, NamedSpritesExistAndAreDrawn) {
    auto atlas = SpriteAtlas::standard();
    for (const char* name :
         {"rounded", "circle", "wheel", "pedal_gas", "pedal_brake", "arrow", "icon_pause",
          "icon_camera", "icon_restart", "icon_coin", "steeringWheel", "confetti"}) {
        const SpriteInfo* s = atlas->find(name);
        ASSERT_NE(s, nullptr) << name;
        const Texture& t = *atlas->texture();
        int opaque = 0;
        // uvMin is a fraction of the atlas: 0.25 across 512 pixels is column 128.
        const glm::ivec2 lo(s->uvMin * glm::vec2(t.width(), t.height()));
        for (int y = 0; y < s->pixels.y; ++y)
            for (int x = 0; x < s->pixels.x; ++x)
                opaque += t.get(lo.x + x, lo.y + y).a > 0.5f;
        // A 64 by 64 sprite has 4096 pixels, so more than 204 must be opaque and at least one must
        // not be.
        const int area = s->pixels.x * s->pixels.y;
        EXPECT_GT(opaque, area / 20) << name;
        EXPECT_LT(opaque, area) << name << " should not be a plain square";
    }
    EXPECT_EQ(atlas->find("no such sprite"), nullptr);
}

TEST(RenderData, FontLaysOutWrapsAndAligns) {
    Font font;
    ASSERT_TRUE(font.load(Font::bundledPath()));
    const TextBlock one = font.layout("LEVEL 3", 48, 0, TextAlign::Left);
    EXPECT_EQ(one.glyphs.size(), 6u);  // the space draws nothing
    EXPECT_GT(one.size.x, 100);
    EXPECT_NEAR(one.size.y, font.lineHeight(48), 0.01f);
    // Twice the size, twice the width.
    EXPECT_NEAR(font.layout("LEVEL 3", 96, 0, TextAlign::Left).size.x, 2 * one.size.x, 1);
    // Wrapped at spaces into a narrow box, right-aligned inside it.
    const TextBlock wrapped = font.layout("Park Before the Opponent", 40, 260, TextAlign::Right);
    // Two lines fall short of 2.5 line heights, so the text must break into at least three.
    EXPECT_GE(wrapped.size.y, 2.5f * font.lineHeight(40));
    // (Glyph quads reach past the letters by the distance field's margin.)
    for (const PlacedGlyph& g : wrapped.glyphs)
        EXPECT_LE(g.max.x, 260 + Font::kPadding * 40 / 48 + 0.5f);
    Font missing;
    LogCapture log;
    EXPECT_FALSE(missing.load("/no/such/font.ttf"));
    // A font that failed to load can still be asked for a layout and returns no glyphs.
    EXPECT_TRUE(missing.layout("x", 20, 0, TextAlign::Left).glyphs.empty());
    EXPECT_TRUE(log.mentions(LogLevel::Error, "/no/such/font.ttf"));
}
