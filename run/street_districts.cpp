/*
 * Paints each tile, and each lot on it, from the districts that its distance along the run falls
 * between. OnStart measures the tile grid, which the lots' keys rest on, and dresses everything
 * once; the late frame dresses again only when the street has moved or the night has changed
 * enough. Dress blends the road's colours and sets the lamps, then DressLot picks one whole
 * district for each lot. The choices come from hashes of the place, so dressing a place again
 * gives the same buildings and lit windows.
 */
#include "run/street_districts.h"

#include <cmath>

#include "core/light.h"
#include "core/mesh_renderer.h"
#include "core/scene_object.h"
#include "run/time_of_day.h"

namespace Brixvale {

namespace {

constexpr float kNightStep = 1.0f / 64;  // lamps and windows follow the night in steps too fine to see

// Flat at both ends, with 0.5 left in place: 0.25 gives 0.0625 × 2.5 ≈ 0.156.
float Ease(float t) {
  t = Maths::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// The same place always gets the same numbers: the look is a function of where a lot lies, never
// of the run's random stream, which it must leave alone.
std::uint32_t Mix(std::uint32_t x) {
  // Each step can be undone (shifts folded in, odd multipliers), so two different inputs never
  // give the same number.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The top 24 bits over 2^24 fit a float exactly and stay below 1: a share of 0 never passes a
// "less than" test and a share of 1 always does.
float Unit(std::uint32_t h) { return static_cast<float>(Mix(h) >> 8) / 16777216.0f; }

// A part's colour in a district; glows tells whether it lights itself.
Vec4 PaintOf(const DistrictLook& d, StreetPaint paint, std::uint32_t lot, std::uint8_t seed, float night, bool& glows) {
  glows = false;
  switch (paint) {
    case StreetPaint::Asphalt: return d.asphalt;
    case StreetPaint::Marking: return d.marking;
    case StreetPaint::Kerb: return d.kerb;
    case StreetPaint::Pavement: return d.pavement;
    case StreetPaint::Ground: return d.ground;
    case StreetPaint::Facade: return d.facades[(lot + seed) % 4];
    case StreetPaint::Trim: return d.trim;
    case StreetPaint::Roof: return d.roof;
    case StreetPaint::Foliage: return d.foliage;
    case StreetPaint::Wood: return d.wood;
    // Dividing by 7 keeps the accent from moving in step with the facade: lot 10 with seed 3 takes
    // facade 13 % 4 = 1 but accent (1 + 3) % 4 = 0.
    case StreetPaint::Accent: return d.accents[(lot / 7 + seed) % 4];
    case StreetPaint::Window:
      // Night has no part in this choice, so the same windows burn all night. The seed is raised
      // by one so that seed 0 changes the key too.
      if (Unit(lot ^ (0x9e3779b9U * (seed + 1u))) >= d.litShare) return d.darkWindow;
      glows = true;
      return glm::mix(d.dayGlass, d.litWindow, night);
    case StreetPaint::Sign:
      glows = true;
      return d.accents[(lot / 7 + seed) % 4];
    case StreetPaint::Lamp:
      glows = true;
      return glm::mix(Vec4{0.78f, 0.78f, 0.74f, 1}, d.lamp, night);
  }
  return d.facades[0];
}

}  // namespace

const DistrictLook* StreetDistricts::District(int index) const {
  return index >= 0 && index < static_cast<int>(districts.size()) ? &districts[static_cast<std::size_t>(index)] : nullptr;
}

const char* StreetDistricts::DistrictNameAt(float z) const {
  const Blend b = BlendAt(timeOfDay ? timeOfDay->DistanceAt(z) : z);
  const DistrictLook* look = District(b.t >= 0.5f ? b.to : b.from);
  return look && look->name ? look->name : "";
}

// With two districts of 1000 and a blend of 300, half is 150. At 925 the first is on its way out:
// (925 − 850) / 300 = 0.25, eased to 0.156. At 1000 the second takes over the same blend at (1000
// − 850) / 300 = 0.5, so nothing jumps on the border.
StreetDistricts::Blend StreetDistricts::BlendAt(float distance) const {
  const int n = static_cast<int>(districts.size());
  float cycle = 0;
  for (const auto& d : districts) cycle += std::max(d.length, 0.0f);
  // A single district has nothing to blend with, and a cycle of 0 cannot be wrapped; the default
  // Blend means the first district alone.
  if (n < 2 || cycle <= 0) return {};
  const float half = std::max(blendLength, 0.0f) * 0.5f;
  // Behind the start the street is the first district's, as at the start.
  const float x = distance > 0 ? Maths::Repeat(distance, cycle) : 0;
  float start = 0;
  for (int i = 0; i < n; ++i) {
    const float end = start + std::max(districts[static_cast<std::size_t>(i)].length, 0.0f);
    // The last district also takes an x that rounding has put on the end of the cycle.
    if (x < end || i == n - 1) {
      if (half > 0 && x > end - half) return {i, (i + 1) % n, Ease((x - (end - half)) / (2 * half))};
      // Without the test on distance the run would open half turned from the last district. At
      // distance 100 the first shows alone; a cycle of 2000 later the same x of 100 does blend.
      if (half > 0 && x < start + half && distance >= half)
        return {(i + n - 1) % n, i, Ease((x - (start - half)) / (2 * half))};
      return {i, i, 0};
    }
    start = end;
  }
  return {};
}

void StreetDistricts::OnStart() {
  if (!tiles.empty())
    if (const SceneObject* first = tiles.front().tile.Get()) originZ_ = first->Position().z;
  // Tiles sharing one z leave the default spacing, since Dress divides by it.
  if (tiles.size() > 1)
    if (const SceneObject* a = tiles[0].tile.Get(), *b = tiles[1].tile.Get(); a && b && b->Position().z != a->Position().z)
      tileSpacing_ = std::fabs(b->Position().z - a->Position().z);
  const float night = timeOfDay ? timeOfDay->Night() : 0;
  for (StreetTile& tile : tiles) Dress(tile, night);
  dressedNight_ = night;
  if (!tiles.empty())
    if (const SceneObject* first = tiles.front().tile.Get())
      dressedAt_ = timeOfDay ? timeOfDay->DistanceAt(first->Position().z) : first->Position().z;
}

void StreetDistricts::OnLateFrame() {
  if (tiles.empty() || districts.empty()) return;
  const SceneObject* first = tiles.front().tile.Get();
  if (!first) return;
  const float at = timeOfDay ? timeOfDay->DistanceAt(first->Position().z) : first->Position().z;
  const float night = timeOfDay ? timeOfDay->Night() : 0;
  // A change too small for a step still counts when night reaches 0 or 1, or lamps could stay
  // faintly lit by day: from 0.01 to 0 is less than 1/64.
  const bool nightMoved = std::fabs(night - dressedNight_) >= kNightStep ||
                          ((night <= 0 || night >= 1) && night != dressedNight_);
  // The first tile stands for all of them, so the tiles have to move as one piece.
  if (at == dressedAt_ && !nightMoved) return;
  for (StreetTile& tile : tiles) Dress(tile, night);
  dressedAt_ = at;
  dressedNight_ = night;
}

void StreetDistricts::Dress(StreetTile& tile, float night) {
  const SceneObject* t = tile.tile.Get();
  if (!t || districts.empty()) return;
  const float z = t->Position().z;
  const auto distanceOf = [&](float at) { return timeOfDay ? timeOfDay->DistanceAt(at) : at; };
  const Blend b = BlendAt(distanceOf(z));
  // District cannot return null here: the list is not empty, and BlendAt gives indices inside it.
  const DistrictLook& from = *District(b.from);
  const DistrictLook& to = *District(b.to);
  for (const StreetPart& part : tile.parts) {
    MeshRenderer* r = part.renderer.Get();
    if (!r) continue;
    bool glows = false, glowsToo = false;
    // Key 0 on every tile: the tile's own parts vary by seed alone, so the road looks the same
    // from tile to tile.
    const Vec4 a = PaintOf(from, part.paint, 0, part.seed, night, glows);
    const Vec4 c = PaintOf(to, part.paint, 0, part.seed, night, glowsToo);
    r->color = glm::mix(a, c, b.t);
    r->emissive = glows;
  }
  const Vec3 lamp = Vec3(glm::mix(from.lamp, to.lamp, b.t));
  for (const auto& ref : tile.lamps)
    if (Light* l = ref.Get()) {
      l->color = lamp;
      l->range = lampRange;
      l->intensity = night * lampIntensity;
    }
  // With a spacing of 20, a tile 60 past the origin is place 3, and its lot 2 gets Mix(3 × 16 +
  // 2). The factor leaves room for 16 lots a tile before keys would meet the next tile's. Places
  // behind the origin wrap around as unsigned numbers, which still gives each its own key.
  const auto place = static_cast<std::int32_t>(std::lround((z - originZ_) / tileSpacing_));
  for (std::size_t i = 0; i < tile.lots.size(); ++i)
    DressLot(tile.lots[i], Mix(static_cast<std::uint32_t>(place) * 16u + static_cast<std::uint32_t>(i)),
             distanceOf(z + tile.lots[i].z), night);
}

// Inside a blend, a lot shows the coming district's buildings with the blend's odds.
void StreetDistricts::DressLot(StreetLot& lot, std::uint32_t key, float distance, float night) {
  const Blend b = BlendAt(distance);
  // At t = 0.25 about a quarter of the lots have changed over. This draw and the one for the extra
  // mix different constants into the key, so neither follows from the other.
  const DistrictLook& look = *District(b.from != b.to && Unit(key ^ 0x51ed27u) < b.t ? b.to : b.from);
  const int style = static_cast<int>(look.style);
  for (int s = 0; s < kBuildingStyles; ++s)
    if (SceneObject* group = lot.styles[s].Get()) group->SetActive(s == style);
  if (SceneObject* extra = lot.extras[style].Get()) extra->SetActive(Unit(key ^ 0xe7037ed1u) < look.extraShare);
  if (SceneObject* signs = lot.signs.Get()) signs->SetActive(look.signs);
  // The hidden styles keep old colours; a style is painted in the same call that shows it.
  for (const StreetPart& part : lot.parts[style]) {
    MeshRenderer* r = part.renderer.Get();
    if (!r) continue;
    bool glows = false;
    r->color = PaintOf(look, part.paint, key, part.seed, night, glows);
    r->emissive = glows;
  }
}

}  // namespace Brixvale
