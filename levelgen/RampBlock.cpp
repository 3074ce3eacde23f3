#include "levelgen/RampBlock.h"

#include <algorithm>
#include <cmath>

#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

namespace {

constexpr float kBarrierLength = 2.0f, kBarrierDepth = 0.5f;
// The floor reaches past the barriers so they stand on it.
constexpr float kEdgeRoom = 0.15f;

nlohmann::json euler(float x, float y, float z) {
    return nlohmann::json::array({std::round(x * 100.0f) / 100.0f, std::round(y * 100.0f) / 100.0f,
                                  std::round(z * 100.0f) / 100.0f});
}

}  // namespace

RampBlock::RampBlock(float slope, float height, float deckRun, float half)
    : slope_(slope), height_(height), deckRun_(deckRun), half_(half) {}

float RampBlock::heightAt(float s) const {
    const float up = climb();
    if (s <= 0 || s >= run()) return 0.0f;
    if (s < up) return s * slope_;
    if (s > up + deckRun_) return (run() - s) * slope_;
    return height_;
}

void RampBlock::slab(LayoutBuilder& out, glm::vec2 foot, glm::vec2 dir) const {
    // A slab thick enough to reach the ground all along, its top face from
    // the foot (height 0) up the slope; the rest lies under the ground and
    // under the deck.
    const float run = climb();
    const float pitch = std::atan(slope_);
    const float width = 2.0f * (half_ + kBarrierDepth + kEdgeRoom) - 0.02f;
    const float thick = height_ / std::cos(pitch) + 0.1f;
    const float along = std::sqrt(run * run + height_ * height_);
    // Bottom middle of the box, from the middle of its top face.
    const glm::vec2 topMid = foot + dir * (run * 0.5f);
    const glm::vec2 at = topMid + dir * (thick * std::sin(pitch));
    const float y = height_ * 0.5f - thick * std::cos(pitch);
    nlohmann::json& o =
        out.add("Decks", {SceneryNumbers::kRaisedDeck, "Ramp", at, dir, y, {width, thick, along}});
    o["euler"] = euler(-glm::degrees(pitch), LayoutBuilder::yawOf(dir), 0);
}

void RampBlock::edge(LayoutBuilder& out, const LaneRoute& route, float s0, float side) const {
    // Barriers along the road's edge at its height, tilted on the slopes.
    const glm::vec2 dir = route.at(s0).dir;
    const glm::vec2 offset = LaneRoute::left(dir) * side * (half_ + kBarrierDepth * 0.5f);
    const glm::vec2 start = route.at(s0).at + offset;
    const float parts[] = {climb(), deckRun_, climb()};
    float s = 0;
    for (float part : parts) {
        const int n = std::max(1, static_cast<int>(std::ceil(part / kBarrierLength - 0.05f)));
        const float piece = part / static_cast<float>(n);
        for (int i = 0; i < n; ++i, s += piece) {
            const float a = heightAt(s + 1e-3f), b = heightAt(s + piece - 1e-3f);
            const float rise = b - a;
            const glm::vec2 mid = start + dir * (s + piece * 0.5f);
            const glm::vec2 across = glm::vec2(dir.y, -dir.x);
            const float length = std::sqrt(piece * piece + rise * rise);
            nlohmann::json& o =
                out.add("Walls", {TemplateRoles::kBarrier, "Barrier", mid, across, (a + b) * 0.5f,
                                  glm::vec3(length / kBarrierLength + 0.01f, 1, 1),
                                  i % 2 ? "barrier white" : ""});
            // The barrier's long side (local x) runs against `dir`: tilting
            // it about z lifts its back end.
            if (std::abs(rise) > 1e-3f)
                o["euler"] =
                    euler(0, LayoutBuilder::yawOf(across), -glm::degrees(std::atan2(rise, piece)));
        }
    }
}

void RampBlock::place(LayoutBuilder& out, const LaneRoute& route, float s0,
                      std::mt19937_64&) const {
    const LaneRoute::Sample& from = route.at(s0);
    const glm::vec2 dir = from.dir;
    // Barriers first: a level's first solids stay things a car can hit.
    for (float side : {1.0f, -1.0f})
        edge(out, route, s0, side);
    slab(out, from.at, dir);
    const glm::vec2 deckMid = from.at + dir * (climb() + deckRun_ * 0.5f);
    const float width = 2.0f * (half_ + kBarrierDepth + kEdgeRoom);
    out.add(
        "Decks",
        {SceneryNumbers::kRaisedDeck, "Deck", deckMid, dir, 0, {width, height_, deckRun_ + 0.02f}});
    slab(out, from.at + dir * run(), -dir);
}

}  // namespace parkline
