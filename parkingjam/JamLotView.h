// The lot on screen: one object per car, placed on the grid, the moves
// animated (drive out onto the exit road and away, or drive up to the
// blocker, bump and return), the hint arrow and the selection mark, and
// picking a car under a screen point. The look of cars and lot comes from
// the scene content through the two builders.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "parkingjam/puzzle/Board.h"
#include "parkingjam/puzzle/Lot.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class CameraView;
}

namespace parkline {

class JamLotView : public platform::Component {
public:
    std::string_view className() const override { return "JamLotView"; }
    using ObjectRef = platform::Ref<platform::GameObject>;

    // Metres per cell, and how fast cars drive (cells per second).
    float cellSize = 2.4f;
    float driveSpeed = 9.0f;
    // The camera looks down at the lot from the south at this angle, from
    // far enough to see the lot and its exit road.
    float cameraPitchDegrees = 62.0f;
    float cameraDistancePerMetre = 1.3f;
    // The exit road round the lot: kerb and road widths; a leaving car turns
    // right onto it and drives this far along before it is gone.
    float kerbMetres = 0.35f;
    float roadMetres = 4.2f;
    float roadDriveMetres = 30.0f;

    // Scene content: the lot's ground, lines, obstacles and exit road under
    // `root`; one car's model under `car` (centred, facing +Z), in a skin.
    std::function<void(platform::GameObject& root, const jam::Board&)> buildLot;
    std::function<void(platform::GameObject& car, const jam::Car&, int index, int skin)> buildCar;

    // Paints a skin offers; cars that touch get different ones.
    int paintCount = 6;

    // One object per car of the level, "cars" + index.
    std::vector<ObjectRef> cars;
    ObjectRef hintMarker;
    ObjectRef selectionMark;
    platform::Ref<platform::CameraView> camera;

    // Rebuilds the lot and its cars for a level.
    void show(const jam::Board& board, int skin);
    // Re-dresses every car in another skin.
    void dress(int skin);
    // Puts every car back on its cell, shown as `lot` says, animations ended.
    void reset(const jam::Lot& lot);
    void animate(jam::Move move, const jam::MoveOutcome& outcome);
    // A bump is running, or a car has not yet crossed the exit road.
    bool busy() const;
    bool animating(int car) const;

    void showHint(std::optional<jam::Move> move);
    void select(std::optional<int> car);

    // The car shown nearest the screen point (within a cell), if any.
    std::optional<int> pick(glm::vec2 screen, glm::vec2 screenSize, const jam::Lot& lot) const;
    // The way a drag along `delta` pushes the car.
    jam::Way wayOf(int car, glm::vec2 delta, glm::vec2 screenSize) const;

    // Where a cell's centre lies on the lot (y = 0).
    glm::vec3 cellCentre(float x, float y) const;
    glm::vec3 carCentre(const jam::Car& c) const;
    glm::vec3 direction(jam::Facing f) const;

    void update() override;

private:
    struct Anim {
        int car;
        enum Kind { Leave, Bump, Shake } kind;
        glm::vec3 home, dir;
        float reach;  // metres in all (leave) or up to the blocker (bump)
        float clear;  // metres out to the exit road's lane, where it turns
        float t = 0;
        float travelled = 0;
        float speed = 0;
        glm::quat turn{1, 0, 0, 0};
    };
    void place(int car, const glm::vec3& at) const;
    void frameCamera(const jam::Board& board) const;
    std::vector<int> paints(const jam::Board& board) const;
    bool step(Anim& a, float dt) const;
    bool shake(Anim& a, platform::GameObject& car) const;
    bool driveOut(Anim& a, float dt, platform::GameObject& car) const;
    // Where a car is `s` metres along the exit road from `at`, heading
    // `heading` (turning right at the corners), and its heading there.
    void alongRoad(glm::vec3& at, glm::vec3& heading, float s) const;

    const jam::Board* board_ = nullptr;
    ObjectRef lotRoot_;
    std::vector<Anim> anims_;
};

}  // namespace parkline
