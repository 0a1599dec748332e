// The player's five cars, the nitro shell, the traffic and the parts the builders put on them,
// in metres. A body stands on its origin with its nose toward +z; its paint is the material and
// the vertex colours shade glass, grilles and lamps against it. Wheels are separate objects.
#include "art/mesh_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "art/art.h"

namespace rb::art {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kGlass{0.07f, 0.09f, 0.12f, 1.f};
const vec4 kDark{0.12f, 0.12f, 0.13f, 1.f};
const vec4 kLamp{1.6f, 1.55f, 1.35f, 1.f};
const vec4 kTail{1.4f, 0.25f, 0.2f, 1.f};

// One station of a body along its length.
struct Station {
    float z;
    float halfWidth;    // at the shoulder
    float floor;        // underside
    float belt;         // shoulder line: glass above it where there is a cabin
    float roof;         // top; equal to belt where there is no cabin
    float roofWidth;    // half-width of the top
};

struct BodyLook {
    const std::vector<Station>* stations;
};

// Which faces of a lofted body are glass: the cabin's sides and its steep front and back.
vec4 bodyFace(std::size_t section, std::size_t edge, vec3 normal, const void* ctx) {
    const auto& st = *static_cast<const BodyLook*>(ctx)->stations;
    const Station& a = st[section];
    const Station& b = st[section + 1];
    const bool cabin = a.roof - a.belt > 0.12f && b.roof - b.belt > 0.12f;
    const bool anyCabin = a.roof - a.belt > 0.12f || b.roof - b.belt > 0.12f;
    if (edge == 7) return kDark;  // underside
    if ((edge == 2 || edge == 4) && anyCabin) return kGlass;
    if (edge == 3 && anyCabin && (std::abs(normal.z) > 0.45f || !cabin)) return kGlass;
    if (edge == 0 || edge == 6) return vec4(0.82f, 0.82f, 0.84f, 1.f);  // the sill, in shade
    return vec4(1.f);
}

void body(MeshBuilder& b, const std::vector<Station>& st) {
    std::vector<Section> sections;
    for (const Station& s : st) {
        const float low = s.floor + 0.38f * (s.belt - s.floor);
        const float top = std::max(s.roof, s.belt + 0.02f);
        sections.push_back({s.z,
                            {{s.halfWidth * 0.9f, s.floor},
                             {s.halfWidth, low},
                             {s.halfWidth, s.belt},
                             {s.roofWidth, top},
                             {-s.roofWidth, top},
                             {-s.halfWidth, s.belt},
                             {-s.halfWidth, low},
                             {-s.halfWidth * 0.9f, s.floor}}});
    }
    const BodyLook look{&st};
    b.color(vec4(1.f));
    b.loft(sections, true, &bodyFace, &look);
}

// Lamps and a grille on the nose (at +z) and the tail (at -z), a hair proud of the body.
void lamps(MeshBuilder& b, float front, float back, float halfWidth, float y, float lampHalf, bool grille = true) {
    auto plate = [&](float z, float x0, float x1, float y0, float y1, vec4 c, bool facingFront) {
        b.color(c);
        if (facingFront)
            b.quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z});
        else
            b.quad({x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z});
    };
    const float f = front + 0.01f, r = back - 0.01f;
    for (float s : {-1.f, 1.f}) {
        const float x0 = s * (halfWidth - 0.08f), x1 = s * (halfWidth - 0.08f - 2.f * lampHalf);
        plate(f, std::min(x0, x1), std::max(x0, x1), y - 0.07f, y + 0.07f, kLamp, true);
        plate(r, std::min(x0, x1), std::max(x0, x1), y - 0.06f, y + 0.06f, kTail, false);
    }
    if (grille) plate(f, -halfWidth * 0.45f, halfWidth * 0.45f, y - 0.2f, y - 0.06f, kDark, true);
}

// The lamps of every vehicle body, by mesh name; lampsOn() gives the scenes the same figures.
struct LampLayout {
    std::string_view mesh;
    float front, back, halfWidth, y, lampHalf;
    bool grille;
};
constexpr LampLayout kLampLayouts[] = {
    {"car_0", 2.1f, -2.05f, 0.85f, 0.55f, 0.14f, true},       {"car_1", 2.25f, -2.2f, 0.8f, 0.44f, 0.16f, true},
    {"car_2", 2.3f, -2.25f, 0.92f, 0.6f, 0.16f, true},        {"car_3", 2.3f, -2.2f, 0.78f, 0.36f, 0.2f, false},
    {"car_4", 2.4f, -2.3f, 0.85f, 0.45f, 0.18f, true},        {"traffic_car", 2.2f, -2.2f, 0.9f, 0.62f, 0.16f, true},
    {"traffic_van", 2.6f, -2.6f, 1.05f, 0.8f, 0.14f, true},   {"traffic_truck", 4.5f, -4.5f, 1.2f, 0.95f, 0.16f, true},
    {"traffic_bus", 5.5f, -5.5f, 1.25f, 0.8f, 0.16f, true}};

