/*
 * Builds a parking-lot scene in code: ground, markings, parked cars, props and cameras, with a
 * player car and HUD unless only props are asked for. One Kit supplies the meshes and materials,
 * and small helpers assemble them into named object trees under a parent. DemoScene::build() runs
 * the steps in order and collects references to the main objects in its result. Object names
 * matter, because later steps and the DemoDrive component find the bay, the steering wheel and the
 * car's wheels by name. At run time DemoDrive moves the car and DemoFollow places the camera from
 * the car's pose.
 */
#include "platform/testsupport/DemoScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/CameraView.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SteeringDial.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiKit.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using MeshPtr = std::shared_ptr<Mesh>;
using MaterialPtr = std::shared_ptr<Material>;

MeshPtr share(Mesh m) {
    return std::make_shared<Mesh>(std::move(m));
}

// A side profile (z forward, y up) extruded to `width` across X.
MeshPtr profile(const std::vector<vec2>& zy, float width) {
    Mesh m;
    // The turn of -90 degrees about Y carries +X to +Z and +Z to -X, which brings the profile's
    // first coordinate to the car's forward axis and the extrusion across it.
    m.append(MeshBuilder::extrusion(zy, width),
             glm::mat4_cast(glm::angleAxis(glm::radians(-90.0f), vec3(0, 1, 0))));
    return share(std::move(m));
}

MaterialPtr material(const char* name, vec4 color, float specular = 0.1f) {
    auto m = std::make_shared<Material>(name, color);
    m->specular = specular;
    return m;
}

// Tiling paint sampled without filtering: on the biggest surfaces filtering
// is the dearest part of the frame for a software rasteriser.
std::shared_ptr<Texture> crisp(std::shared_ptr<Texture> t) {
    // Changes the given texture in place and hands the same pointer back, so a call can wrap a
    // freshly made texture.
    t->smooth = false;
    t->mipmaps = false;
    return t;
}

// Shared meshes and materials of the scene: every prop of a kind uses the
// same pair, so they draw as one instanced batch.
struct Kit {
    // Points are (z, y) pairs: the body runs from -2.22 to 2.22, and its underside is 0.3 above
    // the ground.
    MeshPtr carBody = profile({{-2.15f, 0.3f},
                               {2.15f, 0.3f},
                               {2.22f, 0.55f},
                               {2.08f, 0.8f},
                               {1.0f, 0.96f},
                               {-1.6f, 0.99f},
                               {-2.12f, 0.93f},
                               {-2.22f, 0.6f}},
                              1.86f);
    // The cabin starts at 0.95, just under the body's top edge of 0.96 to 0.99, so no gap opens
    // between them. The roof overlaps the cabin's top by 0.02 in the same way.
    MeshPtr carCabin =
        profile({{-1.5f, 0.95f}, {0.98f, 0.95f}, {0.36f, 1.44f}, {-1.18f, 1.44f}}, 1.62f);
    MeshPtr carRoof = profile({{-1.16f, 1.42f}, {0.34f, 1.42f}, {0.3f, 1.5f}, {-1.1f, 1.5f}}, 1.5f);
    MeshPtr bumper = share(MeshBuilder::box({1.9f, 0.22f, 0.25f}));
    MeshPtr wheel = share(MeshBuilder::cylinder(0.36f, 0.28f, 10));
    // Slightly longer than the tyre, 0.3 against 0.28, so its faces stand proud of the tyre
    // instead of lying in the same plane.
    MeshPtr rim = share(MeshBuilder::cylinder(0.22f, 0.3f, 6));
    MeshPtr lamp = share(MeshBuilder::box({0.42f, 0.14f, 0.06f}));
    MeshPtr cone = share(MeshBuilder::cone(0.2f, 0.62f, 10));
    MeshPtr coneBase = share(MeshBuilder::box({0.48f, 0.05f, 0.48f}));
    MeshPtr coneBand = share(MeshBuilder::cylinder(0.135f, 0.09f, 10));
    // A unit cube, so the scale a caller passes to part() is the finished size. Lamp arms,
    // barriers, the gate post and buildings rely on this.
    MeshPtr box = share(MeshBuilder::box({1, 1, 1}));
    MeshPtr pole = share(MeshBuilder::cylinder(0.09f, 6.0f, 8));
    MeshPtr trunk = share(MeshBuilder::cylinder(0.18f, 2.2f, 6));
    MeshPtr crown = share(MeshBuilder::sphere(1.5f, 5, 8));
    MeshPtr crownTop = share(MeshBuilder::sphere(1.0f, 5, 8));
    MeshPtr kerb = share(MeshBuilder::box({1, 0.22f, 0.35f}));
    MeshPtr barrierArm = share(MeshBuilder::box({5.0f, 0.14f, 0.14f}));
    MeshPtr ground = share(MeshBuilder::plane(70, 60, {14, 12}, 14));
    MeshPtr grass = share(MeshBuilder::plane(600, 600, {120, 120}, 12));

