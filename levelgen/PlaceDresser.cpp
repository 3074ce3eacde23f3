#include "levelgen/PlaceDresser.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "levelgen/GarageDecks.h"
#include "world/SceneryNumbers.h"

namespace parkline {

namespace {

using N = SceneryNumbers;
using Prop = LayoutBuilder::Prop;

struct Furniture {
    int32_t number;
    const char* name;
    float radius;
};

// What each place puts along its lanes, in turn, and what fills its edges.
struct Look {
    Furniture items[3];
    float every;    // metres between furniture
    int32_t block;  // the place's big blocks beside the lane
    const char* blockName;
    glm::vec2 blockSize;  // along x lateral, z along the lane
    float blockHeight[2];
    int32_t far;  // the distant backdrop
};

const Look looks[] = {
    // open car park: trees, lamps and bollards, kerbed islands, trees far off
    {{{N::kTree, "Tree", 1.6f}, {N::kLampPost, "Lamp Post", 0.4f}, {N::kBollard, "Bollard", 0.3f}},
     7.0f,
     N::kRaisedDeck,
     "Island",
     {2.4f, 6.0f},
     {1, 1},
     N::kTree},
    // city block: lamps, benches and trees on pavements, buildings behind
    {{{N::kLampPost, "Lamp Post", 0.4f}, {N::kBench, "Bench", 1.0f}, {N::kTree, "Tree", 1.6f}},
     8.0f,
     N::kBuilding,
     "Building",
     {9.0f, 10.0f},
     {8, 26},
     N::kBuilding},
    // port: bollards and lamps, container stacks, cranes on the skyline
    {{{N::kBollard, "Bollard", 0.3f},
      {N::kLampPost, "Lamp Post", 0.4f},
      {N::kBollard, "Bollard", 0.3f}},
     6.0f,
     N::kContainerGrey,
     "Container",
     {2.4f, 6.0f},
     {1, 3},
     N::kCrane},
    // garage: pillars under the ceiling and bollards (a lamp post would
    // stand through the ceiling), concrete walls, tower blocks far off
    {{{N::kPillar, "Pillar", 0.5f}, {N::kBollard, "Bollard", 0.3f}, {N::kPillar, "Pillar", 0.5f}},
     6.0f,
     N::kWall,
     "Wall",
     {0.3f, 4.0f},
     {1, 1},
     N::kBuilding},
};

// Whether two pieces cross, or overlap by more than a touch of their ends.
bool crosses(const PlaceDresser::Segment& a, const PlaceDresser::Segment& b) {
    auto side = [](glm::vec2 o, glm::vec2 p, glm::vec2 q) {
        const glm::vec2 u = p - o, v = q - o;
        return u.x * v.y - u.y * v.x;
    };
    constexpr float kTouch = 1e-3f;
    const float d1 = side(b[0], b[1], a[0]), d2 = side(b[0], b[1], a[1]);
    const float d3 = side(a[0], a[1], b[0]), d4 = side(a[0], a[1], b[1]);
    return d1 * d2 < -kTouch && d3 * d4 < -kTouch;
}

}  // namespace

PlaceDresser::PlaceDresser(LayoutBuilder& out, const LaneRoute& route, std::mt19937_64& rng)
    : out_(out), route_(route), rng_(rng) {
    lo_ = hi_ = route.samples().front().at;
    for (const auto& s : route.samples()) {
        lo_ = glm::min(lo_, s.at - glm::vec2(s.half));
        hi_ = glm::max(hi_, s.at + glm::vec2(s.half));
    }
}

void PlaceDresser::setArea(glm::vec2 origin, glm::vec2 f, glm::vec2 lat, glm::vec2 xRange,
                           float depth) {
    origin_ = origin, f_ = f, lat_ = lat, xRange_ = xRange, depth_ = depth;
    for (float x : {xRange.x, xRange.y})
        for (float d : {0.0f, depth}) {
            const glm::vec2 c = origin + lat * x + f * d;
            lo_ = glm::min(lo_, c);
            hi_ = glm::max(hi_, c);
        }
}

bool PlaceDresser::inArea(glm::vec2 p, float grow) const {
    const glm::vec2 q = p - origin_;
    const float x = glm::dot(q, lat_), d = glm::dot(q, f_);
    return x > xRange_.x - grow && x < xRange_.y + grow && d > -grow && d < depth_ + grow;
}

bool PlaceDresser::clear(glm::vec2 p, float radius, float room) const {
    // Outside the walls (half a metre deep) with room to spare.
    return route_.outside(p) > radius + room + 0.5f && !inArea(p, radius + room + 0.5f) &&
           !(taken_ && taken_(p, radius + room));
}

template <class Place>
void PlaceDresser::alongLane(float offset, float every, Place place) {
    int k = 0;
    for (float s = every * 0.5f; s < route_.length(); s += every, ++k)
        for (float side : {1.0f, -1.0f}) {
            const auto& a = route_.at(s);
            const glm::vec2 out = LaneRoute::left(a.dir) * side;
            place(a.at + out * (a.half + offset), a.dir, out, k);
        }
}

void PlaceDresser::paintSlots(const std::vector<Slot>& slots, float bayLength) {
    if (slots.size() < 2) return;
    const glm::vec2 lat = glm::normalize(slots[1].at - slots[0].at);
    auto line = [&](const Slot& s, float side) {
        out_.add("Markings", {N::kPaint,
                              "Paint",
                              s.at + lat * (s.pitch * side),
                              s.forward,
                              floor_ + 0.01f,
                              {0.12f, 1, bayLength}});
    };
    // A line before every slot, and one after each row's last.
    for (size_t i = 0; i < slots.size(); ++i) {
        line(slots[i], -0.5f);
        const bool rowEnds =
            i + 1 == slots.size() ||
            std::abs(glm::length(slots[i + 1].at - slots[i].at) - slots[i].pitch) > 0.01f;
        if (rowEnds) line(slots[i], 0.5f);
    }
}

void PlaceDresser::paintLane() {
    const auto& samples = route_.samples();
    const float base = samples.front().half;
    // Dashes down the middle, an arrow every so often, one zebra crossing;
    // none on roads or water.
    for (float s = 4.0f; s < route_.length() - 2.0f; s += 6.0f) {
        const auto& a = route_.at(s);
        if (a.half > base + 0.01f || (taken_ && taken_(a.at, 1.0f))) continue;
        const bool arrow = static_cast<int>(s / 6.0f) % 5 == 2;
        out_.add("Markings", arrow
                                 ? Prop{N::kRoadArrow, "Road Arrow", a.at, a.dir, 0.01f}
                                 : Prop{N::kPaint, "Paint", a.at, a.dir, 0.01f, {0.15f, 1, 2.0f}});
    }
    const auto& z = route_.at(std::min(route_.length() * 0.5f, 14.0f));
    const glm::vec2 left = LaneRoute::left(z.dir);
    if (taken_ && taken_(z.at + z.dir * 8.0f, 1.5f)) return;
    for (float x = -z.half + 0.4f; x < z.half - 0.3f; x += 0.9f)
        out_.add(
            "Markings",
            {N::kPaint, "Zebra", z.at + left * x + z.dir * 8.0f, z.dir, 0.01f, {0.45f, 1, 2.6f}});
}

void PlaceDresser::furniture(Setting setting) {
    const Look& look = looks[static_cast<int>(setting)];
    alongLane(1.6f, look.every, [&](glm::vec2 p, glm::vec2 dir, glm::vec2 out, int k) {
        const Furniture& f = look.items[static_cast<size_t>(k) % 3];
        // Benches face the lane; the rest stand square to it.
        if (clear(p, f.radius))
            out_.add("Furniture", {f.number, f.name, p, f.number == N::kBench ? -out : dir});
    });
}

void PlaceDresser::blocks(Setting setting) {
    const Look& look = looks[static_cast<int>(setting)];
    std::uniform_real_distribution<float> height(look.blockHeight[0], look.blockHeight[1]);
    const float gap = look.blockSize.y + (setting == Setting::Garage ? 0.0f : 2.0f);
    const float offset = 3.4f + look.blockSize.x * 0.5f;
    alongLane(offset, gap, [&](glm::vec2 p, glm::vec2 dir, glm::vec2, int k) {
        const float radius = 0.5f * glm::length(look.blockSize);
        if (!clear(p, radius, 0.5f)) return;
        Prop b{look.block, look.blockName, p, dir};
        if (look.block == N::kBuilding) {
            b.scale = {look.blockSize.x, height(rng_), look.blockSize.y};
        } else if (look.block == N::kRaisedDeck) {
            // A kerbed island: raised a hand's height, a tree in the middle.
            b.scale = {look.blockSize.x, 0.15f, look.blockSize.y};
            out_.add("Blocks", {N::kTree, "Tree", p, dir, 0.15f});
        } else if (look.block == N::kContainerGrey) {
            // Stacks of one to three, long side along the lane.
            b.forward = LaneRoute::left(dir);
            b.number = N::kContainerColours[static_cast<size_t>(k) % 6];
            const int levels = static_cast<int>(height(rng_));
            for (int l = 1; l < levels; ++l) {
                Prop up = b;
                up.y = 2.6f * static_cast<float>(l);
                up.number = N::kContainerColours[static_cast<size_t>(k + l) % 6];
                out_.add("Blocks", up);
            }
        } else {
            // Long side along the lane. Round a bend the pieces fan out from
            // where the lane is: one that would cross a wall already standing
            // is left out.
            b.forward = LaneRoute::left(dir);
            const Segment piece{p - dir * look.blockSize.y * 0.5f,
                                p + dir * look.blockSize.y * 0.5f};
            if (std::any_of(walls_.begin(), walls_.end(),
                            [&](const Segment& w) { return crosses(piece, w); }))
                return;
            walls_.push_back(piece);
        }
        out_.add("Blocks", b);
    });
    if (setting == Setting::CityBlock) {
        // Pavements along the lane, driven over like kerbs.
        alongLane(2.0f, 4.0f, [&](glm::vec2 p, glm::vec2 dir, glm::vec2, int) {
            // Every corner behind the barriers: on a bend a slab would cut into the lane.
            const glm::vec2 side = LaneRoute::left(dir) * 1.5f, along = dir * 2.1f;
            for (glm::vec2 c :
                 {p + side + along, p + side - along, p - side + along, p - side - along})
                if (route_.outside(c) < 0.6f || inArea(c, 0.6f) || (taken_ && taken_(c, 0.6f)))
                    return;
            out_.add("Blocks", {N::kRaisedDeck, "Pavement", p, dir, 0, {3.0f, 0.12f, 4.2f}});
        });
    }
}

void PlaceDresser::backdrop(Setting setting) {
    const Look& look = looks[static_cast<int>(setting)];
    const glm::vec2 centre = (lo_ + hi_) * 0.5f;
    const float reach = 0.5f * glm::length(hi_ - lo_) + 45.0f;
    std::uniform_real_distribution<float> jitter(0.0f, 1.0f);
    const int count = 22;
    for (int i = 0; i < count; ++i) {
        const float a =
            2 * glm::pi<float>() * (static_cast<float>(i) + jitter(rng_) * 0.6f) / count;
        const glm::vec2 dir{std::sin(a), std::cos(a)};
        const glm::vec2 p = centre + dir * (reach + 30.0f * jitter(rng_));
        Prop far{look.far,
                 look.far == N::kBuilding ? "Building"
                 : look.far == N::kCrane  ? "Crane"
                                          : "Tree",
                 p, -dir};
        if (look.far == N::kBuilding)
            far.scale = {14.0f + 12 * jitter(rng_), 20.0f + 45 * jitter(rng_),
                         14.0f + 10 * jitter(rng_)};
        else if (look.far == N::kTree)
            far.scale = glm::vec3(1.4f + jitter(rng_));
        out_.add("Backdrop", far);
    }
    if (setting == Setting::Port) {
        // Open water past the quay on one side.
        const glm::vec2 p = centre + glm::vec2(0, 1) * (reach + 20.0f);
        out_.add("Backdrop",
                 {N::kWater, "Water", p, {0, 1}, -0.04f, {2.5f * reach + 200, 0.05f, 70}});
    }
}

void PlaceDresser::dress(Setting setting, const std::vector<Slot>& slots, float bayLength) {
    paintSlots(slots, bayLength);
    paintLane();
    dressScenery(setting);
}

void PlaceDresser::dressScenery(Setting setting) {
    furniture(setting);
    blocks(setting);
    backdrop(setting);
    if (setting != Setting::Garage) return;
    const GarageDecks garage(out_);
    garage.ceiling(lo_, hi_);
    if (floor_ > 0)
        garage.parapets(origin_, f_, lat_, xRange_ + glm::vec2(-1, 1), {-0.5f, depth_ + 1.0f},
                        floor_, route_.end().half + 0.5f);
}

}  // namespace parkline