const LampLayout* layoutOf(std::string_view mesh) {
    for (const LampLayout& l : kLampLayouts)
        if (l.mesh == mesh) return &l;
    return nullptr;
}

void paintLamps(MeshBuilder& b, std::string_view mesh) {
    const LampLayout& l = *layoutOf(mesh);
    lamps(b, l.front, l.back, l.halfWidth, l.y, l.lampHalf, l.grille);
}

// Wings and scoops for the sportier cars. The struts stand from `foot`, a little inside the deck
// under them, so a tall wing does not float over it.
void spoiler(MeshBuilder& b, float z, float height, float halfWidth, float chord, float foot) {
    b.color(kDark);
    for (float s : {-1.f, 1.f}) b.box({s * halfWidth * 0.7f - 0.04f, foot, z - 0.05f}, {s * halfWidth * 0.7f + 0.04f, height, z + 0.05f});
    b.color(vec4(1.f));
    b.box({-halfWidth, height, z - chord * 0.5f}, {halfWidth, height + 0.06f, z + chord * 0.5f});
}

}  // namespace

std::optional<Lamps> lampsOn(std::string_view mesh) {
    const LampLayout* l = layoutOf(mesh);
    if (!l) return std::nullopt;
    // lamps() lays each plate inward from 0.08 inside the shoulder, a hair proud of the body.
    return Lamps{l->front + 0.01f, l->back - 0.01f, l->y, l->halfWidth - 0.08f - l->lampHalf, l->lampHalf};
}

// Comet: a tall, short hatchback.
Mesh car0(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-2.05f, 0.86f, 0.3f, 0.82f, 0.82f, 0.72f}, {-1.95f, 0.93f, 0.28f, 0.86f, 1.36f, 0.66f},
        {-1.2f, 0.95f, 0.28f, 0.88f, 1.44f, 0.7f},  {0.3f, 0.95f, 0.28f, 0.88f, 1.44f, 0.7f},
        {1.05f, 0.95f, 0.28f, 0.86f, 0.9f, 0.78f},  {1.95f, 0.9f, 0.3f, 0.76f, 0.76f, 0.74f},
        {2.1f, 0.82f, 0.34f, 0.62f, 0.62f, 0.66f}};
    body(b, st);
    paintLamps(b, "car_0");
    return b.build(name);
}

// Stingray: a long-nosed coupe with a fastback.
Mesh car1(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-2.2f, 0.88f, 0.28f, 0.72f, 0.72f, 0.74f}, {-2.1f, 0.94f, 0.26f, 0.78f, 0.86f, 0.72f},
        {-1.1f, 0.96f, 0.26f, 0.8f, 1.2f, 0.62f},   {-0.2f, 0.96f, 0.26f, 0.8f, 1.24f, 0.62f},
        {0.55f, 0.96f, 0.26f, 0.78f, 0.82f, 0.8f},  {1.8f, 0.92f, 0.26f, 0.7f, 0.72f, 0.8f},
        {2.25f, 0.8f, 0.3f, 0.52f, 0.52f, 0.66f}};
    body(b, st);
    paintLamps(b, "car_1");
    return b.build(name);
}

// Vortex: a square-shouldered muscle car with a scoop and a lip spoiler.
Mesh car2(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-2.25f, 0.95f, 0.3f, 0.86f, 0.86f, 0.9f}, {-1.5f, 0.97f, 0.28f, 0.88f, 0.9f, 0.9f},
        {-1.2f, 0.97f, 0.28f, 0.88f, 1.3f, 0.72f}, {0.1f, 0.97f, 0.28f, 0.88f, 1.32f, 0.72f},
        {0.6f, 0.97f, 0.28f, 0.88f, 0.92f, 0.9f},  {2.2f, 0.95f, 0.3f, 0.84f, 0.86f, 0.9f},
        {2.3f, 0.9f, 0.34f, 0.74f, 0.74f, 0.86f}};
    body(b, st);
    paintLamps(b, "car_2");
    b.color(kDark);
    b.box({-0.3f, 0.9f, 1.0f}, {0.3f, 1.02f, 1.7f});
    spoiler(b, -2.05f, 1.0f, 0.88f, 0.25f, 0.78f);
    return b.build(name);
}