    MaterialPtr glass = material("glass", {0.10f, 0.14f, 0.18f, 1}, 0.9f);
    MaterialPtr tyre = material("tyre", {0.07f, 0.07f, 0.08f, 1}, 0.05f);
    MaterialPtr chrome = material("rim", {0.78f, 0.8f, 0.84f, 1}, 0.8f);
    MaterialPtr headLight = material("headlight", {1.0f, 0.97f, 0.85f, 1});
    MaterialPtr tailLight = material("taillight", {0.85f, 0.05f, 0.05f, 1});
    MaterialPtr coneOrange = material("cone", {1.0f, 0.42f, 0.05f, 1}, 0.2f);
    MaterialPtr white = material("white", {0.95f, 0.95f, 0.95f, 1}, 0.2f);
    MaterialPtr dark = material("dark", {0.12f, 0.12f, 0.13f, 1}, 0.1f);
    MaterialPtr concrete = material("concrete", {0.72f, 0.70f, 0.66f, 1}, 0.05f);
    MaterialPtr striped = material("striped", vec4(1), 0.2f);
    MaterialPtr kerbPaint = material("kerb", vec4(1), 0.1f);
    MaterialPtr bark = material("bark", {0.38f, 0.26f, 0.16f, 1});
    MaterialPtr leaves = material("leaves", {0.22f, 0.52f, 0.2f, 1}, 0.05f);
    MaterialPtr leavesLight = material("leaves2", {0.36f, 0.64f, 0.24f, 1}, 0.05f);
    MaterialPtr asphalt = material("asphalt", vec4(1), 0.0f);
    MaterialPtr grassMat = material("grass", {0.40f, 0.62f, 0.27f, 1}, 0.0f);
    MaterialPtr lampGlow = material("lamp", {1.0f, 0.95f, 0.75f, 1});
    MaterialPtr windows = material("windows", vec4(1), 0.1f);
    // Filled in the constructor. The parked cars cycle through it by modulo and the player car
    // takes index 4, so at least five entries are needed.
    std::vector<MaterialPtr> paints;

