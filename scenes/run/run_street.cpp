// The street piece: identical tiles of asphalt, markings, kerbs, pavements, buildings and lamps.
// Its look repeats every tile, so moving it forward by one tile is invisible.
#include "core/camera.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"

using namespace run_tuning;
using kit::Rgb;
using Mesh = MeshRenderer::Mesh;

namespace {

// A street look: its palette, how many windows burn, and its signs.
struct Look {
  Vec4 asphalt, marking, kerb, pavement, ground;
  Vec4 facades[4];
  Vec4 litWindow, darkWindow, lamp;
  int darkEvery;     // one window in this many is dark
  bool neon;         // shop signs glowing over the pavements
};

constexpr Look kCityDay{Rgb(0.22f, 0.22f, 0.24f), Rgb(0.92f, 0.9f, 0.8f), Rgb(0.62f, 0.6f, 0.58f), Rgb(0.48f, 0.46f, 0.45f),
                        Rgb(0.2f, 0.24f, 0.2f),
                        {Rgb(0.55f, 0.35f, 0.3f), Rgb(0.42f, 0.45f, 0.5f), Rgb(0.6f, 0.55f, 0.42f), Rgb(0.35f, 0.38f, 0.33f)},
                        Rgb(1, 0.85f, 0.45f), Rgb(0.1f, 0.12f, 0.15f), Rgb(1, 0.92f, 0.7f), 3, false};
constexpr Look kNightDistrict{Rgb(0.1f, 0.1f, 0.13f), Rgb(0.75f, 0.75f, 0.85f), Rgb(0.3f, 0.3f, 0.36f), Rgb(0.2f, 0.2f, 0.25f),
                              Rgb(0.05f, 0.06f, 0.08f),
                              {Rgb(0.2f, 0.16f, 0.24f), Rgb(0.14f, 0.17f, 0.24f), Rgb(0.24f, 0.2f, 0.18f), Rgb(0.13f, 0.15f, 0.2f)},
                              Rgb(1, 0.78f, 0.35f), Rgb(0.04f, 0.05f, 0.08f), Rgb(1, 0.8f, 0.45f), 4, true};

void Building(SceneObject& tile, const Look& look, float side, float z, float height, Vec4 facade) {
  const float x = side * (kRoadHalfWidth + 6.6f);  // the facade stands at the pavement's back
  kit::Box(tile, "Building", {x, height * 0.5f, z}, {6, height, 9.2f}, facade);
  // Lit windows in rows, on the side facing the street.
  for (int floor = 0; floor < static_cast<int>(height / 3); ++floor)
    for (int w = 0; w < 3; ++w) {
      const bool lit = (floor + w) % look.darkEvery != 0;
      kit::Box(tile, "Window", {x - side * 3.02f, 1.8f + floor * 3.0f, z - 3 + w * 3}, {0.05f, 1.2f, 1.4f},
               lit ? look.litWindow : look.darkWindow)
          .Get<MeshRenderer>()
          ->emissive = lit;
    }
  if (look.neon) {
    const Vec4 colors[] = {Rgb(1, 0.2f, 0.6f), Rgb(0.2f, 0.9f, 1), Rgb(0.6f, 1, 0.3f)};
    const Vec4 c = colors[static_cast<int>(height + z * side + 30) % 3];
    kit::Box(tile, "Neon", {x - side * 3.1f, 3.4f, z}, {0.08f, 0.5f, 4.5f}, c).Get<MeshRenderer>()->emissive = true;
  }
}

void Lamp(SceneObject& tile, const Look& look, float side, float z) {
  const float x = side * (kRoadHalfWidth + 0.9f);
  kit::Shape(tile, "LampPost", Mesh::Cylinder, {x, 2.2f, z}, {0.14f, 4.4f, 0.14f}, Rgb(0.2f, 0.2f, 0.22f));
  kit::Box(tile, "LampArm", {x - side * 0.5f, 4.35f, z}, {1.0f, 0.1f, 0.12f}, Rgb(0.2f, 0.2f, 0.22f));
  kit::Shape(tile, "LampLight", Mesh::Sphere, {x - side * 0.95f, 4.25f, z}, Vec3{0.3f}, look.lamp)
      .Get<MeshRenderer>()
      ->emissive = true;
  if (look.neon)  // the pool of light a lamp throws on the asphalt at night
    kit::Shape(tile, "LampPool", Mesh::Plane, {x - side * 1.3f, 0.012f, z}, {3.2f, 1, 3.2f}, Rgb(1, 0.75f, 0.35f, 0.16f))
        .Get<MeshRenderer>()
        ->emissive = true;
}

// One tile, from z = at − half a tile to at + half a tile.
void Tile(SceneObject& street, const Look& look, float at) {
  SceneObject& tile = street.GetScene().CreateObject("Tile", &street);
  tile.SetLocalPosition({0, 0, at});
  const float half = kTileLength * 0.5f;
  kit::Box(tile, "Asphalt", {0, -0.05f, 0}, {kRoadHalfWidth * 2, 0.1f, kTileLength}, look.asphalt);
  for (int dash = 0; dash < 4; ++dash)
    kit::Box(tile, "CentreDash", {0, 0.005f, -half + 2.5f + dash * 5}, {0.15f, 0.02f, 2.5f}, look.marking);
  for (float side : {-1.0f, 1.0f}) {
    kit::Box(tile, "EdgeLine", {side * (kRoadHalfWidth - 0.25f), 0.005f, 0}, {0.12f, 0.02f, kTileLength}, look.marking);
    kit::Box(tile, "Kerb", {side * (kRoadHalfWidth + 0.1f), 0.1f, 0}, {0.2f, 0.2f, kTileLength}, look.kerb);
    kit::Box(tile, "Pavement", {side * (kRoadHalfWidth + 2.1f), 0.08f, 0}, {3.8f, 0.16f, kTileLength}, look.pavement);
    Building(tile, look, side, -half * 0.5f, side > 0 ? 9 : 12, look.facades[side > 0 ? 1 : 0]);
    Building(tile, look, side, half * 0.5f, side > 0 ? 15 : 9, look.facades[side > 0 ? 3 : 2]);
    Lamp(tile, look, side, 0);
  }
}

}  // namespace

namespace run_parts {

SceneObject& BuildStreet(Scene& scene, StreetLook which) {
  const Look& look = which == StreetLook::NightDistrict ? kNightDistrict : kCityDay;
  SceneObject& street = scene.CreateObject("Street");
  // Every tile looks the same, so a leap of one tile shows nothing.
  for (int i = -kTilesBehind; i <= kTilesAhead; ++i) Tile(street, look, static_cast<float>(i) * kTileLength);
  kit::Box(street, "Ground", {0, -0.2f, kTileLength}, {80, 0.1f, kTileLength * 8}, look.ground);
  return street;
}

void LightStreet(Camera& camera, StreetLook which) {
  if (which != StreetLook::NightDistrict) return;  // the camera's own defaults are the city by day
  camera.skyTop = Rgb(0.02f, 0.02f, 0.06f);
  camera.skyHorizon = Rgb(0.09f, 0.07f, 0.16f);
  camera.sunColor = {0.18f, 0.2f, 0.32f};   // moonlight
  camera.ambientColor = {0.2f, 0.2f, 0.3f};
}

}  // namespace run_parts
