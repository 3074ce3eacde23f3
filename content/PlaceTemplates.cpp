#include "content/PlaceTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/PropKit.h"
#include "content/VehicleTemplates.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/ProceduralTexture.h"
#include "world/IconData.h"
#include "world/SceneryNumbers.h"
#include "world/TemplateCatalogue.h"

namespace parkline {

namespace {

using platform::GameObject;
using platform::Mesh;
using platform::MeshBuilder;
using N = SceneryNumbers;

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1), p);
}

// Looks are built about the middle of the solid box, which stands on the ground.
Mesh carLook(glm::vec3 s) {
    Mesh m;
    m.append(MeshBuilder::roundedBox({s.x, s.y * 0.5f, s.z}, 0.12f), at({0, -s.y * 0.2f, 0}));
    m.append(MeshBuilder::roundedBox({s.x * 0.86f, s.y * 0.42f, s.z * 0.5f}, 0.15f),
             at({0, s.y * 0.26f, -s.z * 0.05f}));
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.32f, 0.32f})
            m.append(MeshBuilder::box({0.25f, 0.62f, 0.62f}), at({x * s.x, -s.y * 0.28f, z * s.z}));
    return m;
}
Mesh treeLook(glm::vec3 s) {
    Mesh m;
    m.append(MeshBuilder::cylinder(s.x * 0.35f, s.y * 0.5f, 10), at({0, -s.y * 0.25f, 0}));
    m.append(MeshBuilder::sphere(1.6f, 8, 12), at({0, s.y * 0.2f, 0}));
    m.append(MeshBuilder::sphere(1.1f, 8, 12), at({0.4f, s.y * 0.45f, 0.2f}));
    return m;
}
Mesh benchLook(glm::vec3 s) {
    Mesh m;
    m.append(MeshBuilder::box({s.x, 0.08f, s.z}), at({0, 0, 0}));
    m.append(MeshBuilder::box({s.x, 0.4f, 0.06f}), at({0, 0.25f, -s.z * 0.45f}));
    for (float x : {-0.42f, 0.42f})
        m.append(MeshBuilder::box({0.08f, s.y * 0.5f, s.z * 0.8f}), at({x * s.x, -s.y * 0.25f, 0}));
    return m;
}
Mesh bollardLook(glm::vec3 s) {
    Mesh m = MeshBuilder::cylinder(s.x * 0.5f, s.y, 12);
    m.append(MeshBuilder::sphere(s.x * 0.5f, 6, 12), at({0, s.y * 0.5f, 0}));
    return m;
}
Mesh craneLook(glm::vec3 s) {
    // Four legs, a deck, a tower and a long boom over the quay.
    Mesh m;
    m.append(MeshBuilder::box({0.6f, s.y, 0.6f}), at({-s.x * 0.45f, 0, -s.z * 0.45f}));
    for (glm::vec2 c :
         {glm::vec2(0.45f, -0.45f), glm::vec2(-0.45f, 0.45f), glm::vec2(0.45f, 0.45f)})
        m.append(MeshBuilder::box({0.6f, s.y, 0.6f}), at({c.x * s.x, 0, c.y * s.z}));
    m.append(MeshBuilder::box({s.x, 1.2f, s.z}), at({0, s.y * 0.5f, 0}));
    m.append(MeshBuilder::box({2.5f, 8, 2.5f}), at({0, s.y * 0.5f + 4.6f, 0}));
    m.append(MeshBuilder::box({1.2f, 1.2f, 36}), at({0, s.y * 0.5f + 8.0f, 8}));
    return m;
}
Mesh boxLook(glm::vec3 s) {
    return MeshBuilder::box(s);
}
// A slab seen only from below and at its edges: the follow camera, up
// above, looks through it at the car, while its shadow darkens the deck.
Mesh ceilingLook(glm::vec3 s) {
    auto face = [](glm::vec3 at, float angle, glm::vec3 axis) {
        return glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(angle), axis);
    };
    Mesh m;
    const glm::vec3 x(1, 0, 0), z(0, 0, 1);
    m.append(MeshBuilder::plane(s.x, s.z), face({0, -s.y * 0.5f, 0}, 180, x));
    const Mesh side = MeshBuilder::plane(s.x, s.y), end = MeshBuilder::plane(s.y, s.z);
    // Edges seen from outside and in: a band round the deck at the
    // ceiling's height outlines the building from the camera above.
    for (float turn : {0.0f, 180.0f}) {
        m.append(side, face({0, 0, s.z * 0.5f}, 90 + turn, x));
        m.append(side, face({0, 0, -s.z * 0.5f}, -90 + turn, x));
        m.append(end, face({s.x * 0.5f, 0, 0}, -90 + turn, z));
        m.append(end, face({-s.x * 0.5f, 0, 0}, 90 + turn, z));
    }
    return m;
}
Mesh roadArrowLook(glm::vec3 s) {
    const Mesh flat = MeshBuilder::extrusion({{-0.25f, -1.2f},
                                              {0.25f, -1.2f},
                                              {0.25f, 0.2f},
                                              {0.6f, 0.2f},
                                              {0, 1.2f},
                                              {-0.6f, 0.2f},
                                              {-0.25f, 0.2f}},
                                             s.y);
    // The outline is drawn in x-y; lay it on the ground pointing along +z.
    Mesh m;
    m.append(flat, glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0)));
    return m;
}