    // The member initialisers have already created the materials here; this sets the fields that
    // material() does not take.
    Kit() {
        glass->shininess = 80;
        headLight->unlit = tailLight->unlit = lampGlow->unlit = true;
        striped->texture =
            ProceduralTexture::stripes({0.9f, 0.1f, 0.08f, 1}, {0.97f, 0.97f, 0.97f, 1}, 4);
        striped->textureScale = {2.5f, 0.5f};
        kerbPaint->texture =
            crisp(ProceduralTexture::checks({0.85f, 0.12f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, 2));
        asphalt->texture = crisp(ProceduralTexture::asphalt({0.30f, 0.31f, 0.33f, 1}));
        windows->texture =
            crisp(ProceduralTexture::facade({0.86f, 0.82f, 0.74f, 1}, {0.45f, 0.62f, 0.8f, 1}));
        for (vec4 c :
             {vec4(0.85f, 0.1f, 0.1f, 1), vec4(0.1f, 0.35f, 0.85f, 1), vec4(0.95f, 0.95f, 0.95f, 1),
              vec4(0.15f, 0.15f, 0.17f, 1), vec4(0.95f, 0.75f, 0.1f, 1), vec4(0.2f, 0.6f, 0.35f, 1),
              vec4(0.6f, 0.62f, 0.66f, 1)})
            paints.push_back(material("paint", c, 0.6f));
    }
};

// Creates a child object showing a shared mesh and material. The position, rotation in degrees and
// scale are relative to the parent, and the object is returned so that callers can adjust its
// MeshView.
GameObject& part(Engine& e, GameObject& parent, const char* name, const MeshPtr& mesh,
                 const MaterialPtr& mat, vec3 pos, vec3 euler = vec3(0), vec3 scale = vec3(1)) {
    GameObject& o = e.createObject(name, &parent);
    o.setLocalPosition(pos);
    o.setLocalRotation(eulerDegrees(euler));
    o.setLocalScale(scale);
    o.addComponent<MeshView>(mesh, mat);
    return o;
}

GameObject& sprite(Engine& e, GameObject& parent, const char* name, const std::string& spriteName,
                   vec4 color, vec3 pos, vec2 size, float yaw = 0) {
    GameObject& o = e.createObject(name, &parent);
    // The lift of 0.01 keeps flat markings from flickering against the ground at height 0. Callers
    // add a few thousandths more where markings overlap.
    o.setLocalPosition(pos + vec3(0, 0.01f, 0));
    o.setLocalRotation(eulerDegrees(0, yaw, 0));
    auto& s = o.addComponent<SpriteView>();
    s.sprite = spriteName;
    s.color = color;
    s.size = size;
    return o;
}

// The car's origin is on the ground under its middle, with +Z towards the front. The parent may be
// null, as for the player car, which then stands outside the World object.
GameObject& carModel(Engine& e, const Kit& k, GameObject* parent, const char* name, vec3 pos,
                     float yaw, const MaterialPtr& paint) {
    GameObject& c = e.createObject(name, parent);
    c.setLocalPosition(pos);
    c.setLocalRotation(eulerDegrees(0, yaw, 0));
    part(e, c, "body", k.carBody, paint, vec3(0));
    part(e, c, "cabin", k.carCabin, k.glass, vec3(0));
    part(e, c, "roof", k.carRoof, paint, vec3(0));
    part(e, c, "bumperFront", k.bumper, k.dark, {0, 0.4f, 2.12f});
    part(e, c, "bumperBack", k.bumper, k.dark, {0, 0.4f, -2.12f});
    // Where the sun casts no shadow, a soft patch under the car.
    auto* blob = sprite(e, c, "blobShadow", "shadow_round", vec4(1), vec3(0), {3.0f, 5.6f})
                     .getComponent<SpriteView>();
    blob->lit = false;
    blob->maxQuality = 1;
    for (float side : {-1.0f, 1.0f}) {
        part(e, c, "headlight", k.lamp, k.headLight, {side * 0.6f, 0.68f, 2.17f});
        part(e, c, "taillight", k.lamp, k.tailLight, {side * 0.62f, 0.8f, -2.19f});
        for (float z : {1.35f, -1.35f}) {
            // The wheel is an empty holder with the tyre and rim beneath it. DemoDrive overwrites
            // the holder's rotation for rolling and steering, so the fixed turn that lays the
            // cylinders on their side has to stay on the children. The holder must also remain a
            // direct child of the car with one of these two names, or DemoDrive will not turn it.
            GameObject& w = e.createObject(z > 0 ? "frontWheel" : "rearWheel", &c);
            w.setLocalPosition({side * 0.84f, 0.36f, z});
            // The 90 degree turn about Z brings the cylinder's axis from Y to X, the axle
            // direction.
            part(e, w, "tyre", k.wheel, k.tyre, vec3(0), {0, 0, 90});
            part(e, w, "rim", k.rim, k.chrome, vec3(side * 0.01f, 0, 0), {0, 0, 90});
        }
    }
    return c;
}

void cone(Engine& e, const Kit& k, GameObject& parent, vec3 pos) {
    GameObject& c = e.createObject("cone", &parent);
    c.setLocalPosition(pos);
    part(e, c, "base", k.coneBase, k.coneOrange, {0, 0.025f, 0});
    part(e, c, "body", k.cone, k.coneOrange, {0, 0.36f, 0});
    part(e, c, "band", k.coneBand, k.white, {0, 0.42f, 0}).getComponent<MeshView>()->castShadows =
        false;
}

// Scaling happens about the object's origin at the foot of the trunk, so a tree of any size still
// stands on pos. The crown of radius 1.5 at height 3 reaches down to 1.5 and hides the trunk's top
// at 2.2.
void tree(Engine& e, const Kit& k, GameObject& parent, vec3 pos, float size) {
    GameObject& t = e.createObject("tree", &parent);
    t.setLocalPosition(pos);
    t.setLocalScale(vec3(size));
    part(e, t, "trunk", k.trunk, k.bark, {0, 1.1f, 0});
    part(e, t, "crown", k.crown, k.leaves, {0, 3.0f, 0});
    part(e, t, "crownTop", k.crownTop, k.leavesLight, {0.3f, 4.0f, 0.2f});
}

// The arm extends along the post's own +Z, so yaw chooses the side it reaches over. lot() passes
// 180 to turn the arms from z = 15.5 back towards the bays.
void lampPost(Engine& e, const Kit& k, GameObject& parent, vec3 pos, float yaw) {
    GameObject& l = e.createObject("lamp", &parent);
    l.setLocalPosition(pos);
    l.setLocalRotation(eulerDegrees(0, yaw, 0));
    part(e, l, "pole", k.pole, k.dark, {0, 3.0f, 0});
    part(e, l, "arm", k.box, k.dark, {0, 5.95f, 0.6f}, vec3(0), {0.12f, 0.12f, 1.3f});
    part(e, l, "light", k.box, k.lampGlow, {0, 5.86f, 1.1f}, vec3(0), {0.35f, 0.06f, 0.6f});
}

void building(Engine& e, const Kit& k, GameObject& parent, vec3 pos, vec3 size) {
    // One window every three metres.
    GameObject& b = part(e, parent, "building", k.box, k.windows, pos + vec3(0, size.y * 0.5f, 0),
                         vec3(0), size);
    MeshView& view = *b.getComponent<MeshView>();
    // The tiling depends on the building's size, so it is set through ownMaterial() and not on the
    // material in the kit. A front of 18 by 12 gets 6 by 4 repeats.
    view.ownMaterial().textureScale = vec2(std::round(size.x / 3), std::round(size.y / 3));
    // The roof is a child of parent, not of the building, whose scale would stretch it. Half its
    // thickness, 0.15, sets it on the walls, and it overhangs them by 0.2 on each side.
    part(e, parent, "roof", k.box, k.concrete, pos + vec3(0, size.y + 0.15f, 0), vec3(0),
         {size.x + 0.4f, 0.3f, size.z + 0.4f});
}

// ---- Markings ----

constexpr vec4 kLineWhite{0.96f, 0.96f, 0.94f, 0.95f};
constexpr vec4 kLineYellow{1.0f, 0.82f, 0.12f, 1.0f};
// lot() also reports this as DemoScene::bayColor, so the reported colour stays equal to the one
// the bay is painted with.
constexpr vec4 kBayFill{0.15f, 0.85f, 0.35f, 0.55f};

// startX is the first dividing line, not the middle of the first bay. Bays are 3 wide, so 9 bays
// from -13.5 end at 13.5 and have their middles at -12, -9 and so on up to 12. The sign of facing
// picks the end that is closed by the back line.
void bayRow(Engine& e, GameObject& parent, float z, float facing, int count, float startX) {
    // The bound is inclusive because a row of count bays needs count + 1 lines.
    for (int i = 0; i <= count; ++i)
        sprite(e, parent, "bayLine", "", kLineWhite, {startX + 3.0f * float(i), 0, z},
               {0.14f, 5.4f});
    // The back line sits at half the 5.4 length of the dividers. The extra 0.14 covers the outer
    // halves of the two end lines.
    sprite(e, parent, "bayBack", "", kLineWhite,
           {startX + 1.5f * float(count), 0, z + facing * 2.7f},
           {3.0f * float(count) + 0.14f, 0.14f});
}

void targetBay(Engine& e, GameObject& parent, vec3 centre) {
    // lot() looks this object up by name right after the call, so the two names must match.
    GameObject& bay = e.createObject("ParkingBay", &parent);
    bay.setLocalPosition(centre);
    // The heights stack the layers where they overlap: fill at 0.002, guides at 0.003, yellow
    // lines at 0.004 and the arrow at 0.006.
    sprite(e, bay, "fill", "", kBayFill, vec3(0, 0.002f, 0), {2.8f, 5.2f});
    // The same sign places a side line in x and an end line in z, so two passes draw the whole
    // frame.
    for (float side : {-1.0f, 1.0f}) {
        sprite(e, bay, "lineSide", "", kLineYellow, {side * 1.45f, 0.004f, 0}, {0.2f, 5.6f});
        sprite(e, bay, "lineEnd", "", kLineYellow, {0, 0.004f, side * 2.7f}, {3.1f, 0.2f});
    }
    sprite(e, bay, "arrow", "arrow", vec4(1, 1, 1, 0.9f), {0, 0.006f, -0.4f}, {1.2f, 2.4f});
    // Guide lines leading into the bay.
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i)
            sprite(e, bay, "guide", "", vec4(1, 1, 1, 0.8f),
                   {side * 1.45f, 0.003f, -4.2f - 2.0f * float(i)}, {0.12f, 1.0f});
}

