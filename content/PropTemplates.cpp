#include "content/PropTemplates.h"

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include "content/EffectTemplates.h"
#include "content/PlaceTemplates.h"
#include "content/PropKit.h"

#include "platform/anim/AnimController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "world/ElevatorController.h"
#include "world/IconData.h"
#include "world/MechanismRecords.h"
#include "world/MovingPlatform.h"
#include "world/ParkingArea.h"
#include "world/Rotate.h"
#include "world/TemplateRoles.h"
#include "world/gameProps.h"
#include "world/parkingcolScript.h"
#include "world/playerfollower.h"

namespace parkline {

namespace {

using platform::GameObject;
using platform::Mesh;
using platform::MeshBuilder;

constexpr glm::vec4 red{0.80f, 0.12f, 0.10f, 1};
constexpr glm::vec4 white{0.92f, 0.92f, 0.90f, 1};
constexpr glm::vec4 yellow{0.98f, 0.80f, 0.10f, 1};
constexpr glm::vec4 gold{1.00f, 0.78f, 0.15f, 1};

// ---------------------------------------------------------------- scenery

struct Scenery {
    int32_t number;
    const char* name;
    glm::vec3 size;  // collider and default look: a box standing on the ground
    const char* material;
    glm::vec4 colour;
    const char* tag;  // "" keeps the default tag
    bool hittable;    // carries IconData and a crash icon anchor
    Mesh (*look)(const glm::vec3& size);
};

Mesh boxLook(const glm::vec3& size) {
    return MeshBuilder::box(size);
}
Mesh coneLook(const glm::vec3& size) {
    Mesh m = MeshBuilder::cone(size.x * 0.5f, size.y * 0.9f);
    m.append(MeshBuilder::box({size.x, size.y * 0.1f, size.z}),
             glm::translate(glm::mat4(1), glm::vec3(0, -size.y * 0.5f, 0)));
    return m;
}
Mesh lampLook(const glm::vec3& size) {
    Mesh m = MeshBuilder::cylinder(size.x * 0.4f, size.y);
    m.append(MeshBuilder::box({0.4f, 0.15f, 1.0f}),
             glm::translate(glm::mat4(1), glm::vec3(0, size.y * 0.5f, 0.4f)));
    return m;
}
Mesh barrierLook(const glm::vec3& size) {
    // One segment per rounded edge: long lanes hold hundreds of barriers.
    Mesh m = MeshBuilder::roundedBox({size.x, size.y * 0.55f, size.z * 0.5f}, 0.05f, 1);
    m.append(MeshBuilder::box({size.x * 0.9f, size.y * 0.45f, size.z}),
             glm::translate(glm::mat4(1), glm::vec3(0, -size.y * 0.5f, 0)));
    return m;
}

const Scenery scenery[] = {
    {18, "Barrier", {2.0f, 1.0f, 0.5f}, "barrier red", red, "", true, barrierLook},
    {19, "Barrier White", {2.0f, 1.0f, 0.5f}, "barrier white", white, "", true, barrierLook},
    {26,
     "Container",
     {6.0f, 2.6f, 2.4f},
     "Container Red",
     {0.6f, 0.15f, 0.1f, 1},
     "",
     true,
     boxLook},
    {23,
     "Container Blue",
     {6.0f, 2.6f, 2.4f},
     "Container Blue",
     {0.1f, 0.25f, 0.65f, 1},
     "",
     true,
     boxLook},
    {24,
     "Container Grey",
     {6.0f, 2.6f, 2.4f},
     "Container Grey",
     {0.45f, 0.45f, 0.47f, 1},
     "",
     true,
     boxLook},
    {25,
     "Container Orange",
     {6.0f, 2.6f, 2.4f},
     "Container Orange",
     PropKit::orange,
     "",
     true,
     boxLook},
    {27, "Container Yellow", {6.0f, 2.6f, 2.4f}, "Container Yellow", yellow, "", true, boxLook},
    {74,
     "Container Green",
     {6.0f, 2.6f, 2.4f},
     "Container Green",
     {0.1f, 0.45f, 0.2f, 1},
     "",
     true,
     boxLook},
    {30, "Cone", {0.45f, 0.75f, 0.45f}, "cone", PropKit::orange, "", true, coneLook},
    {31, "Wall", {4.0f, 2.0f, 0.3f}, "wall", PropKit::concrete, "", true, boxLook},
    // Kerbs are driven over: a bump, never a hit.
    {32, "Kerb", {2.0f, 0.15f, 0.3f}, "kerb", white, "ignore", false, boxLook},
    {33, "Lamp Post", {0.3f, 5.0f, 0.3f}, "lamp post", PropKit::steel, "", true, lampLook},
};

// A kind's shared mesh and material, looked up by name on its first copy
// only: a level places hundreds of copies.
struct Look {
    std::shared_ptr<platform::Mesh> mesh;
    std::shared_ptr<platform::Material> material;
};
const Look& lookOf(const Scenery& s) {
    static std::array<Look, std::size(scenery)> looks;
    Look& l = looks[static_cast<size_t>(&s - scenery)];
    if (!l.mesh) {
        l.mesh = PropKit::mesh(std::string(s.name) + " look", [&s] { return s.look(s.size); });
        l.material = PropKit::material(s.material, s.colour);
    }
    return l;
}

void buildScenery(GameObject& root, const Scenery& s) {
    if (s.hittable) {
        // First child: where a crash icon sits.
        PropKit::anchor(root, "TargetPosition", {0, s.size.y + 0.6f, 0});
        root.addComponent<IconData>();
    }
    const Look& look = lookOf(s);
    PropKit::anchor(root, "mesh", {0, s.size.y * 0.5f, 0})
        .addComponent<platform::MeshView>(look.mesh, look.material);
    PropKit::solid(root, {0, s.size.y * 0.5f, 0}, s.size);
    if (*s.tag) root.setTag(s.tag);
}

// ---------------------------------------------------------------- bays

constexpr glm::vec4 lineBrown{0.55f, 0.35f, 0.15f, 1};
constexpr glm::vec4 lineGreen{0.20f, 0.85f, 0.30f, 1};
constexpr int guideLines = 4;

// A bay of inner clear area `inner` (x wide, z long), entered from -z.
void buildBay(GameObject& root, glm::vec2 inner) {
    auto& bay = root.addComponent<ParkingArea>();
    bay.simple = {1, 1, 1, 1};
    bay.active = {0.1f, 0.9f, 0.2f, 1};
    bay.parking = {0.1f, 0.4f, 1.0f, 1};
    bay.parked = {1.0f, 0.85f, 0.1f, 1};
    const float w = PropTemplates::bayLineWidth;
    const float height = 2.0f;
    // Inner area: the car counts as parked while it is in here touching no line.
    auto& area = PropKit::anchor(root, "finishline");
    PropKit::trigger(area, {0, height * 0.5f, 0}, {inner.x, height, inner.y}, "finishline");
    struct Line {
        const char* name;
        glm::vec3 at;
        glm::vec2 size;
    };
    const float hx = inner.x * 0.5f + w * 0.5f, hz = inner.y * 0.5f + w * 0.5f;
    const Line lines[] = {
        {"lineLeft", {-hx, 0, 0}, {w, inner.y + 2 * w}},
        {"lineRight", {hx, 0, 0}, {w, inner.y + 2 * w}},
        {"lineFront", {0, 0, hz}, {inner.x, w}},
        {"lineBack", {0, 0, -hz}, {inner.x, w}},
    };
    for (const auto& l : lines) {
        auto& o = PropKit::anchor(root, l.name, l.at);
        PropKit::trigger(o, {0, height * 0.5f, 0}, {l.size.x, height, l.size.y}, "wrongpark");
        auto& sprite = o.addComponent<platform::SpriteView>();
        sprite.size = l.size;
        sprite.color = bay.simple;
        bay.OuterLines.push_back(sprite.ref<platform::SpriteView>());
    }
    auto row = [&](const char* name, glm::vec4 colour,
                   std::vector<platform::Ref<GameObject>>& out) {
        for (int i = 0; i < guideLines; ++i) {
            const float z = -inner.y * 0.5f + inner.y * (i + 0.5f) / guideLines;
            auto& o = PropKit::anchor(root, std::string(name) + std::to_string(i), {0, 0.01f, z});
            auto& s = o.addComponent<platform::SpriteView>();
            s.sprite = "guideChevron";
            s.size = {inner.x * 0.6f, 0.5f};
            s.color = colour;
            s.lit = false;
            o.setActive(false);
            out.push_back(o.ref());
        }
    };
    row("brown", lineBrown, bay.parkingLinesBrown);
    row("green", lineGreen, bay.parkingLinesGreen);
    // Hides the guide lines while an "ignore" collider stands on the bay.
    auto& col = PropKit::anchor(root, "parkingcol");
    PropKit::trigger(col, {0, 1, 0}, {inner.x + 1, 2, inner.y + 1}, "Untagged");
    col.addComponent<parkingcolScript>().script = bay.ref<ParkingArea>();
}

// ---------------------------------------------------------------- other roles

Mesh arrowLook() {
    return MeshBuilder::extrusion({{-0.25f, -0.8f},
                                   {0.25f, -0.8f},
                                   {0.25f, 0.1f},
                                   {0.6f, 0.1f},
                                   {0, 0.8f},
                                   {-0.6f, 0.1f},
                                   {-0.25f, 0.1f}},
                                  0.1f);
}

void buildArrow(GameObject& root) {
    // Stands upright, pointing along local +z.
    auto& a = PropKit::part(root, "arrow", {0, 1.2f, 0}, "guidance arrow", arrowLook,
                            "guidance arrow", yellow);
    a.setLocalRotation(platform::eulerDegrees(90, 0, 0));
    EffectTemplates::addChaseImages(root);
}

void buildCoin(GameObject& root) {
    PropKit::trigger(root, {0, 1, 0}, {1.2f, 2, 1.2f}, "coins");
    auto& look = PropKit::part(
        root, "renderer", {0, 1, 0}, "coin", [] { return MeshBuilder::cylinder(0.45f, 0.08f); },
        "coin", gold);
    look.setLocalRotation(platform::eulerDegrees(90, 0, 0));
    look.setTag("coinRenderer");
    auto& sparkle = PropKit::anchor(root, "particles", {0, 1, 0});
    sparkle.setTag("coinParticles");
    sparkle.setActive(false);
}

void buildCameraAnchor(GameObject& root) {
    root.addComponent<playerfollower>();
}

// A barrier that sinks out of the way while its switch "down" is set.
void sinkingBarrier(GameObject& barrier, platform::AnimController& anim, float rise) {
    anim.setBool("down", true);
    auto& clips = barrier.addComponent<platform::ClipPlayer>();
    auto move = [](const char* name, float y) {
        platform::AnimClip clip;
        clip.name = name;
        platform::AnimTrack track;
        track.property = platform::AnimProperty::Position;
        track.fromCurrent = true;
        track.keys = {{0, glm::vec3(0)}, {0.5f, glm::vec3(0, y, 0)}};
        clip.tracks.push_back(track);
        return clip;
    };
    const glm::vec3 at = barrier.localPosition();
    platform::AnimClip down = move("down", at.y - rise), up = move("up", at.y);
    for (auto* c : {&down, &up})
        for (auto& k : c->tracks[0].keys)
            k.value = glm::vec3(at.x, k.value.y, at.z);
    clips.states = {{"down", platform::ClipPlayer::Condition::whenBool("down", true), down},
                    {"up", platform::ClipPlayer::Condition::always(), up}};
}

// The car zone covers the far part of the deck, so a car entering from -z
// is on the deck before it is taken.
void buildPlatform(GameObject& root, glm::vec3 deckSize, bool round) {
    auto& mp = root.addComponent<MovingPlatform>();
    // The deck's look and solid sit on a child of their own: the car rides
    // under the turntable, never under the object whose collider is hit or faded.
    auto& deck = PropKit::anchor(root, "platform", {0, deckSize.y * 0.5f, 0});
    auto& body =
        PropKit::boxPart(deck, "deckBody", {0, 0, 0}, deckSize, "platform deck", PropKit::steel);
    PropKit::solid(body, {0, 0, 0}, deckSize);
    auto& turn = round
                     ? PropKit::part(
                           deck, "rouundPlatform", {0, deckSize.y * 0.5f, 0}, "turntable",
                           [deckSize] { return MeshBuilder::cylinder(deckSize.x * 0.45f, 0.05f); },
                           "turntable", PropKit::concrete)
                     : PropKit::anchor(deck, "rouundPlatform", {0, deckSize.y * 0.5f, 0});
    const float zoneLength = deckSize.z * 0.3f;
    auto& zone =
        PropKit::anchor(turn, "carZone", {0, 1, deckSize.z * 0.5f - 0.6f - zoneLength * 0.5f});
    PropKit::trigger(zone, {0, 0, 0}, {deckSize.x * 0.6f, 2, zoneLength}, "movingPlatform");
    // The barrier rides at the deck's far end and sinks when it has arrived.
    auto& barrier = PropKit::anchor(deck, "barrier", {0, 0.5f, deckSize.z * 0.5f + 0.3f});
    PropKit::boxPart(barrier, "arm", {0, 0, 0}, {deckSize.x, 0.2f, 0.2f}, "barrier red", red);
    mp.platform = deck.ref();
    mp.rouundPlatform = turn.ref();
    auto& anim = barrier.addComponent<platform::AnimController>();
    mp.barrierAnim = anim.ref<platform::AnimController>();
    sinkingBarrier(barrier, anim, 1.2f);
}

// ---------------------------------------------------------------- mechanisms

constexpr glm::vec3 elevatorDeck{4.4f, 0.1f, 6.5f};

// Yellow edge lines and a stop bar, so a lift reads as a lift and not as a
// patch of road. Paint only: no colliders, a hair above the deck's top.
void paintLiftDeck(GameObject& deck) {
    constexpr glm::vec4 liftYellow{0.95f, 0.75f, 0.1f, 1};
    constexpr float line = 0.15f, top = elevatorDeck.y * 0.5f + 0.006f;
    for (float side : {-1.0f, 1.0f})
        PropKit::boxPart(deck, side < 0 ? "paintLeft" : "paintRight",
                         {side * (elevatorDeck.x * 0.5f - 2 * line), top, 0},
                         {line, 0.01f, elevatorDeck.z - 2 * line}, "lift paint", liftYellow);
    PropKit::boxPart(deck, "paintStop", {0, top, elevatorDeck.z * 0.5f - 3 * line},
                     {elevatorDeck.x - 4 * line, 0.01f, 2 * line}, "lift paint", liftYellow);
}

// An elevator that lifts the car from its lower to its upper station. The
// zone is at the deck's far end; the side rails are its barriers.
void buildElevator(GameObject& root) {
    root.setTag("ignore");  // driven onto, never a hit
    auto& lift = root.addComponent<ElevatorController>();
    lift.up = true;
    lift.movingSpeed = 1.5f;
    lift.rotationSpeed = 30.0f;
    auto& deck = PropKit::boxPart(root, "deck", {0, elevatorDeck.y * 0.5f, 0}, elevatorDeck,
                                  "elevator deck", PropKit::steel);
    PropKit::solid(deck, {0, 0, 0}, elevatorDeck);
    deck.setTag("ignore");
    paintLiftDeck(deck);
    auto& zone = PropKit::anchor(root, "liftZone", {0, 1, 1.6f});
    PropKit::trigger(zone, {0, 0, 0}, {2.6f, 2, 1.6f}, "platform");
    for (float side : {-1.0f, 1.0f}) {
        auto& rail = PropKit::boxPart(root, side < 0 ? "barrierLeft" : "barrierRight",
                                      {side * (elevatorDeck.x * 0.5f + 0.1f), 0.5f, 0},
                                      {0.15f, 0.8f, elevatorDeck.z}, "barrier red", red);
        PropKit::solid(rail, {0, 0, 0}, {0.15f, 0.8f, elevatorDeck.z});
        lift.colliders.push_back(rail.ref());
    }
}

// Flat drivable scenery (a raised floor, a ramp): tagged "ignore", so it is
// ground, never a hit. One unit cube, sized by the record's scale.
void buildDeck(GameObject& root) {
    root.setTag("ignore");
    PropKit::boxPart(root, "mesh", {0, 0.5f, 0}, {1, 1, 1}, "raised deck", PropKit::concrete);
    PropKit::solid(root, {0, 0.5f, 0}, {1, 1, 1});
}

// Water under a ferry platform's way: a flat look with nothing to touch.
void buildWater(GameObject& root) {
    PropKit::boxPart(root, "mesh", {0, 0.5f, 0}, {1, 1, 1}, "water", {0.12f, 0.35f, 0.6f, 1});
}

// The race finish line: a trigger across the road, named after its tag so
// scenarios can find it.
void buildFinishLine(GameObject& root) {
    root.setName("linefinish");
    const glm::vec3 size{12.0f, 3.0f, 1.0f};
    PropKit::trigger(root, {0, size.y * 0.5f, 0}, size, "linefinish");
    for (int i = 0; i < 12; ++i)
        PropKit::boxPart(root, "stripe" + std::to_string(i),
                         {-size.x * 0.5f + 0.5f + float(i), 0.01f, 0}, {1.0f, 0.02f, size.z},
                         i % 2 ? "finish black" : "finish white",
                         i % 2 ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : white);
    for (float side : {-1.0f, 1.0f})
        PropKit::boxPart(root, "post", {side * (size.x * 0.5f + 0.2f), 2.0f, 0},
                         {0.25f, 4.0f, 0.25f}, "finish white", white);
    PropKit::boxPart(root, "banner", {0, 3.8f, 0}, {size.x + 0.6f, 0.6f, 0.1f}, "finish banner",
                     {0.1f, 0.3f, 0.8f, 1});
}

// Moving scenery: a sign spinning about its upright, and a blimp drifting
// along overhead.
void buildSpinningSign(GameObject& root) {
    PropKit::boxPart(root, "pole", {0, 2.5f, 0}, {0.2f, 5, 0.2f}, "lamp post", PropKit::steel);
    auto& head = PropKit::anchor(root, "head", {0, 5.5f, 0});
    PropKit::boxPart(head, "board", {0, 0, 0}, {3, 1.2f, 0.15f}, "sign board", yellow);
    auto& spin = head.addComponent<Rotate>();
    spin.rotate = true;
    spin.rotationAxis = Rotate::Axis::y;
    spin.RotationSpeed = 45.0f;
}

void buildBlimp(GameObject& root) {
    PropKit::part(root, "envelope", {0, 0, 0}, "blimp",
                  [] { return MeshBuilder::cylinder(2.0f, 10.0f); }, "blimp",
                  {0.85f, 0.85f, 0.9f, 1})
        .setLocalRotation(platform::eulerDegrees(90, 0, 0));
    auto& drift = root.addComponent<Rotate>();
    drift.Translate = true;
    drift.direction = Rotate::Direction::z;
    drift.directionSpeeed = 0.6f;
}

void buildMarker(GameObject&) {}

void buildPiece(GameObject& root, const char* material) {
    const glm::vec3 size{2.0f, 0.3f, 2.0f};
    PropKit::boxPart(root, "mesh", {0, size.y * 0.5f, 0}, size, material, PropKit::steel);
    PropKit::solid(root, {0, size.y * 0.5f, 0}, size);
}

}  // namespace

void PropTemplates::addRoles(TemplateCatalogue& c) {
    using R = TemplateRoles;
    c.add(R::kGuidanceArrow, "Guidance Arrow", buildArrow);
    c.add(R::kCheckpointCoin, "Checkpoint Coin", buildCoin);
    c.add(R::kParkingBay, "Parking Bay", [](GameObject& r) { buildBay(r, carBayInner); });
    c.add(R::kTruckParkingBay, "Truck Parking Bay",
          [](GameObject& r) { buildBay(r, truckBayInner); });
    c.add(R::kCameraAnchor, "Camera Anchor", buildCameraAnchor);
    c.add(R::kPathContainer, "Path", buildMarker, true);
    c.add(R::kPathPoint, "Path Point", buildMarker);
    c.add(R::kArrowGroup, "Arrow Group", buildMarker);
    c.add(R::kArrowPiece, "Arrow Piece", buildArrow);
    c.add(
        R::kMovingPlatform, "Moving Platform",
        [](GameObject& r) {
            buildPlatform(r, {5, 0.1f, 8}, false);
        },
        true);
    c.add(
        R::kRoundMovingPlatform, "Round Moving Platform",
        [](GameObject& r) {
            buildPlatform(r, {7, 0.1f, 7}, true);
        },
        true);
    c.add(R::kPlatformStart, "Platform Start", buildMarker);
    c.add(R::kPlatformEnd, "Platform End", buildMarker);
    c.add(R::kBarrierPiece, "Barrier Piece", [](GameObject& r) { buildPiece(r, "barrier piece"); });
    c.add(R::kDeckPiece, "Deck Piece", [](GameObject& r) { buildPiece(r, "platform deck"); });
    c.add(MechanismRecords::finishLine, "Finish Line", buildFinishLine);
    c.add(MechanismRecords::elevator, "Elevator", buildElevator, true);
    c.add(MechanismRecords::elevatorLower, "Elevator Lower Station", buildMarker);
    c.add(MechanismRecords::elevatorUpper, "Elevator Upper Station", buildMarker);
}

void PropTemplates::addScenery(TemplateCatalogue& c) {
    for (const auto& s : scenery)
        c.add(s.number, s.name, [&s](GameObject& r) { buildScenery(r, s); });
    c.add(34, "Raised Deck", buildDeck);
    c.add(35, "Water", buildWater);
    c.add(36, "Spinning Sign", buildSpinningSign);
    c.add(37, "Blimp", buildBlimp);
    PlaceTemplates::add(c);
}

void PropTemplates::registerGameProps(const TemplateCatalogue& c) {
    auto& objects = gameProps::objects();
    objects.clear();
    for (const auto& s : scenery)
        if (const auto* e = c.entry(s.number)) objects.push_back({e->tmpl, s.number, s.name});
}

}  // namespace parkline
