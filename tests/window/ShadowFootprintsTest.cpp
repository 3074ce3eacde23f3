/*
 * Checks the flat shadow outlines made from a caster's mesh, its placement and the sun's
 * direction. A round goes begin(), add() for the caster, then finish(), which returns the mesh to
 * measure. Area, height and centre are enough to tell whether the outline is right.
 */
#include "platform/window/ShadowFootprints.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

using namespace platform;

namespace {

// Adds up the triangles, each being half the length of its edges' cross product. Overlapping
// triangles count twice, so an outline drawn twice would show as too large.
float area(const Mesh& m) {
    float a = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 p = m.vertices[m.indices[i]].position,
                        q = m.vertices[m.indices[i + 1]].position,
                        r = m.vertices[m.indices[i + 2]].position;
        a += 0.5f * glm::length(glm::cross(q - p, r - p));
    }
    return a;
}

// A 2 x 2 x 4 box standing on the ground at `x`.
glm::mat4 standing(float x) {
    // The box is 2 high and centred on its origin, so raising it by 1 puts its base at y = 0.
    return glm::translate(glm::mat4(1.0f), {x, 1.0f, 0.0f});
}

}  // namespace

TEST(ShadowFootprints, FlattensTheHullAlongTheSunOnceEach) {
    const Mesh box = MeshBuilder::box({2, 2, 4});
    struct Case {
        glm::vec3 sun;
        float area;
    };
    // Straight down: the base. At 45 degrees along x: stretched by its height.
    for (const Case& c :
         {Case{{0, -1, 0}, 8.0f}, Case{glm::normalize(glm::vec3(1, -1, 0)), 16.0f}}) {
        // Straight down the outline is 2 * 4 = 8. At 45 degrees the top shifts by the height of 2,
        // giving (2 + 2) * 4 = 16.
        ShadowFootprints f;
        f.begin(c.sun, 0.0f);
        f.add(&box, box, standing(0));
        const Mesh& m = *f.finish();
        EXPECT_NEAR(area(m), c.area, 1e-3f);
        for (const Vertex& v : m.vertices)
            EXPECT_FLOAT_EQ(v.position.y, 0.0f);
    }
}

TEST(ShadowFootprints, FollowsACasterThatMoved) {
    const Mesh box = MeshBuilder::box({2, 2, 4});
    ShadowFootprints f;
    // One object serves all rounds: the repeated 0 covers a caster at rest, and 5 one that moved
    // since.
    for (float x : {0.0f, 0.0f, 5.0f}) {
        f.begin({0, -1, 0}, 0.0f);
        f.add(&box, box, standing(x));
        const Mesh& m = *f.finish();
        EXPECT_NEAR(0.5f * (m.boundsMin().x + m.boundsMax().x), x, 1e-4f);
        EXPECT_NEAR(area(m), 8.0f, 1e-3f);
    }
}

TEST(ShadowFootprints, HullDropsInnerAndRepeatedPoints) {
    const auto h = ShadowFootprints::hull({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {1, 1}});
    EXPECT_EQ(h.size(), 4u);
}