// ---- HUD ----

void hud(Engine& e, DemoScene& out, CameraView* parkingView) {
    using K = UiKit;
    GameObject& canvas = e.createObject("HUD");
    canvas.addComponent<UiCanvas>();
    out.canvas = canvas.ref();

    // Buttons of size 120 at steps of 140 leave gaps of 20.
    K::roundButton(e, canvas, "pauseBtn", vec2(0), {36, 30}, 120, K::kOrange, "icon_pause");
    K::roundButton(e, canvas, "cameraBtn", vec2(0), {176, 30}, 120, K::kBlue, "icon_camera");
    K::roundButton(e, canvas, "restartBtn", vec2(0), {316, 30}, 120, K::kGreen, "icon_restart");
    K::infoPill(e, canvas, "levelText", {0.5f, 0}, {0, 34}, {380, 96}, "icon_flag", vec4(1),
                "LEVEL 3");
    K::infoPill(e, canvas, "hitsText", {1, 0}, {-330, 34}, {250, 96}, "icon_hit",
                {1.0f, 0.3f, 0.25f, 1}, "2 / 3");
    K::infoPill(e, canvas, "coinsText", {1, 0}, {-36, 34}, {270, 96}, "icon_coin", vec4(1), "1250");

    // Notice banner.
    GameObject& notice = K::element(e, canvas, "checkpointText", {0.5f, 0}, {0, 150}, {720, 72});
    K::image(notice, "pill", vec4(0.05f, 0.07f, 0.1f, 0.45f), false);
    K::label(e, notice, "Park in the green bay", 40, {1.0f, 0.9f, 0.3f, 1});

    // Parking camera frame.
    if (parkingView) {
        // The viewport is given in fractions of the screen and is converted here to a 1920 by 1080
        // layout, with a border of 8 on each side. A width of 0.24 becomes 460.8 + 16 = 476.8.
        const vec4 r = parkingView->viewport;
        GameObject& f =
            K::element(e, canvas, "CarSensitivityCam", vec2(0), {r.x * 1920 - 8, r.y * 1080 - 8},
                       {r.z * 1920 + 16, r.w * 1080 + 16});
        K::image(f, "frame", vec4(1, 1, 1, 0.95f), false);
        // The inset of 8 cancels the border added above, so the rectangle handed to the camera
        // matches the original viewport.
        GameObject& inside = K::fill(e, f, "view", vec2(8));
        parkingView->fitTo = inside.ref();
        // The offset of -23 is half the tag's height of 46, so the tag straddles the frame's top
        // edge.
        GameObject& tag = K::element(e, f, "tag", {0.5f, 0}, {0, -23}, {240, 46});
        K::image(tag, "pill", K::kOrange, false);
        K::label(e, tag, "REAR VIEW", 26).outlineWidth = 0;
    }

    // Steering wheel, bottom left.
    GameObject& wheelShadow = K::element(e, canvas, "wheelShadow", {0, 1}, {40, -28}, vec2(460));
    K::image(wheelShadow, "shadow_round", vec4(1), false);
    GameObject& wheel = K::element(e, canvas, "steeringWheel", {0, 1}, {60, -60}, vec2(400));
    wheel.getComponent<UiRect>()->pivot = vec2(0.5f);
    // With the pivot at the centre, the dial can turn about its hub, and the position now has to
    // name the centre too. Half the size of 400 is added to the corner offsets: 60 + 200 = 260 and
    // -60 - 200 = -260.
    wheel.setLocalPosition({260, -260, 0});
    K::image(wheel, "wheel", vec4(1));
    wheel.addComponent<SteeringDial>();

    // Pedals, bottom right.
    GameObject& gas = K::element(e, canvas, "acceleration", {1, 1}, {-65, -65}, {150, 300});
    K::image(gas, "pedal_gas", vec4(1));
    gas.addComponent<Button>().pressedColor = vec4(0.85f, 1.0f, 0.85f, 1);
    // The gas pedal takes up 65 to 215 from the right edge, so starting the brake at 240 leaves a
    // gap of 25.
    GameObject& brake = K::element(e, canvas, "brake", {1, 1}, {-240, -60}, {220, 180});
    K::image(brake, "pedal_brake", vec4(1));
    brake.addComponent<Button>().pressedColor = vec4(1.0f, 0.85f, 0.85f, 1);

    // Gear buttons and speed steps.
    K::pillButton(e, canvas, "DButton", {1, 1}, {-500, -202}, {120, 96}, K::kGreen, "D", 52);
    K::pillButton(e, canvas, "revButton", {1, 1}, {-500, -82}, {120, 96}, K::kGrey, "R", 52);
    // The three buttons share one object name, so a lookup by that name alone cannot tell them
    // apart. The first is coloured as the selected step.
    const char* steps[] = {"1x", "2x", "3x"};
    for (int i = 0; i < 3; ++i)
        K::pillButton(e, canvas, "speedButtons", {1, 0.5f}, {-31, -110.0f + 100.0f * float(i)},
                      {130, 84}, i == 0 ? K::kOrange : K::kGrey, steps[i], 40);
}