// Phantom: a flat wedge with a tall rear wing.
Mesh car3(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-2.2f, 0.96f, 0.24f, 0.72f, 0.72f, 0.86f}, {-1.7f, 1.0f, 0.22f, 0.76f, 0.84f, 0.8f},
        {-0.7f, 1.0f, 0.22f, 0.74f, 1.1f, 0.58f},   {0.1f, 1.0f, 0.22f, 0.72f, 1.12f, 0.56f},
        {0.9f, 0.98f, 0.22f, 0.66f, 0.7f, 0.8f},    {2.1f, 0.9f, 0.22f, 0.5f, 0.5f, 0.74f},
        {2.3f, 0.8f, 0.26f, 0.36f, 0.36f, 0.6f}};
    body(b, st);
    paintLamps(b, "car_3");
    spoiler(b, -1.95f, 1.15f, 0.95f, 0.4f, 0.74f);  // the deck is 0.77 to 0.79 high under it
    return b.build(name);
}

// Blaze GT: a long grand tourer with a rounded cabin, side skirts and a ducktail.
Mesh car4(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-2.3f, 0.9f, 0.26f, 0.78f, 0.8f, 0.8f},   {-2.05f, 0.98f, 0.24f, 0.82f, 0.96f, 0.8f},
        {-1.2f, 0.99f, 0.24f, 0.82f, 1.18f, 0.62f}, {-0.5f, 0.99f, 0.24f, 0.82f, 1.24f, 0.6f},
        {0.2f, 0.99f, 0.24f, 0.8f, 1.18f, 0.64f},   {0.7f, 0.98f, 0.24f, 0.78f, 0.8f, 0.84f},
        {2.1f, 0.94f, 0.24f, 0.68f, 0.7f, 0.84f},   {2.4f, 0.82f, 0.28f, 0.5f, 0.5f, 0.7f}};
    body(b, st);
    paintLamps(b, "car_4");
    b.color(kDark);
    for (float s : {-1.f, 1.f}) b.box({s * 0.96f - 0.05f, 0.2f, -1.0f}, {s * 0.96f + 0.05f, 0.34f, 1.0f});
    return b.build(name);
}

Mesh wheel(std::string_view name) {
    // A unit wheel (1 across, 1 wide) turning about x: tyre, and a paler hub on both faces.
    MeshBuilder b;
    b.place(rotateY(90.f), glm::vec3(0.f));
    b.color(vec4(1.f));
    b.tube({0.f, 0.f}, -0.5f, 0.5f, 0.5f, 0.5f, 12, true, 0.26f);
    b.color(vec4(4.f, 4.f, 4.2f, 1.f));  // tyres are near black; the hub stays light on it
    for (float z : {-0.51f, 0.51f}) {
        std::vector<vec3> hub;
        for (int i = 0; i < 8; ++i) {
            const float t = 2.f * std::numbers::pi_v<float> * (z > 0 ? i : 8 - i) / 8.f;
            hub.push_back({0.27f * std::cos(t), 0.27f * std::sin(t), z});
        }
        b.polygon(hub);
    }
    return b.build(name);
}

Mesh steeringWheel(std::string_view name) {
    // 0.38 m across with three spokes, its column along +y and its face toward the driver on +y:
    // the run turns it about its own vertical axis, which must be the column for the rim to turn
    // rather than swing edge-on.
    MeshBuilder b;
    const glm::mat3 up = rotateX(90.f);  // drawn facing -z, laid with that face up
    const int n = 14;
    const float r = 0.19f, t = 0.022f;
    b.place(up, vec3(0.f));
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.f * std::numbers::pi_v<float> * i / n, a1 = 2.f * std::numbers::pi_v<float> * (i + 1) / n;
        const vec3 p0{r * std::cos(a0), r * std::sin(a0), 0.f}, p1{r * std::cos(a1), r * std::sin(a1), 0.f};
        const vec3 o0 = p0 * ((r + t) / r), o1 = p1 * ((r + t) / r), i0 = p0 * ((r - t) / r), i1 = p1 * ((r - t) / r);
        const vec3 back{0.f, 0.f, 0.03f};
        b.quad(i0, i1, o1, o0);  // the driver's side
        b.quad(i0 + back, o0 + back, o1 + back, i1 + back);
        b.quad(o0, o1, o1 + back, o0 + back);
        b.quad(i0, i0 + back, i1 + back, i1);
    }
    for (float a : {0.f, 180.f, 270.f}) {
        b.place(up * rotateZ(a), vec3(0.f));
        b.box({0.f, -0.018f, 0.005f}, {r, 0.018f, 0.025f});
    }
    b.place(up, vec3(0.f));
    b.box({-0.05f, -0.05f, 0.f}, {0.05f, 0.05f, 0.04f});
    return b.build(name);
}

