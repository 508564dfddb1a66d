// The street piece: tiles of asphalt, markings, kerbs, pavements, lamps and four building lots,
// each lot carrying the buildings of every district. The districts behaviour dresses each tile for
// the place where it lies (which lot shows which buildings, and in what colours), and the time of
// day lights the run; the night district keeps one look and one light.
#include <cmath>

#include "core/camera.h"
#include "core/light.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "run/street_districts.h"
#include "run/time_of_day.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"

using namespace run_tuning;
using Brixvale::BuildingStyle;
using Brixvale::DistrictLook;
using Brixvale::SkyKey;
using Brixvale::SkyLight;
using Brixvale::StreetLot;
using Brixvale::StreetPaint;
using Brixvale::StreetPart;
using Brixvale::StreetTile;
using kit::Rgb;
using Mesh = MeshRenderer::Mesh;

namespace {

// [SECTION] palettes

constexpr DistrictLook kDowntown{
    "Downtown", BuildingStyle::Towers, kDistrictLength,
    Rgb(0.22f, 0.22f, 0.24f), Rgb(0.92f, 0.9f, 0.8f), Rgb(0.62f, 0.6f, 0.58f), Rgb(0.48f, 0.46f, 0.45f),
    Rgb(0.3f, 0.3f, 0.31f),
    {Rgb(0.55f, 0.35f, 0.3f), Rgb(0.42f, 0.45f, 0.5f), Rgb(0.6f, 0.55f, 0.42f), Rgb(0.35f, 0.38f, 0.33f)},
    Rgb(0.28f, 0.28f, 0.3f), Rgb(0.3f, 0.3f, 0.32f), Rgb(0.22f, 0.4f, 0.2f), Rgb(0.4f, 0.28f, 0.18f),
    {Rgb(0.75f, 0.18f, 0.15f), Rgb(0.1f, 0.5f, 0.55f), Rgb(0.85f, 0.65f, 0.15f), Rgb(0.2f, 0.3f, 0.6f)},
    Rgb(1, 0.85f, 0.45f), Rgb(0.1f, 0.12f, 0.15f), Rgb(0.3f, 0.38f, 0.46f), Rgb(1, 0.9f, 0.68f),
    0.6f, 0.45f, false};

constexpr DistrictLook kSuburbs{
    "Suburbs", BuildingStyle::Houses, kDistrictLength,
    Rgb(0.25f, 0.25f, 0.26f), Rgb(0.95f, 0.95f, 0.92f), Rgb(0.7f, 0.7f, 0.66f), Rgb(0.62f, 0.6f, 0.55f),
    Rgb(0.27f, 0.42f, 0.21f),
    {Rgb(0.92f, 0.86f, 0.7f), Rgb(0.65f, 0.75f, 0.85f), Rgb(0.88f, 0.62f, 0.5f), Rgb(0.72f, 0.85f, 0.7f)},
    Rgb(0.92f, 0.92f, 0.9f), Rgb(0.55f, 0.22f, 0.18f), Rgb(0.2f, 0.38f, 0.16f), Rgb(0.42f, 0.28f, 0.16f),
    {Rgb(0.6f, 0.15f, 0.12f), Rgb(0.15f, 0.3f, 0.55f), Rgb(0.2f, 0.45f, 0.25f), Rgb(0.9f, 0.9f, 0.88f)},
    Rgb(1, 0.8f, 0.5f), Rgb(0.12f, 0.14f, 0.18f), Rgb(0.45f, 0.55f, 0.62f), Rgb(1, 0.84f, 0.58f),
    0.5f, 0.55f, false};

constexpr DistrictLook kDocks{
    "Docks", BuildingStyle::Docks, kDistrictLength,
    Rgb(0.19f, 0.19f, 0.19f), Rgb(0.9f, 0.75f, 0.2f), Rgb(0.45f, 0.44f, 0.4f), Rgb(0.4f, 0.4f, 0.38f),
    Rgb(0.24f, 0.24f, 0.23f),
    {Rgb(0.35f, 0.42f, 0.5f), Rgb(0.55f, 0.32f, 0.22f), Rgb(0.3f, 0.4f, 0.35f), Rgb(0.5f, 0.5f, 0.48f)},
    Rgb(0.26f, 0.26f, 0.28f), Rgb(0.36f, 0.36f, 0.38f), Rgb(0.25f, 0.35f, 0.2f), Rgb(0.5f, 0.36f, 0.2f),
    {Rgb(0.6f, 0.2f, 0.15f), Rgb(0.15f, 0.3f, 0.52f), Rgb(0.72f, 0.45f, 0.16f), Rgb(0.2f, 0.44f, 0.3f)},
    Rgb(1, 0.75f, 0.4f), Rgb(0.1f, 0.11f, 0.12f), Rgb(0.32f, 0.36f, 0.4f), Rgb(1, 0.66f, 0.3f),
    0.45f, 0.5f, false};

// The bought look: downtown after dark, its shop signs aglow.
constexpr DistrictLook kNightDistrict{
    "NightDistrict", BuildingStyle::Towers, kDistrictLength,
    Rgb(0.1f, 0.1f, 0.13f), Rgb(0.75f, 0.75f, 0.85f), Rgb(0.3f, 0.3f, 0.36f), Rgb(0.2f, 0.2f, 0.25f),
    Rgb(0.05f, 0.06f, 0.08f),
    {Rgb(0.2f, 0.16f, 0.24f), Rgb(0.14f, 0.17f, 0.24f), Rgb(0.24f, 0.2f, 0.18f), Rgb(0.13f, 0.15f, 0.2f)},
    Rgb(0.12f, 0.12f, 0.16f), Rgb(0.12f, 0.12f, 0.15f), Rgb(0.1f, 0.2f, 0.12f), Rgb(0.2f, 0.15f, 0.12f),
    {Rgb(1, 0.2f, 0.6f), Rgb(0.2f, 0.9f, 1), Rgb(0.6f, 1, 0.3f), Rgb(1, 0.6f, 0.15f)},
    Rgb(1, 0.78f, 0.35f), Rgb(0.04f, 0.05f, 0.08f), Rgb(1, 0.78f, 0.35f), Rgb(1, 0.8f, 0.45f),
    0.75f, 0.45f, true};

// [SECTION] times of day

constexpr SkyLight kDay{};  // the camera's own defaults
constexpr SkyLight kDusk{Rgb(0.22f, 0.2f, 0.42f), Rgb(0.93f, 0.55f, 0.36f), {0.95f, 0.55f, 0.32f},
                         {0.75f, -0.35f, 0.55f}, {0.36f, 0.3f, 0.38f}, 0.45f};
constexpr SkyLight kNight{Rgb(0.015f, 0.02f, 0.06f), Rgb(0.07f, 0.075f, 0.14f), {0.16f, 0.19f, 0.3f},
                          {0.3f, -1.0f, 0.35f}, {0.13f, 0.14f, 0.22f}, 1};
constexpr SkyLight kDawn{Rgb(0.3f, 0.35f, 0.6f), Rgb(0.95f, 0.72f, 0.6f), {0.9f, 0.7f, 0.55f},
                         {-0.7f, -0.4f, 0.5f}, {0.38f, 0.36f, 0.42f}, 0.35f};
constexpr SkyLight kNightDistrictLight{Rgb(0.02f, 0.02f, 0.06f), Rgb(0.09f, 0.07f, 0.16f), {0.18f, 0.2f, 0.32f},
                                       {-0.35f, -1.0f, 0.45f}, {0.2f, 0.2f, 0.3f}, 1};

// [SECTION] parts

// The front of the lots, where the pavement ends.
constexpr float kLotFront = kRoadHalfWidth + 4.0f;

// A shape that takes its colour from the district.
SceneObject& Part(SceneObject& parent, std::vector<StreetPart>& parts, const char* name, Mesh mesh, Vec3 at, Vec3 size,
                  StreetPaint paint, std::uint8_t seed = 0) {
  SceneObject& o = kit::Shape(parent, name, mesh, at, size, Rgb(1, 1, 1));
  parts.push_back({o.Get<MeshRenderer>(), paint, seed});
  return o;
}
SceneObject& Block(SceneObject& parent, std::vector<StreetPart>& parts, const char* name, Vec3 at, Vec3 size,
                   StreetPaint paint, std::uint8_t seed = 0) {
  return Part(parent, parts, name, Mesh::Box, at, size, paint, seed);
}

// A lot's buildings are laid out across from the street: u outward from the lot's front, mirrored
// to the street's side.
struct Layout {
  float side;
  Vec3 At(float u, float y, float z) const { return {side * (kLotFront + u), y, z}; }
};

// Downtown: a shop floor with an awning, two floors of offices, and on some lots a tower above.
void Towers(SceneObject& group, StreetLot& lot, std::vector<StreetPart>& parts, const Layout& l, int slot) {
  Block(group, parts, "Building", l.At(3, 4.5f, 0), {6, 9, 9.2f}, StreetPaint::Facade);
  Block(group, parts, "ShopWindow", l.At(-0.03f, 1.4f, 0), {0.06f, 1.8f, 6}, StreetPaint::Window, 0);
  Block(group, parts, "Awning", l.At(-0.6f, 2.75f, 0), {1.2f, 0.12f, 7}, StreetPaint::Accent);
  std::uint8_t seed = 1;
  for (int floor = 1; floor < 3; ++floor)
    for (int w = 0; w < 3; ++w)
      Block(group, parts, "Window", l.At(-0.03f, 1.8f + floor * 3.0f, -3 + w * 3.0f), {0.05f, 1.3f, 1.5f},
            StreetPaint::Window, seed++);
  Block(group, parts, "Cornice", l.At(3, 9.1f, 0), {6.3f, 0.2f, 9.5f}, StreetPaint::Trim);

  const float heights[4] = {3, 6, 3, 6};
  const float up = heights[slot % 4];
  SceneObject& upper = group.GetScene().CreateObject("Upper", &group);
  Block(upper, parts, "Tower", l.At(3.3f, 9 + up * 0.5f, 0), {5.4f, up, 8.4f}, StreetPaint::Facade);
  // Two windows a floor up there: the tower's windows are what the view spends most of its time on.
  for (int floor = 0; floor < static_cast<int>(up / 3); ++floor)
    for (int w = 0; w < 2; ++w)
      Block(upper, parts, "Window", l.At(0.57f, 10.8f + floor * 3.0f, -1.8f + w * 3.6f), {0.05f, 1.3f, 1.6f},
            StreetPaint::Window, seed++);
  Block(upper, parts, "Roof", l.At(3.3f, 9 + up + 0.15f, 0), {5.6f, 0.3f, 8.6f}, StreetPaint::Trim);
  lot.extras[static_cast<int>(BuildingStyle::Towers)] = upper;

  SceneObject& signs = group.GetScene().CreateObject("Signs", &group);
  Block(signs, parts, "Neon", l.At(-0.1f, 3.5f, 0), {0.08f, 0.5f, 4.5f}, StreetPaint::Sign, 1);
  lot.signs = signs;

  if (slot % 3 == 0) {
    Part(group, parts, "Hydrant", Mesh::Cylinder, l.At(-0.9f, 0.43f, -3.5f), {0.25f, 0.55f, 0.25f}, StreetPaint::Accent, 2);
  } else {
    Block(group, parts, "Planter", l.At(-0.7f, 0.38f, 2.2f), {0.7f, 0.45f, 1.4f}, StreetPaint::Trim);
    Part(group, parts, "Shrub", Mesh::Sphere, l.At(-0.7f, 0.85f, 2.2f), {0.8f, 0.7f, 1.3f}, StreetPaint::Foliage);
  }
}

// The suburbs: a house behind a hedge, a path to its door, a mailbox, and on some lots a tree.
void Houses(SceneObject& group, StreetLot& lot, std::vector<StreetPart>& parts, const Layout& l, int slot) {
  const bool twoStoreys = slot == 1 || slot == 2;
  const float h = twoStoreys ? 5.6f : 3.2f;
  Block(group, parts, "House", l.At(5.25f, h * 0.5f, 0), {5.5f, h, 7}, StreetPaint::Facade);
  // Turned by 45° about the street's axis, half sunk into the house: a pitched roof.
  Block(group, parts, "Roof", l.At(5.25f, h, 0), {4.2f, 4.2f, 7.6f}, StreetPaint::Roof)
      .SetLocalEulerAngles({0, 0, 45});
  Block(group, parts, "Door", l.At(2.47f, 1.0f, -1.5f), {0.08f, 2.0f, 1.0f}, StreetPaint::Accent);
  Block(group, parts, "Window", l.At(2.47f, 1.5f, 1.5f), {0.06f, 1.1f, 1.4f}, StreetPaint::Window, 1);
  if (twoStoreys)
    for (int w = 0; w < 2; ++w)
      Block(group, parts, "Window", l.At(2.47f, 4.1f, -1.5f + w * 3.0f), {0.06f, 1.1f, 1.4f}, StreetPaint::Window,
            static_cast<std::uint8_t>(2 + w));
  Block(group, parts, "Hedge", l.At(0.5f, 0.45f, -3.4f), {0.6f, 0.9f, 2.4f}, StreetPaint::Foliage);
  Block(group, parts, "Hedge", l.At(0.5f, 0.45f, 1.9f), {0.6f, 0.9f, 5.4f}, StreetPaint::Foliage);
  Block(group, parts, "Path", l.At(1.25f, 0.02f, -1.5f), {2.5f, 0.04f, 1.0f}, StreetPaint::Kerb);
  Block(group, parts, "MailboxPost", l.At(-0.4f, 0.5f, -2.6f), {0.08f, 1.0f, 0.08f}, StreetPaint::Wood);
  Block(group, parts, "Mailbox", l.At(-0.4f, 1.05f, -2.6f), {0.3f, 0.25f, 0.45f}, StreetPaint::Accent, 1);

  SceneObject& tree = group.GetScene().CreateObject("Tree", &group);
  Part(tree, parts, "Trunk", Mesh::Cylinder, l.At(1.4f, 1.1f, 3.2f), {0.3f, 2.2f, 0.3f}, StreetPaint::Wood);
  Part(tree, parts, "Crown", Mesh::Sphere, l.At(1.4f, 2.9f, 3.2f), {2.2f, 2.0f, 2.2f}, StreetPaint::Foliage);
  lot.extras[static_cast<int>(BuildingStyle::Houses)] = tree;
}

// The docks: a shed with a roller door, containers stacked in front, bollards, and on some lots a
// crane reaching over the pavement.
void Docks(SceneObject& group, StreetLot& lot, std::vector<StreetPart>& parts, const Layout& l, int slot) {
  const float heights[4] = {6, 7.5f, 5.5f, 6.5f};
  const float h = heights[slot % 4];
  Block(group, parts, "Shed", l.At(6.7f, h * 0.5f, 0), {7, h, 9.6f}, StreetPaint::Facade);
  Block(group, parts, "ShedRoof", l.At(6.7f, h + 0.15f, 0), {7.3f, 0.3f, 9.9f}, StreetPaint::Trim);
  Block(group, parts, "RollerDoor", l.At(3.16f, 2.0f, 3.0f), {0.08f, 4.0f, 2.6f}, StreetPaint::Roof);
  for (int w = 0; w < 2; ++w)
    Block(group, parts, "Window", l.At(3.17f, h - 1.2f, -3.0f + w * 2.6f), {0.06f, 0.7f, 1.6f}, StreetPaint::Window,
          static_cast<std::uint8_t>(1 + w));
  Block(group, parts, "Container", l.At(1.5f, 1.3f, -1.4f), {2.4f, 2.6f, 6}, StreetPaint::Accent, 0);
  Block(group, parts, "Container", l.At(1.5f, 3.92f, -1.6f), {2.4f, 2.6f, 6}, StreetPaint::Accent, 1);
  for (float z : {-3.0f, 3.0f})
    Part(group, parts, "Bollard", Mesh::Cylinder, l.At(-0.5f, 0.5f, z), {0.3f, 0.7f, 0.3f}, StreetPaint::Trim);

  SceneObject& crane = group.GetScene().CreateObject("Crane", &group);
  for (float u : {11.0f, 14.5f})
    for (float z : {-3.5f, 3.5f})
      Block(crane, parts, "CraneLeg", l.At(u, 8, z), {0.5f, 16, 0.5f}, StreetPaint::Accent, 3);
  Block(crane, parts, "CraneBoom", l.At(7, 16.2f, 0), {18, 0.9f, 0.9f}, StreetPaint::Accent, 3);
  Block(crane, parts, "CraneCab", l.At(12.75f, 15.1f, 0), {2, 1.6f, 2}, StreetPaint::Trim);
  Block(crane, parts, "CraneCable", l.At(0.5f, 13, 0), {0.06f, 6, 0.06f}, StreetPaint::Trim);
  lot.extras[static_cast<int>(BuildingStyle::Docks)] = crane;
}

void Lamp(SceneObject& tile, StreetTile& dressed, float side, float z) {
  const float x = side * (kRoadHalfWidth + 0.9f);
  const Vec4 iron = Rgb(0.2f, 0.2f, 0.22f);
  kit::Shape(tile, "LampPost", Mesh::Cylinder, {x, 2.2f, z}, {0.14f, 4.4f, 0.14f}, iron);
  kit::Box(tile, "LampArm", {x - side * 0.5f, 4.35f, z}, {1.0f, 0.1f, 0.12f}, iron);
  Part(tile, dressed.parts, "LampLight", Mesh::Sphere, {x - side * 0.95f, 4.25f, z}, Vec3{0.3f}, StreetPaint::Lamp);
  // Just under the bulb, so that the bulb's own sphere is not lit from inside.
  SceneObject& glow = tile.GetScene().CreateObject("LampGlow", &tile);
  glow.SetLocalPosition({x - side * 0.95f, 3.9f, z});
  auto& light = glow.Add<Light>();
  light.intensity = 0;
  dressed.lamps.emplace_back(light);
}

// One tile, from z = at − half a tile to at + half a tile.
StreetTile Tile(SceneObject& street, float at) {
  StreetTile dressed;
  SceneObject& tile = street.GetScene().CreateObject("Tile", &street);
  tile.SetLocalPosition({0, 0, at});
  dressed.tile = tile;
  auto& road = dressed.parts;
  const float half = kTileLength * 0.5f;
  // Planes where the lamps throw their pools (a plane is a fine grid; lighting is per vertex).
  Part(tile, road, "Asphalt", Mesh::Plane, {0, 0, 0}, {kRoadHalfWidth * 2, 1, kTileLength}, StreetPaint::Asphalt);
  // Beside the pavements only: ground under the road would be drawn for nothing.
  for (float side : {-1.0f, 1.0f})
    Part(tile, road, "Ground", Mesh::Plane, {side * (kLotFront + 16), -0.02f, 0}, {32, 1, kTileLength}, StreetPaint::Ground);
  for (int dash = 0; dash < 4; ++dash)
    Block(tile, road, "CentreDash", {0, 0.005f, -half + 2.5f + dash * 5}, {0.15f, 0.02f, 2.5f}, StreetPaint::Marking);
  for (float side : {-1.0f, 1.0f}) {
    Part(tile, road, "EdgeLine", Mesh::Plane, {side * (kRoadHalfWidth - 0.25f), 0.006f, 0}, {0.12f, 1, kTileLength},
         StreetPaint::Marking);
    for (int piece = 0; piece < 4; ++piece)  // in short pieces, to catch the lamps' light
      Block(tile, road, "Kerb", {side * (kRoadHalfWidth + 0.1f), 0.1f, -half + 2.5f + piece * 5}, {0.2f, 0.2f, 5},
            StreetPaint::Kerb);
    Part(tile, road, "Pavement", Mesh::Plane, {side * (kRoadHalfWidth + 2.1f), 0.16f, 0}, {3.8f, 1, kTileLength},
         StreetPaint::Pavement);
  }
  // Lamps on alternate sides, one every half tile.
  Lamp(tile, dressed, -1, 0);
  Lamp(tile, dressed, 1, half);

  // Lots 0 and 1 on the left, 2 and 3 on the right, each with every district's buildings.
  for (int slot = 0; slot < 4; ++slot) {
    const Layout layout{slot < 2 ? -1.0f : 1.0f};
    StreetLot& lot = dressed.lots.emplace_back();
    lot.z = (slot % 2 == 0 ? -0.5f : 0.5f) * kLotSpacing;
    SceneObject& place = tile.GetScene().CreateObject("Lot", &tile);
    place.SetLocalPosition({0, 0, lot.z});
    auto style = [&](BuildingStyle s, const char* name) -> SceneObject& {
      SceneObject& group = tile.GetScene().CreateObject(name, &place);
      group.SetActive(s == BuildingStyle::Towers);  // dressed at the first frame
      lot.styles[static_cast<int>(s)] = group;
      return group;
    };
    Towers(style(BuildingStyle::Towers, "Towers"), lot, lot.parts[static_cast<int>(BuildingStyle::Towers)], layout, slot);
    Houses(style(BuildingStyle::Houses, "Houses"), lot, lot.parts[static_cast<int>(BuildingStyle::Houses)], layout, slot);
    Docks(style(BuildingStyle::Docks, "Docks"), lot, lot.parts[static_cast<int>(BuildingStyle::Docks)], layout, slot);
  }
  return dressed;
}

}  // namespace

