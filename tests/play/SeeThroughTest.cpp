/*
 * Checks the trigger volume that gives obstacles a shared see-through material while they are
 * inside it and their own material back when they leave. The fixture brings a level to its running
 * state; the tests then build props and call the volume's enter and exit handlers themselves, so a
 * contact happens when a test says so. Results are read from the meshes and from the volume's
 * `colliders` and `materials` lists, which must keep the order in which the obstacles entered.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshView.h"
#include "tests/play/HudFixture.h"

using namespace play_test;

namespace {

struct SeeThrough : HudScene {
    std::shared_ptr<platform::Material> glass = std::make_shared<platform::Material>("fadingmat");

    SeeThrough() : HudScene({{parkingLevel(1)}}) {
        startScene();
        untilRunning();
        volume().fadingmat = glass;
    }
    parkline::fadingobject& volume() { return *views->FadingObject.get(); }

    // Holding `own` keeps the original material alive while the mesh shows the glass, so the later
    // pointer comparison is against the very same object.
    struct Prop {
        platform::Collider* collider;
        platform::MeshView* mesh;
        std::shared_ptr<platform::Material> own;
    };
    Prop prop(const std::string& name, const std::string& tag = "Untagged") {
        platform::Collider& c = wall(name, tag);
        auto own = std::make_shared<platform::Material>(name + " paint");
        auto& mesh = c.object().addComponent<platform::MeshView>(nullptr, own);
        return {&c, &mesh, own};
    }
    void enter(const Prop& p) { volume().onTriggerEnter(contact(*p.collider)); }
    void leave(const Prop& p) { volume().onTriggerExit(contact(*p.collider)); }
};

}  // namespace

TEST(fadingobject, ObstaclesTurnSeeThroughAndGetTheirOwnPaintBackInOrder) {
    SeeThrough s;
    auto a = s.prop("a"), b = s.prop("b");
    s.enter(a);
    s.enter(b);
    // Listing a twice would save the glass now on its mesh as its own paint, and leaving would
    // then give glass back.
    s.enter(a);  // already listed
    EXPECT_EQ(a.mesh->material, s.glass);
    EXPECT_EQ(b.mesh->material, s.glass);
    ASSERT_EQ(s.volume().colliders.size(), 2u);
    s.leave(a);
    EXPECT_EQ(a.mesh->material, a.own);
    EXPECT_EQ(b.mesh->material, s.glass);
    ASSERT_EQ(s.volume().materials.size(), 1u);
    // The first index is the obstacle, the second its mesh. With a gone, b's entry has moved from
    // 1 to 0.
    EXPECT_EQ(s.volume().materials[0][0].material, b.own);
    s.leave(b);
    EXPECT_EQ(b.mesh->material, b.own);
    EXPECT_TRUE(s.volume().colliders.empty());
}

TEST(fadingobject, NothingNewWithoutHitsLeftButLeaversAreStillRestored) {
    SeeThrough s;
    auto a = s.prop("a"), b = s.prop("b");
    s.enter(a);
    // From here on new obstacles are refused, but a was listed before and must still be restored.
    s.gm->crash = 0;
    s.enter(b);
    EXPECT_EQ(b.mesh->material, b.own);
    s.leave(a);
    EXPECT_EQ(a.mesh->material, a.own);
}

TEST(fadingobject, CoinsAndIgnoredVolumesStayOpaque) {
    SeeThrough s;
    for (const char* tag : {"coins", "ignore"}) {
        auto p = s.prop(std::string("thing ") + tag, tag);
        s.enter(p);
        EXPECT_EQ(p.mesh->material, p.own) << tag;
    }
    EXPECT_TRUE(s.volume().colliders.empty());
}

TEST(fadingobject, ADestroyedObstacleIsDroppedAndNeverRestored) {
    SeeThrough s;
    auto a = s.prop("a"), b = s.prop("b");
    s.enter(a);
    s.enter(b);
    // No exit is sent for a. Its entry has to go from both lists, so that b moves to 0 and c is
    // added at 1.
    s.t.engine.destroy(a.collider->object());
    s.t.frames(1);
    auto c = s.prop("c");
    s.enter(c);
    ASSERT_EQ(s.volume().colliders.size(), 2u);
    EXPECT_EQ(s.volume().materials[0][0].material, b.own);
    EXPECT_EQ(s.volume().materials[1][0].material, c.own);
    s.leave(c);
    EXPECT_EQ(c.mesh->material, c.own);
    s.leave(b);
    EXPECT_EQ(b.mesh->material, b.own);
    EXPECT_TRUE(s.volume().materials.empty());
}

TEST(fadingobject, FollowsItsAnchorOnlyWhileOn) {
    SeeThrough s;
    GameObject& cam = s.follow->object();
    EXPECT_EQ(s.volume().object().parent(), nullptr) << "detached from the camera";
    // Switched off so that the follow script cannot move the camera away from the position set
    // next.
    s.follow->setEnabled(false);
    cam.setPosition({4, 5, 6});
    s.t.frames(1);
    EXPECT_NEAR(s.volume().object().position().x, 4.0f, 1e-4f);
    s.volume().setEnabled(false);
    cam.setPosition({-4, 5, 6});
    s.t.frames(1);
    EXPECT_NEAR(s.volume().object().position().x, 4.0f, 1e-4f);
}

// Scenery templates carry the collider on the root and the meshes on children.
TEST(fadingobject, FadesEveryMeshOfTheObstacleAndGivesEachItsOwnBack) {
    SeeThrough s;
    platform::Collider& root = s.wall("container");
    std::vector<std::pair<platform::MeshView*, std::shared_ptr<platform::Material>>> parts;
    for (const char* name : {"body", "doors"}) {
        GameObject& part = s.t.engine.createObject(name, &root.object());
        auto own = std::make_shared<platform::Material>(std::string(name) + " paint");
        parts.push_back({&part.addComponent<platform::MeshView>(nullptr, own), own});
    }
    s.volume().onTriggerEnter(SeeThrough::contact(root));
    for (auto& [mesh, own] : parts)
        EXPECT_EQ(mesh->material, s.glass);
    const auto* listed = s.volume().field("colliders");
    ASSERT_NE(listed, nullptr);
    // Read by name, the list field gives its length: one entry for the root, although two meshes
    // were faded.
    EXPECT_EQ(std::get<int64_t>(listed->get()), 1);
    s.volume().onTriggerExit(SeeThrough::contact(root));
    for (auto& [mesh, own] : parts)
        EXPECT_EQ(mesh->material, own);
    EXPECT_TRUE(s.volume().materials.empty());
}

TEST(fadingobject, ThePlayersOwnCarStaysOpaque) {
    SeeThrough s;
    auto& chassis = s.car().addComponent<platform::BoxCollider>();
    // Collider above, mesh on a child: the same layout that fades for scenery in the test before.
    GameObject& body = s.t.engine.createObject("body", &s.car());
    auto own = std::make_shared<platform::Material>("car paint");
    auto& mesh = body.addComponent<platform::MeshView>(nullptr, own);
    s.volume().onTriggerEnter(SeeThrough::contact(chassis));
    EXPECT_EQ(mesh.material, own);
    EXPECT_TRUE(s.volume().colliders.empty());
}
