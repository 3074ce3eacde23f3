/*
 * Builds effect and obstacle objects from parts, colliders and behaviour components. The catalogue
 * receives one builder function per template, and each builder furnishes the root it is given,
 * linking components to the parts they drive by refs. The cone model has no catalogue entry of its
 * own: spawners reach it through a shared asset. The chase chevrons are not a template either, but
 * are added to an existing arrow.
 */
#include "content/EffectTemplates.h"

#include <string>

#include "content/BarrierArm.h"
#include "content/PropKit.h"
#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "world/AnimController.h"
#include "world/ArrowScript.h"
#include "world/IconData.h"
#include "world/PointerGoal.h"
#include "world/coneScript.h"
#include "world/policeLightsControl.h"

namespace parkline {

namespace {

using platform::GameObject;
using platform::MeshBuilder;

constexpr glm::vec4 kBlue{0.1f, 0.3f, 1.0f, 1};
constexpr glm::vec4 kRed{1.0f, 0.1f, 0.1f, 1};
constexpr glm::vec4 kStripes{0.95f, 0.95f, 0.95f, 1};
constexpr glm::vec4 kArrowPaint{1.0f, 0.9f, 0.2f, 1};

// A crash icon goes above a hittable prop: its first child.
void hittable(GameObject& root, float height) {
    PropKit::anchor(root, "TargetPosition", {0, height + 0.6f, 0});
    root.addComponent<IconData>();
}

// A lamp of the light bar: an unlit box that glows in its colour.
GameObject& lamp(GameObject& parent, const char* name, float x, const glm::vec4& colour) {
    // The group is returned rather than the lamp inside it, so the lights control refers to the
    // group.
    GameObject& group = PropKit::anchor(parent, name);
    GameObject& l = PropKit::boxPart(group, std::string(name) + " lamp", {x, 3.1f, 0},
                                     {0.5f, 0.2f, 0.3f}, std::string(name) + " glow", colour);
    l.getComponent<platform::MeshView>()->material->unlit = true;
    return group;
}

void buildPoliceLights(GameObject& root) {
    // Called before any part is added, here and in the other builders, so that the icon's anchor
    // becomes the first child.
    hittable(root, 3.2f);
    PropKit::boxPart(root, "post", {0, 1.5f, 0}, {0.2f, 3.0f, 0.2f}, "lamp post", PropKit::steel);
    PropKit::boxPart(root, "bar", {0, 2.95f, 0}, {1.4f, 0.1f, 0.3f}, "lamp post", PropKit::steel);
    PropKit::solid(root, {0, 1.5f, 0}, {0.3f, 3.0f, 0.3f});
    auto& lights = root.addComponent<policeLightsControl>();
    lights.BlueLights = lamp(root, "BlueLights", -0.4f, kBlue).ref();
    lights.RedLights = lamp(root, "RedLights", 0.4f, kRed).ref();
}

// The collider and the look on one object: the camera's see-through volume
// fades what it can both touch and draw.
void buildSeeThroughWall(GameObject& root) {
    const glm::vec3 size{4.0f, 3.0f, 0.3f};
    hittable(root, size.y);
    GameObject& wall = PropKit::boxPart(root, "wall", {0, size.y * 0.5f, 0}, size,
                                        "see-through wall", PropKit::concrete);
    // The wall object already sits at half its height, so a collider centred on it covers the
    // drawn box exactly.
    PropKit::solid(wall, {0, 0, 0}, size);
}

void buildConeModel(GameObject& root) {
    const glm::vec3 size{0.45f, 0.75f, 0.45f};
    hittable(root, size.y);
    // The mesh takes 0.9 of the height, 0.675, and is raised by half of that; the collider keeps
    // the full 0.75.
    PropKit::part(
        root, "mesh", {0, size.y * 0.45f, 0}, "spawned cone",
        [size] { return MeshBuilder::cone(size.x * 0.5f, size.y * 0.9f); }, "cone",
        PropKit::orange);
    PropKit::solid(root, {0, size.y * 0.5f, 0}, size);
}

void buildConeSpawner(GameObject& root) {
    root.addComponent<coneScript>().cone = EffectTemplates::coneAsset();
}

void buildOpeningBarrier(GameObject& root) {
    const float width = 4.0f;
    hittable(root, 1.2f);
    PropKit::boxPart(root, "post", {-width * 0.5f, 0.6f, 0}, {0.3f, 1.2f, 0.3f}, "barrier post",
                     PropKit::steel);
    // The pivot stands at the post, and the arm is offset by half its width, 2, so its end lies on
    // the pivot and it swings about that end instead of its middle.
    GameObject& hinge = PropKit::anchor(root, "hinge", {-width * 0.5f, 1.0f, 0});
    PropKit::boxPart(hinge, "arm", {width * 0.5f, 0, 0}, {width, 0.12f, 0.12f}, "barrier arm",
                     kStripes);
    // This collider belongs to the root, so it does not turn with the arm.
    PropKit::solid(root, {0, 0.6f, 0}, {width, 1.2f, 0.3f});
    auto& anim = root.addComponent<platform::AnimController>();
    // "open" on means the arm is down: it matches BarrierArm's starting angle of 0, so nothing
    // moves until the switch is turned off.
    anim.setBool("open", true);
    // Two classes share this name: the unqualified one is the game's script, the platform one
    // holds the switch. The script and the clip must both point at the same platform controller.
    root.addComponent<AnimController>().anim = anim.ref<platform::AnimController>();
    auto& clip = root.addComponent<BarrierArm>();
    clip.anim = anim.ref<platform::AnimController>();
    clip.hinge = hinge.ref();
}

void buildPointerGoal(GameObject& root) {
    root.addComponent<PointerGoal>();
}

}  // namespace

const std::shared_ptr<Cone>& EffectTemplates::coneAsset() {
    // Built on the first call and kept for the rest of the program, so every spawner shares one
    // asset.
    static const std::shared_ptr<Cone> asset = [] {
        auto c = std::make_shared<Cone>();
        c->ConeModel = {"ConeModel", buildConeModel};
        return c;
    }();
    return asset;
}

void EffectTemplates::addChaseImages(GameObject& arrow) {
    for (int n = 1; n <= 4; ++n) {
        // Counting from 1 puts the first chevron one spacing ahead of the arrow's origin and the
        // fourth at four; the same number goes to its script.
        GameObject& image =
            PropKit::anchor(arrow, "arrowImage" + std::to_string(n), {0, 0.02f, chaseSpacing * n});
        auto& paint = image.addComponent<platform::SpriteView>();
        paint.sprite = "arrowChevron";
        paint.size = {1.2f, 0.9f};
        paint.color = kArrowPaint;
        paint.lit = false;
        image.addComponent<ArrowScript>().arrowNo = n;
    }
}

void EffectTemplates::add(TemplateCatalogue& c) {
    c.add(policeLights, "Police Lights", buildPoliceLights);
    c.add(seeThroughWall, "See-through Wall", buildSeeThroughWall);
    c.add(coneSpawner, "Cone Spawner", buildConeSpawner);
    c.add(openingBarrier, "Opening Barrier", buildOpeningBarrier);
    c.add(pointerGoal, "Pointer Goal", buildPointerGoal);
}

}  // namespace parkline