// ---- Behaviour of the demo ----

// Rolls the car back and forth in front of the bay and turns the wheels with
// the on-screen steering wheel.
class DemoDrive : public Component {
public:
    std::string_view className() const override { return "DemoDrive"; }
    Ref<GameObject> wheelControl;
    void update() override {
        const double dt = engine().clock().deltaTime();
        // Time is summed as a double so that small frame steps are not rounded away in a long run.
        t_ += dt;
        GameObject& c = object();
        // The car swings between z = -10 and z = -4 and its position is overwritten on each
        // update, so a move made elsewhere does not last.
        const float z = -7.0f + 3.0f * float(std::sin(t_ * 0.5));
        // This is the derivative of the line above, 3 * 0.5 = 1.5 at most. Change the swing's
        // width or rate and this must follow, or the wheels will slip against the ground.
        const float speed = 1.5f * float(std::cos(t_ * 0.5));
        c.setLocalPosition({0.0f, 0.0f, z});
        // Distance over the wheel radius of 0.36 gives the angle in radians; at full speed that is
        // about 4.2 per second.
        spin_ += speed * float(dt) / 0.36f;
        // Without a dial to read, the front wheels stay straight.
        float steer = 0;
        if (GameObject* w = wheelControl.get())
            if (auto* d = w->getComponent<SteeringDial>()) steer = d->value() * 35.0f;
        for (const auto& ch : c.children()) {
            const bool front = ch->name() == "frontWheel", rear = ch->name() == "rearWheel";
            // Both pairs roll, but only the front pair takes the steering angle.
            if (front || rear)
                ch->setLocalRotation(eulerDegrees(glm::degrees(spin_), front ? steer : 0.0f, 0));
        }
    }

private:
    double t_ = 0;
    float spin_ = 0;
};

