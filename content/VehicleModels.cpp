/*
 * Turns a table of dimensions into a car made of extruded outlines, boxes and cylinders. build
 * first sets up the materials, then hangs the body parts under one "model" anchor and each wheel's
 * look under a wheel object the caller has already made. The parts are placed from the same
 * dimensions, so changing one dimension moves whatever leans on it. The caller must place the
 * wheel objects with wheelPosition, or they miss the arches cut at the same axle positions. The
 * returned materials and lamps are the caller's handles for later changes.
 */
#include "content/VehicleModels.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "content/PropKit.h"
#include "platform/render/MeshBuilder.h"

namespace parkline {

namespace {

using platform::GameObject;
using platform::Mesh;
using platform::MeshBuilder;
using Outline = std::vector<glm::vec2>;  // (z, y)

constexpr float kPi = std::numbers::pi_v<float>;
constexpr glm::vec4 kTrim{0.06f, 0.06f, 0.07f, 1};
constexpr glm::vec4 kTyre{0.07f, 0.07f, 0.075f, 1};
constexpr glm::vec4 kHeadlight{1.0f, 0.97f, 0.85f, 1};
constexpr glm::vec4 kTaillight{0.95f, 0.05f, 0.05f, 1};
// Shared by the tyre and by the outer face that the rim parts are stacked on, so the rim follows
// when the tyre gets wider.
constexpr float kTyreWidth = 0.24f;

// The outline moved inwards by `d` (counter-clockwise outline).
Outline inset(const Outline& o, float d) {
    // Each corner moves along the bisector of its two edge normals. A plain step of d would bring
    // the edges in by too little, so it is divided by the cosine between bisector and normal: at a
    // right angle that is 0.707, and d = 0.05 gives a step of 0.071.
    Outline out;
    const size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = o[(i + n - 1) % n], b = o[i], c = o[(i + 1) % n];
        // A quarter turn to the left points into the shape only while the outline runs
        // counter-clockwise; a clockwise outline would grow instead.
        auto inward = [](glm::vec2 e) { return glm::normalize(glm::vec2(-e.y, e.x)); };
        const glm::vec2 n1 = inward(b - a), n2 = inward(c - b);
        const glm::vec2 m = glm::normalize(n1 + n2);
        // The floor of 0.5 caps the step at 2 * d, so a sharp corner cannot shoot far past its
        // neighbours.
        out.push_back(b + m * (d / std::max(0.5f, glm::dot(m, n1))));
    }
    return out;
}

// A side profile extruded across the car (`width`), with a bevelled edge.
Mesh profile(const Outline& o, float width, float bevel) {
    // The outline is in (z, y); the extrusion runs along x.
    const glm::mat4 across = glm::rotate(glm::mat4(1), -kPi / 2, glm::vec3(0, 1, 0));
    Mesh m;
    // The turn about y sends the outline's first coordinate to +z, so the front stays in front.
    // The full outline gets the narrower slab and the inset one the full width: with width 1.9 and
    // bevel 0.05 they are 1.8 and 1.9 wide.
    m.append(MeshBuilder::extrusion(o, width - 2 * bevel), across);
    if (bevel > 0) m.append(MeshBuilder::extrusion(inset(o, bevel), width), across);
    m.updateBounds();
    return m;
}

// Appends one wheel arch to an outline running from rear to front along the underside. The angle
// goes from pi down to 0, so the points pass from the rear edge over the top to the front edge and
// keep the outline counter-clockwise. The radius is 12% larger than the wheel's for clearance:
// with r = 0.34, R is 0.381 and the top lies at 0.721.
void arch(Outline& o, float z, float r, float bottom) {
    const float R = r * 1.12f;
    o.push_back({z - R, bottom});
    for (int k = 0; k <= 8; ++k) {
        const float a = kPi - kPi * float(k) / 8;
        // The centre height r is also where wheelPosition puts the wheel, so the gap over the tyre
        // is even.
        o.push_back({z + R * std::cos(a), std::max(bottom, r + R * std::sin(a))});
    }
    o.push_back({z + R, bottom});
}

// Lower body: bumpers to bonnet and boot, with the wheel arches cut out.
Outline lowerBody(const VehicleModels::Shape& s) {
    const float h = s.length * 0.5f;
    // The points run counter-clockwise, as inset needs: forwards along the underside, up the front
    // face, then back over the bonnet and the shoulder line. The rear arch therefore has to come
    // before the front one.
    Outline o;
    o.push_back({-h + 0.08f, s.bottom});
    arch(o, s.rearAxle, s.wheelRadius, s.bottom);
    arch(o, s.frontAxle, s.wheelRadius, s.bottom);
    o.push_back({h - 0.08f, s.bottom});
    o.push_back({h, s.bottom + 0.12f});
    o.push_back({h, s.nose - 0.08f});
    o.push_back({h - 0.14f, s.nose});
    o.push_back({s.screenBase + 0.1f, s.belt});
    o.push_back({s.screenBase, s.belt + 0.02f});
    // With a Box rear the deck stays level up to the tail (1.72 for the truck's belt of 1.7); the
    // others run from the belt to the height of the rear face.
    const float rearTop = s.rear == VehicleModels::Rear::Box ? s.belt + 0.02f : s.belt;
    o.push_back({s.rearBase, rearTop});
    if (s.rear != VehicleModels::Rear::Box)
        o.push_back({-h + 0.12f, s.tail});
    else
        o.push_back({-h + 0.02f, rearTop});
    o.push_back({-h, s.tail - 0.1f});
    o.push_back({-h, s.bottom + 0.1f});
    return o;
}

// The windows' outline, counter-clockwise from the rear base. Its base lies 0.02 under the belt,
// so it dips into the lower body and leaves no slit.
Outline glasshouse(const VehicleModels::Shape& s) {
    return {{s.rearBase, s.belt - 0.02f},
            {s.screenBase, s.belt - 0.02f},
            {s.roofFront, s.roofHeight},
            {s.roofRear, s.roofHeight}};
}

// Puts the vehicle's name in front, such as "Sedan body", so that vehicles of different shape or
// paint ask for separate meshes and materials.
std::string key(const std::string& name, const char* part) {
    return name + " " + part;
}

// Adds a mesh that is already in the vehicle's own coordinates, hence the zero position. The
// material is handed on by name and colour, not by pointer. The lambda refers to the parameter, so
// it must not be called once this returns.
GameObject& shaped(GameObject& parent, const std::string& name, const char* part, Mesh mesh,
                   const std::shared_ptr<platform::Material>& mat) {
    const std::string k = key(name, part);
    GameObject& o = PropKit::part(
        parent, part, {0, 0, 0}, k, [&mesh] { return mesh; }, mat->name, mat->color);
    return o;
}

// One wheel's look, under its wheel object (axis along x; `side` -1 left).
void wheel(GameObject& w, const std::string& name, float r, float side,
           const VehicleModels::Parts& p) {
    // The side is part of the key because the rim parts are offset to the outer face and differ
    // between left and right; front and rear wheels share a key.
    const std::string wheelKey = name + (side < 0 ? " left" : " right") + " wheel";
    const glm::mat4 axle = glm::rotate(glm::mat4(1), kPi / 2, glm::vec3(0, 0, 1));
    auto add = [&](const char* part, const std::shared_ptr<platform::Material>& mat,
                   const std::function<Mesh()>& make) {
        PropKit::part(w, part, {0, 0, 0}, wheelKey + " " + part, make, mat->name, mat->color);
    };
    add("tyre", PropKit::material("tyre", kTyre), [&] {
        Mesh m;
        m.append(MeshBuilder::cylinder(r, kTyreWidth, 28), axle);
        m.updateBounds();
        return m;
    });
    // The tyre's outer face, away from the car on either side. Barrel, caliper and spokes are
    // centred 0.004, 0.014 and 0.026 beyond it, so the caliper lies in front of the barrel and
    // behind the spokes.
    const float face = side * (kTyreWidth * 0.5f);
    add("rimBarrel", PropKit::material("rim barrel", {0.12f, 0.12f, 0.13f, 1}), [&] {
        Mesh m;
        m.append(MeshBuilder::cylinder(r * 0.68f, 0.01f, 24),
                 glm::translate(glm::mat4(1), {face + side * 0.004f, 0, 0}) * axle);
        m.updateBounds();
        return m;
    });
    add("caliper", p.caliper, [&] {
        Mesh m;
        const glm::mat4 at =
            glm::translate(glm::mat4(1), {face + side * 0.014f, r * 0.34f, -r * 0.2f}) *
            glm::rotate(glm::mat4(1), 0.5f, glm::vec3(1, 0, 0));
        m.append(MeshBuilder::roundedBox({0.02f, r * 0.42f, r * 0.22f}, 0.008f, 1), at);
        m.updateBounds();
        return m;
    });
    add("rim", p.rim, [&] {
        Mesh m;
        const float x = face + side * 0.026f;
        // Each spoke is moved out by half its length before it is turned, so it starts at the hub;
        // swapping the matrices would break that.
        for (int k = 0; k < 5; ++k) {  // spokes
            const float a = 2 * kPi * float(k) / 5;
            m.append(MeshBuilder::box({0.02f, r * 0.62f, r * 0.13f}),
                     glm::translate(glm::mat4(1), {x, 0, 0}) *
                         glm::rotate(glm::mat4(1), a, glm::vec3(1, 0, 0)) *
                         glm::translate(glm::mat4(1), {0, r * 0.31f, 0}));
        }
        // Sixteen straight boxes make the ring. Each is 0.28 r long while a sixteenth of the
        // circle at 0.64 r is about 0.25 r, so neighbours overlap and the ring closes.
        for (int k = 0; k < 16; ++k) {  // the lip
            const float a = 2 * kPi * float(k) / 16;
            m.append(MeshBuilder::box({0.025f, r * 0.08f, r * 0.28f}),
                     glm::translate(glm::mat4(1), {x - side * 0.004f, 0, 0}) *
                         glm::rotate(glm::mat4(1), a, glm::vec3(1, 0, 0)) *
                         glm::translate(glm::mat4(1), {0, r * 0.64f, 0}));
        }
        m.append(MeshBuilder::cylinder(r * 0.16f, 0.03f, 12),
                 glm::translate(glm::mat4(1), {x, 0, 0}) * axle);
        m.updateBounds();
        return m;
    });
}

// Adds a head and a tail lamp per side and lists them in p as left head, left tail, right head,
// right tail. The two material names carry no vehicle name, so different vehicles ask for the same
// ones.
void lights(GameObject& root, const std::string& name, const VehicleModels::Shape& s,
            VehicleModels::Parts& p) {
    const float h = s.length * 0.5f;
    auto head = PropKit::material("headlight", kHeadlight);
    head->unlit = true;
    auto tail = PropKit::material("taillight", kTaillight);
    tail->unlit = true;
    for (float side : {-1.0f, 1.0f}) {
        const std::string sd = side < 0 ? "L" : "R";
        // The box is 0.1 deep and centred 0.03 behind the front end, so 0.02 of it stands out.
        // Left and right use one key, as their meshes are equal.
        GameObject& hl = PropKit::part(
            root, "headLight" + sd, {side * s.width * 0.33f, s.nose - 0.1f, h - 0.03f},
            key(name, "headlight"),
            [&] {
                return MeshBuilder::roundedBox({s.width * 0.22f, 0.1f, 0.1f}, 0.03f, 2);
            },
            "headlight", kHeadlight);
        GameObject& tl = PropKit::part(
            root, "tailLight" + sd, {side * s.width * 0.36f, s.tail - 0.13f, -h + 0.02f},
            key(name, "taillight"),
            [&] {
                return MeshBuilder::roundedBox({s.width * 0.2f, 0.1f, 0.08f}, 0.03f, 2);
            },
            "taillight", kTaillight);
        p.lights.push_back(&hl);
        p.lights.push_back(&tl);
    }
}

void trim(GameObject& root, const std::string& name, const VehicleModels::Shape& s) {
    const float h = s.length * 0.5f;
    // With its depth of 0.16 centred 0.05 inside each end, the bumper stands 0.03 proud of the
    // body.
    const glm::vec3 bumper{s.width + 0.02f, 0.2f, 0.16f};
    for (float end : {-1.0f, 1.0f})
        PropKit::part(
            root, end > 0 ? "frontBumper" : "rearBumper", {0, s.bottom + 0.12f, end * (h - 0.05f)},
            key(name, "bumper"), [&] { return MeshBuilder::roundedBox(bumper, 0.07f, 2); },
            "vehicle trim", kTrim);
    PropKit::part(
        root, "grille", {0, (s.bottom + s.nose) * 0.5f + 0.05f, h - 0.01f}, key(name, "grille"),
        [&] {
            return MeshBuilder::box({s.width * 0.36f, 0.12f, 0.04f});
        },
        "vehicle trim", kTrim);
    for (float side : {-1.0f, 1.0f})
        PropKit::part(
            root, side < 0 ? "mirrorL" : "mirrorR",
            {side * (s.width * 0.5f + 0.05f), s.belt + 0.08f, s.screenBase - 0.15f},
            key(name, "mirror"),
            [] {
                return MeshBuilder::roundedBox({0.12f, 0.1f, 0.16f}, 0.03f, 2);
            },
            "vehicle trim", kTrim);
}

// Builds the chosen shape as a single mesh. Whatever is not Roof or Lip ends up as the wing, None
// included, so the caller must test for None first.
void spoiler(GameObject& root, const std::string& name, const VehicleModels::Shape& s,
             const std::shared_ptr<platform::Material>& mat) {
    using S = VehicleModels::Spoiler;
    const float h = s.length * 0.5f;
    Mesh m;
    if (s.spoiler == S::Roof) {
        // A positive turn about x lowers the front edge and lifts the rear one.
        m.append(MeshBuilder::roundedBox({s.width * 0.82f, 0.05f, 0.28f}, 0.02f, 1),
                 glm::translate(glm::mat4(1), {0, s.roofHeight + 0.02f, s.roofRear - 0.08f}) *
                     glm::rotate(glm::mat4(1), 0.2f, glm::vec3(1, 0, 0)));
    } else if (s.spoiler == S::Lip) {
        m.append(MeshBuilder::roundedBox({s.width * 0.86f, 0.05f, 0.16f}, 0.02f, 1),
                 glm::translate(glm::mat4(1), {0, s.tail + 0.03f, -h + 0.12f}));
    } else {
        // The blade's height above the rear face is also the height of its posts: with tail at
        // 0.94 they run from 0.94 to 1.22. The end plates sit at 0.48 of the width, the blade's
        // own half-width.
        const float top = s.tail + 0.28f;
        m.append(MeshBuilder::roundedBox({s.width * 0.96f, 0.04f, 0.32f}, 0.015f, 1),
                 glm::translate(glm::mat4(1), {0, top, -h + 0.2f}) *
                     glm::rotate(glm::mat4(1), 0.12f, glm::vec3(1, 0, 0)));
        for (float side : {-1.0f, 1.0f})
            m.append(
                MeshBuilder::box({0.05f, 0.28f, 0.12f}),
                glm::translate(glm::mat4(1), {side * s.width * 0.3f, top - 0.14f, -h + 0.22f}));
        for (float side : {-1.0f, 1.0f})
            m.append(
                MeshBuilder::box({0.02f, 0.14f, 0.36f}),
                glm::translate(glm::mat4(1), {side * s.width * 0.48f, top + 0.02f, -h + 0.2f}));
    }
    m.updateBounds();
    shaped(root, name, "spoiler", m, mat);
}

}  // namespace