namespace run_parts {

SceneObject& BuildStreet(Scene& scene, StreetLook look, float startAhead) {
  SceneObject& street = scene.CreateObject("Street");
  const bool night = look == StreetLook::NightDistrict;
  // First the light, then the districts, whose late frame reads the night it has just set.
  auto& time = street.Add<Brixvale::TimeOfDay>();
  time.startAhead = startAhead;
  time.headlightIntensity = kHeadlightIntensity;
  time.headlightRange = kHeadlightRange;
  if (night) {
    time.keys = {{0, kNightDistrictLight}};
  } else {
    time.keys = {{0, kDay},          {kDayUntil, kDay},     {kDuskFrom, kDusk},   {kDuskUntil, kDusk},
                 {kNightFrom, kNight}, {kNightUntil, kNight}, {kDawnAt, kDawn}};
    time.cycleLength = kDayCycle;
  }
  auto& districts = street.Add<Brixvale::StreetDistricts>();
  districts.timeOfDay = time;
  districts.districts = night ? std::vector<DistrictLook>{kNightDistrict} : std::vector<DistrictLook>{kDowntown, kSuburbs, kDocks};
  districts.blendLength = kDistrictBlend;
  districts.lampIntensity = kLampIntensity;
  districts.lampRange = kLampRange;
  for (int i = -kTilesBehind; i <= kTilesAhead; ++i) districts.tiles.push_back(Tile(street, static_cast<float>(i) * kTileLength));
  return street;
}

void LightStreet(SceneObject& street, Camera& camera) {
  if (auto* time = street.Get<Brixvale::TimeOfDay>()) time->lens = camera;
}

}  // namespace run_parts