Mesh dashboard(std::string_view name) {
    // The cockpit seen from the driver's seat: the dash top with its dials, and the windscreen's
    // frame. The run hangs it 1.25 m below the car's body box, whose floor the drawn car sits
    // 0.5 m under: so heights here are from the drawn floor plus 0.75 (the driver's eye sits
    // 1.02 m up, 0.35 m left of the middle).
    MeshBuilder b;
    b.placeAt({0.f, 0.75f - 0.13f, 0.f});
    b.color(vec4(1.f));
    b.box({-0.95f, 0.55f, 0.55f}, {0.95f, 0.82f, 1.2f});
    b.color(vec4(1.4f, 1.4f, 1.45f, 1.f));
    b.box({-0.6f, 0.82f, 0.62f}, {-0.1f, 0.86f, 0.75f});
    b.color(vec4(0.7f, 0.7f, 0.72f, 1.f));
    for (float x : {-0.98f, 0.98f}) b.box({x - 0.05f, 0.8f, 1.1f}, {x + 0.05f, 1.45f, 1.2f});
    b.box({-0.98f, 1.42f, 0.9f}, {0.98f, 1.5f, 1.2f});
    // Two dials, lit.
    for (float x : {-0.45f, -0.25f}) {
        b.color(vec4(2.5f, 2.5f, 2.6f, 1.f));
        std::vector<vec3> dial;
        for (int i = 0; i < 10; ++i) {
            const float t = 2.f * std::numbers::pi_v<float> * (10 - i) / 10.f;
            dial.push_back({x + 0.07f * std::cos(t), 0.8f + 0.07f * std::sin(t) * 0.6f, 0.6f});
        }
        b.polygon(dial);
    }
    return b.build(name);
}

Mesh lightStrip(std::string_view name) {
    // A lamp lens on a unit box the builders size; slightly bevelled so its edge catches light.
    MeshBuilder b;
    b.color(vec4(0.6f, 0.6f, 0.6f, 1.f));
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.2f});
    b.color(vec4(1.f));
    b.box({-0.45f, -0.42f, -0.55f}, {0.45f, 0.42f, -0.5f});
    return b.build(name);
}

Mesh glassBox(std::string_view name) {
    // A glasshouse on a unit box: narrower at the top, sloped front and back.
    MeshBuilder b;
    b.color(vec4(1.f));
    const std::vector<Section> s = {{-0.5f, {{0.5f, -0.5f}, {0.4f, 0.5f}, {-0.4f, 0.5f}, {-0.5f, -0.5f}}},
                                    {-0.3f, {{0.5f, -0.5f}, {0.4f, 0.5f}, {-0.4f, 0.5f}, {-0.5f, -0.5f}}},
                                    {0.25f, {{0.5f, -0.5f}, {0.4f, 0.5f}, {-0.4f, 0.5f}, {-0.5f, -0.5f}}},
                                    {0.5f, {{0.5f, -0.5f}, {0.42f, -0.45f}, {-0.42f, -0.45f}, {-0.5f, -0.5f}}}};
    b.loft(s);
    return b.build(name);
}

// Traffic: the sizes the traffic builder lays out (width, height, length).
Mesh trafficCar(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-2.2f, 0.92f, 0.3f, 0.86f, 0.86f, 0.82f}, {-2.1f, 0.97f, 0.28f, 0.9f, 0.95f, 0.84f},
        {-1.4f, 0.98f, 0.28f, 0.9f, 1.42f, 0.72f},  {0.4f, 0.98f, 0.28f, 0.9f, 1.45f, 0.72f},
        {1.1f, 0.98f, 0.28f, 0.88f, 0.94f, 0.86f}, {2.1f, 0.95f, 0.3f, 0.8f, 0.82f, 0.84f},
        {2.2f, 0.9f, 0.34f, 0.7f, 0.7f, 0.8f}};
    body(b, st);
    paintLamps(b, "traffic_car");
    return b.build(name);
}