// Even indices are left; 0 and 1 are front. The height equals the radius, so the tyre touches the
// ground at y = 0. For a width of 1.9 the wheel's centre is 0.85 out, and half a tyre takes its
// face to 0.97, 0.02 beyond the body's side.
glm::vec3 VehicleModels::wheelPosition(const Shape& s, int i) {
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;  // left is -X
    return {side * (s.width * 0.5f - 0.1f), s.wheelRadius, i < 2 ? s.frontAxle : s.rearAxle};
}

// Sets up the materials before the parts that use their names. body2 and spoiler are made even
// when no part uses them; hasBody2 tells the caller about the first, the shape's spoiler field
// about the second. A null entry in wheels leaves that wheel without a look.
VehicleModels::Parts VehicleModels::build(GameObject& parent, const std::string& name,
                                          const Shape& s, const glm::vec4& paint,
                                          const std::array<GameObject*, 4>& wheels) {
    Parts p;
    p.body = PropKit::material(key(name, "body"), paint);
    p.body->specular = 0.6f;
    p.body->shininess = 48;
    p.body2 = PropKit::material(key(name, "body2"), glm::vec4(1));
    p.body2->specular = 0.5f;
    p.glass = PropKit::material(key(name, "glass"), {0.2f, 0.24f, 0.28f, 1});
    p.glass->specular = 0.9f;
    p.glass->shininess = 80;
    p.rim = PropKit::material(key(name, "rim"), {0.78f, 0.8f, 0.82f, 1});
    p.rim->specular = 0.8f;
    p.caliper = PropKit::material(key(name, "caliper"), {0.35f, 0.35f, 0.38f, 1});
    // Starts in the body's paint but is a material of its own, so the spoiler can be coloured
    // apart.
    p.spoiler = PropKit::material(key(name, "spoiler"), paint);
    p.spoiler->specular = 0.6f;

    GameObject& body = PropKit::anchor(parent, "model");
    shaped(body, name, "body", profile(lowerBody(s), s.width, 0.05f), p.body);
    shaped(body, name, "glass", profile(glasshouse(s), s.width * 0.84f, 0.02f), p.glass);
    // The roof and the pillars between the windows, in the paint.
    Mesh roof;
    // Roof and pillars are a little wider than the glass (0.86 and 0.85 of the width against
    // 0.84), so the paint stands outside the windows.
    roof.append(
        MeshBuilder::roundedBox({s.width * 0.86f, 0.06f, s.roofFront - s.roofRear + 0.04f}, 0.025f,
                                2),
        glm::translate(glm::mat4(1), {0, s.roofHeight + 0.01f, (s.roofFront + s.roofRear) * 0.5f}));
    const float pillarH = s.roofHeight - s.belt;
    // Each box runs right across the car and so gives the pillar on both sides: one pair at the
    // middle of the roof, one just ahead of its rear edge.
    for (float z : {(s.roofFront + s.roofRear) * 0.5f, s.roofRear + 0.04f})
        roof.append(MeshBuilder::box({s.width * 0.85f, pillarH, 0.09f}),
                    glm::translate(glm::mat4(1), {0, s.belt + pillarH * 0.5f, z}));
    roof.updateBounds();
    shaped(body, name, "roof", roof, p.body);
    if (s.rear == Rear::Bed) {
        Mesh bed;
        // The side walls run from 0.05 ahead of the tail to the rear window: with length 4.3 and
        // rearBase -0.62, len is 1.48, from -2.1 to -0.62.
        const float h = s.length * 0.5f, len = s.rearBase + h - 0.05f;
        for (float side : {-1.0f, 1.0f})
            bed.append(MeshBuilder::box({0.06f, 0.3f, len}),
                       glm::translate(glm::mat4(1), {side * (s.width * 0.5f - 0.03f),
                                                     s.belt + 0.13f, -h + 0.05f + len * 0.5f}));
        bed.append(MeshBuilder::box({s.width, 0.3f, 0.06f}),
                   glm::translate(glm::mat4(1), {0, s.belt + 0.13f, -h + 0.05f}));
        bed.updateBounds();
        shaped(body, name, "bed", bed, p.body);
    }
    if (s.cargoTop > 0) {
        // The box starts 0.3 under the belt, so it sinks into the body. For the truck (belt 1.7,
        // cargoTop 3.1, cargoFront 2.15, length 8) it reaches from 1.4 to 3.1 in height and from
        // -4 to 2.15 in z.
        const float h = s.length * 0.5f, len = s.cargoFront + h;
        PropKit::part(body, "cargo", {0, (s.belt - 0.3f + s.cargoTop) * 0.5f, -h + len * 0.5f},
                      key(name, "cargo"),
                      [&] {
                          return MeshBuilder::roundedBox(
                              {s.width + 0.04f, s.cargoTop - s.belt + 0.3f, len}, 0.06f, 2);
                      },
                      key(name, "cargo"), {0.86f, 0.87f, 0.9f, 1});
    }
    if (s.roofSign) {
        // The sign's underside lies at roofHeight + 0.04, level with the top of the roof panel.
        p.hasBody2 = true;
        PropKit::part(
            body, "roofSign", {0, s.roofHeight + 0.14f, (s.roofFront + s.roofRear) * 0.5f},
            key(name, "sign"),
            [] {
                return MeshBuilder::roundedBox({0.6f, 0.2f, 0.25f}, 0.05f, 2);
            },
            p.body2->name, p.body2->color);
    }
    if (s.sideStripe) {
        // One box through the whole body makes both stripes: it is 0.012 wider and shows 0.006 on
        // each side. On the Hatchback it ends 1.18 from the middle, short of the arches, which
        // begin near 1.23.
        p.hasBody2 = true;
        PropKit::part(
            body, "sideStripe", {0, (s.belt + s.bottom) * 0.5f + 0.08f, 0}, key(name, "stripe"),
            [&] {
                return MeshBuilder::box({s.width + 0.012f, 0.12f, s.length * 0.55f});
            },
            p.body2->name, p.body2->color);
    }
    trim(body, name, s);
    lights(body, name, s, p);
    if (s.spoiler != Spoiler::None) spoiler(body, name, s, p.spoiler);
    for (int i = 0; i < 4; ++i)
        if (GameObject* w = wheels[size_t(i)])
            wheel(*w, name, s.wheelRadius, i % 2 == 0 ? -1.0f : 1.0f, p);
    return p;
}

}  // namespace parkline