// Keeps the camera behind and above its target.
class DemoFollow : public Component {
public:
    std::string_view className() const override { return "DemoFollow"; }
    Ref<GameObject> target;
    // Measured in the target's own axes, so the camera swings round with the car; negative z is
    // behind it.
    vec3 offset{0, 4.2f, -8.5f};
    void lateUpdate() override {
        GameObject* t = target.get();
        if (!t) return;
        const Pose p = t->worldPose();
        const vec3 eye = p.transformPoint(offset);
        // Aims at a point 4 ahead of the car's middle and 0.6 up, which keeps the road in front in
        // view.
        const vec3 look = p.transformPoint({0, 0.6f, 4.0f});
        const vec3 f = glm::normalize(look - eye);
        object().setPosition(eye);
        // Yaw is measured from +Z, hence atan2(x, z). Pitch is negated because a positive angle
        // looks down: with the default offset f.y is about -0.28, giving roughly 16 degrees.
        object().setRotation(
            eulerDegrees(glm::degrees(-std::asin(f.y)), glm::degrees(std::atan2(f.x, f.z)), 0));
    }
};

// Keeps the scene's shared meshes and materials alive with it.
struct KitHolder : Component {
    std::shared_ptr<Kit> kit;
};

void lot(Engine& e, const Kit& k, GameObject& world, DemoScene& out) {
    // Lies 0.02 below the asphalt, so the two planes do not fight for the same depth where they
    // overlap.
    part(e, world, "grass", k.grass, k.grassMat, {0, -0.02f, 0})
        .getComponent<MeshView>()
        ->castShadows = false;
    part(e, world, "ground", k.ground, k.asphalt, vec3(0)).getComponent<MeshView>()->castShadows =
        false;

    // Markings: two rows of bays, lane arrows and a centre line.
    GameObject& marks = e.createObject("markings", &world);
    // The opposite facing values put the back lines at z = 12.7 and z = -23.7, so both rows open
    // onto the lane between them.
    bayRow(e, marks, 10.0f, 1.0f, 9, -13.5f);
    bayRow(e, marks, -21.0f, -1.0f, 9, -13.5f);
    // Dashes 3 long at steps of 6 leave equal gaps, from x = -24 to 24.
    for (int i = 0; i < 9; ++i)
        sprite(e, marks, "centreLine", "", kLineYellow, {-24.0f + 6.0f * float(i), 0, -5.5f},
               {3.0f, 0.16f});
    sprite(e, marks, "laneArrow", "arrow", kLineWhite, {-9, 0, -9}, {1.0f, 2.2f}, 90);
    sprite(e, marks, "laneArrow", "arrow", kLineWhite, {9, 0, -2}, {1.0f, 2.2f}, -90);
    const vec3 bayCentre(0.0f, 0, 10.0f);
    targetBay(e, marks, bayCentre);
    out.bay = marks.findChild("ParkingBay")->ref();
    out.bayColor = kBayFill;

    // Parked cars in the other bays.
    GameObject& parked = e.createObject("parkedCars", &world);
    // Both rows share this counter, so the second carries on the colour cycle where the first
    // stopped.
    size_t paint = 0;
    for (int i = 0; i < 9; ++i) {
        const float x = -12.0f + 3.0f * float(i);
        // Bay 4 is at x = 0, the target bay, and has to stay empty for the player. Bays 1 and 7
        // are left free as well.
        if (std::abs(x - bayCentre.x) < 0.1f || i == 1 || i == 7) continue;
        // Turned by 180 degrees, these cars point their noses at the lane; the far row gets 0 for
        // the same reason.
        carModel(e, k, &parked, "parkedCar", {x, 0, 10.2f}, 180,
                 k.paints[paint++ % k.paints.size()]);
    }
    for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;
        carModel(e, k, &parked, "parkedCar", {-12.0f + 3.0f * float(i), 0, -21.2f}, 0,
                 k.paints[paint++ % k.paints.size()]);
    }

    // Props.
    GameObject& props = e.createObject("props", &world);
    for (int i = 0; i < 10; ++i)
        cone(e, k, props, {-16.0f + 3.5f * float(i), 0, -1.2f + float(i % 2) * 0.3f});
    for (int i = 0; i < 6; ++i)
        cone(e, k, props, {16.5f, 0, -14.0f + 3.0f * float(i)});
    // Pieces 1.9 long at steps of 2 leave joints of 0.1, and a height of 0.11 is half the kerb's,
    // which rests it on the ground.
    for (int i = 0; i < 34; ++i)
        for (float z : {14.2f, -29.2f})
            part(e, props, "kerb", k.kerb, k.kerbPaint, {-33.0f + 2.0f * float(i), 0.11f, z},
                 vec3(0), {1.9f, 1, 1});
    for (float x : {-18.0f, 20.0f})
        part(e, props, "barrier", k.box, k.striped, {x, 0.5f, -7.0f}, vec3(0, 90, 0),
             {4.0f, 1.0f, 0.4f});
    part(e, props, "gatePost", k.box, k.dark, {-24.0f, 0.6f, -7.0f}, vec3(0), {0.4f, 1.2f, 0.4f});
    // The quarter turn lays the arm of length 5 along Z. Centred on -4.4 it spans -6.9 to -1.9, so
    // one end meets the post at -7.
    part(e, props, "gateArm", k.barrierArm, k.striped, {-24.0f, 1.1f, -4.4f}, vec3(0, 90, 0));
    for (int i = 0; i < 6; ++i)
        lampPost(e, k, props, {-20.0f + 8.0f * float(i), 0, 15.5f}, 180);
    for (int i = 0; i < 14; ++i) {
        const float x = -40.0f + 6.2f * float(i);
        // Size and depth come from the index, not from random numbers, so repeated builds give the
        // same trees.
        tree(e, k, props, {x, 0, 21.0f + float(i % 3)}, 1.0f + 0.15f * float(i % 3));
        tree(e, k, props, {x + 2.0f, 0, -35.0f - float(i % 2) * 2.0f}, 0.9f + 0.1f * float(i % 4));
    }
    building(e, k, props, {-30, 0, 38}, {18, 12, 10});
    building(e, k, props, {-6, 0, 42}, {22, 18, 12});
    building(e, k, props, {22, 0, 40}, {16, 9, 12});
    building(e, k, props, {46, 0, 10}, {10, 14, 30});
}

}  // namespace