struct Place {
    int32_t number;
    const char* name;
    glm::vec3 size;  // the solid box, standing on the ground
    const char* material;
    glm::vec4 colour;
    bool solid;  // hittable, with a crash icon anchor; else look only
    Mesh (*look)(glm::vec3 size);
};

const Place places[] = {
    {N::kParkedCar,
     "Parked Car",
     VehicleTemplates::carSize,
     "parked car",
     {0.22f, 0.38f, 0.62f, 1},
     true,
     carLook},
    {N::kTree, "Tree", {0.6f, 5.0f, 0.6f}, "tree", {0.22f, 0.5f, 0.2f, 1}, true, treeLook},
    {N::kBench, "Bench", {1.6f, 0.9f, 0.5f}, "bench", {0.55f, 0.36f, 0.2f, 1}, true, benchLook},
    {N::kBollard,
     "Bollard",
     {0.25f, 0.9f, 0.25f},
     "bollard",
     {0.95f, 0.75f, 0.1f, 1},
     true,
     bollardLook},
    {N::kBuilding, "Building", {1, 1, 1}, "building", {1, 1, 1, 1}, true, boxLook},
    {N::kCrane, "Crane", {9.0f, 14.0f, 9.0f}, "crane", {0.95f, 0.55f, 0.1f, 1}, true, craneLook},
    {N::kPillar, "Pillar", {0.6f, 3.2f, 0.6f}, "pillar", {0.7f, 0.7f, 0.68f, 1}, true, boxLook},
    {N::kPaint, "Paint", {1, 0.01f, 1}, "road paint", {0.95f, 0.95f, 0.92f, 1}, false, boxLook},
    {N::kCeiling, "Ceiling", {1, 1, 1}, "ceiling", {0.62f, 0.62f, 0.6f, 1}, false, ceilingLook},
    {N::kRoadArrow,
     "Road Arrow",
     {1, 0.01f, 1},
     "road paint",
     {0.95f, 0.95f, 0.92f, 1},
     false,
     roadArrowLook},
};

void build(GameObject& root, const Place& p) {
    if (p.solid) {
        PropKit::anchor(root, "TargetPosition", {0, p.size.y + 0.6f, 0});
        root.addComponent<IconData>();
        PropKit::solid(root, {0, p.size.y * 0.5f, 0}, p.size);
    } else {
        root.setTag("ignore");
    }
    auto& look = PropKit::part(
        root, "mesh", {0, p.size.y * 0.5f, 0}, std::string(p.name) + " look",
        [&p] { return p.look(p.size); }, p.material, p.colour);
    if (p.number != N::kBuilding) return;
    // Windows on every face; a typical block shows a few across and many up.
    auto* view = look.getComponent<platform::MeshView>();
    if (view && view->material && !view->material->texture) {
        view->material->texture =
            platform::ProceduralTexture::facade({0.8f, 0.76f, 0.7f, 1}, {0.42f, 0.58f, 0.76f, 1});
        view->material->textureScale = {4, 8};
    }
}

}  // namespace

void PlaceTemplates::add(TemplateCatalogue& c) {
    for (const auto& p : places)
        c.add(p.number, p.name, [&p](GameObject& r) { build(r, p); });
}

}  // namespace parkline