Mesh trafficVan(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-2.6f, 1.08f, 0.32f, 1.25f, 2.15f, 1.0f}, {1.2f, 1.08f, 0.32f, 1.25f, 2.15f, 1.0f},
        {1.9f, 1.08f, 0.32f, 1.15f, 1.95f, 0.98f}, {2.45f, 1.06f, 0.34f, 1.0f, 1.06f, 1.0f},
        {2.6f, 1.0f, 0.38f, 0.9f, 0.9f, 0.96f}};
    body(b, st);
    paintLamps(b, "traffic_van");
    // The rear doors' windows.
    b.color(kGlass);
    for (float s : {-1.f, 1.f}) {
        const float x0 = s > 0 ? 0.08f : -0.92f, x1 = x0 + 0.84f;
        b.quad({x0, 1.45f, -2.61f}, {x0, 1.95f, -2.61f}, {x1, 1.95f, -2.61f}, {x1, 1.45f, -2.61f});
    }
    return b.build(name);
}

Mesh trafficTruck(std::string_view name) {
    // A cab up front and a tall box behind it, on one chassis.
    MeshBuilder b;
    b.color(kDark);
    b.box({-1.1f, 0.35f, -4.5f}, {1.1f, 0.75f, 4.4f});
    b.color(vec4(0.92f, 0.92f, 0.94f, 1.f));  // the box, paler than the cab
    b.box({-1.25f, 0.75f, -4.5f}, {1.25f, 3.2f, 2.1f});
    const std::vector<Station> cab = {{2.3f, 1.2f, 0.45f, 1.7f, 2.8f, 1.1f}, {3.8f, 1.2f, 0.45f, 1.7f, 2.8f, 1.1f},
                                      {4.3f, 1.2f, 0.45f, 1.6f, 2.6f, 1.08f}, {4.5f, 1.18f, 0.5f, 1.3f, 1.32f, 1.14f}};
    body(b, cab);
    paintLamps(b, "traffic_truck");
    return b.build(name);
}

Mesh trafficBus(std::string_view name) {
    MeshBuilder b;
    const std::vector<Station> st = {
        {-5.5f, 1.28f, 0.35f, 1.55f, 3.25f, 1.22f}, {5.2f, 1.28f, 0.35f, 1.55f, 3.25f, 1.22f},
        {5.5f, 1.26f, 0.4f, 1.3f, 3.1f, 1.2f}};
    body(b, st);
    paintLamps(b, "traffic_bus");
    // The windscreen over the whole front.
    b.color(kGlass);
    b.quad({-1.15f, 1.35f, 5.51f}, {1.15f, 1.35f, 5.51f}, {1.15f, 2.95f, 5.51f}, {-1.15f, 2.95f, 5.51f});
    return b.build(name);
}

Mesh coin(std::string_view name) {
    // A unit disc facing along z (the builder flattens it), with a raised rim.
    MeshBuilder b;
    b.color(vec4(1.f));
    b.tube({0.f, 0.f}, -0.5f, 0.5f, 0.5f, 0.5f, 14);
    b.color(vec4(0.75f, 0.6f, 0.3f, 1.f));
    for (float z : {-0.52f, 0.52f}) {
        std::vector<vec3> face;
        for (int i = 0; i < 10; ++i) {
            const float t = 2.f * std::numbers::pi_v<float> * (z > 0 ? i : 10 - i) / 10.f;
            face.push_back({0.34f * std::cos(t), 0.34f * std::sin(t), z});
        }
        b.polygon(face);
    }
    return b.build(name);
}

Mesh nitroCan(std::string_view name) {
    // A unit bottle (the builder stretches it): body, shoulder, neck and a dark cap.
    MeshBuilder b;
    b.place(rotateX(-90.f), {0.f, -0.5f, 0.f});
    b.color(vec4(1.f));
    b.tube({0.f, 0.f}, 0.f, 0.62f, 0.42f, 0.42f, 10);
    b.tube({0.f, 0.f}, 0.62f, 0.78f, 0.42f, 0.16f, 10);
    b.color(vec4(0.85f, 0.85f, 0.9f, 1.f));
    b.tube({0.f, 0.f}, 0.78f, 0.9f, 0.14f, 0.14f, 8);
    b.color(vec4(0.25f, 0.25f, 0.3f, 1.f));
    b.tube({0.f, 0.f}, 0.9f, 1.f, 0.18f, 0.18f, 8);
    b.color(vec4(1.6f, 1.6f, 1.6f, 1.f));
    b.tube({0.f, 0.f}, 0.25f, 0.42f, 0.43f, 0.43f, 10, false);
    return b.build(name);
}

}  // namespace rb::art