DemoScene DemoScene::build(Engine& e, Options options) {
    DemoScene out;
    auto kit = std::make_shared<Kit>();
    GameObject& world = e.createObject("World");
    world.addComponent<Lighting>();
    world.addComponent<KitHolder>().kit = kit;
    lot(e, *kit, world, out);

    GameObject& cam = e.createObject("MainCamera");
    cam.setTag("MainCamera");
    cam.addComponent<CameraView>().fieldOfView = 55;
    out.mainCamera = cam.ref();
    // The early return leaves the car, canvas and parking camera references in the result unset,
    // so callers using this option must not rely on them.
    if (options.propsOnly) {
        cam.setPosition({0, 4.2f, -15.5f});
        cam.setRotation(eulerDegrees(14, 0, 0));
        return out;
    }
    // The start at z = -7 is the middle of DemoDrive's swing, where its sine is 0, so the first
    // update causes no jump.
    GameObject& player = carModel(e, *kit, nullptr, "PlayerCar", {0, 0, -7}, 0, kit->paints[4]);
    out.car = player.ref();
    auto& follow = cam.addComponent<DemoFollow>();
    follow.target = player.ref();
    // Called once by hand so that the camera is already in place before the first frame. The
    // target has to be set first, or the call returns without doing anything.
    follow.lateUpdate();

    // Staying null tells hud() to leave out the rear-view frame.
    CameraView* parkingView = nullptr;
    if (options.parkingCamera) {
        // As a child of the car it travels along. It sits just behind the body's rear end at
        // -2.22, turned round to look backwards and tilted down by 12 degrees.
        GameObject& pc = e.createObject("ParkingCamera", &player);
        pc.setLocalPosition({0, 1.3f, -2.3f});
        pc.setLocalRotation(eulerDegrees(12, 180, 0));
        parkingView = &pc.addComponent<CameraView>();
        parkingView->fieldOfView = 70;
        parkingView->viewport = {0.02f, 0.19f, 0.24f, 0.24f};
        parkingView->depth = 1;
        out.parkingCamera = pc.ref();
    }
    hud(e, out, parkingView);
    // This has to follow hud(), which sets out.canvas and creates the steering wheel; neither
    // lookup is checked for null.
    player.addComponent<DemoDrive>().wheelControl =
        out.canvas.get()->findDescendant("steeringWheel")->ref();
    return out;
}

}  // namespace platform
