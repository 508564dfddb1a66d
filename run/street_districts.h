// StreetDistricts — the street changes as the run goes on: districts follow one another along it
// (downtown's towers, the suburbs' houses, the docks' sheds and containers), each with its own
// palette, buildings and props, and each turns into the next over a stretch of street: the road's
// colours blend, and more and more lots show the coming district's buildings.
//
// Every tile of the street piece is dressed for the place where it lies, so that when the piece
// leaps ahead a tile takes on the look of its new place: every place keeps its look while the
// vehicle passes, and the leap never shows. Lamps and lit windows follow the time of day's night.
// Dressing sets colours and lights and shows one set of parts per lot: nothing is made or freed.
//
// Its late frame follows the run controller's, which moves the street piece (created after it).
#pragma once

#include <cstdint>
#include <vector>

#include "core/behaviour.h"
#include "core/maths.h"

class Light;
class MeshRenderer;
class SceneObject;

namespace Brixvale {

class TimeOfDay;

// The colours a part of the street takes from its district.
enum class StreetPaint : std::uint8_t {
  Asphalt, Marking, Kerb, Pavement, Ground,
  Facade,   // one of four, by the lot and the part
  Trim, Roof, Foliage, Wood,
  Accent,   // one of four, by the lot and the part: awnings, doors, containers, cranes
  Window,   // lit at night or dark, by the lot and the part
  Sign,     // a glowing shop sign, in one of the accents
  Lamp,     // a lamp's bulb: pale by day, glowing at night
};

// The buildings a lot can show: it carries one set of parts for each.
enum class BuildingStyle : std::uint8_t { Towers, Houses, Docks };
inline constexpr int kBuildingStyles = 3;

struct DistrictLook {
  const char* name;
  BuildingStyle style;
  float length;  // along the street
  Vec4 asphalt, marking, kerb, pavement, ground;
  Vec4 facades[4];
  Vec4 trim, roof, foliage, wood;
  Vec4 accents[4];
  Vec4 litWindow, darkWindow;
  Vec4 dayGlass;   // a window that lights up at night, by day
  Vec4 lamp;       // the lamps' light, and their bulbs at night
  float litShare;  // share of the windows that burn at night
  float extraShare;  // share of the lots that carry their extra part
  bool signs;      // glowing shop signs
};

struct StreetPart {
  Ref<MeshRenderer> renderer;
  StreetPaint paint = StreetPaint::Facade;
  std::uint8_t seed = 0;  // tells apart the parts of a lot that take varied colours
};

// A plot beside the street.
struct StreetLot {
  float z = 0;  // from its tile's centre
  Ref<SceneObject> styles[kBuildingStyles];   // one set of parts per style; one shows
  Ref<SceneObject> extras[kBuildingStyles];   // only on some lots: an upper storey, a tree, a crane
  Ref<SceneObject> signs;                     // where the district has them
  std::vector<StreetPart> parts[kBuildingStyles];
};

struct StreetTile {
  Ref<SceneObject> tile;
  std::vector<StreetPart> parts;  // road, pavements, ground, lamp posts and bulbs
  std::vector<Ref<Light>> lamps;
  std::vector<StreetLot> lots;
};

class StreetDistricts : public Behaviour {
 public:
  // In order along the street from the start, coming round again after the last. A single one is a
  // look that holds for the whole run (the night district).
  std::vector<DistrictLook> districts;
  float blendLength = 300;  // the stretch over which a district turns into the next, centred on their border
  float lampIntensity = 1.5f;  // at full night
  float lampRange = 9;
  Ref<TimeOfDay> timeOfDay;  // the night, and how far along the run a place lies
  std::vector<StreetTile> tiles;

  // The district a place at distance d shows (from), the one it turns into (to), and how far that
  // has gone (t, 0 … 1, eased). Before the first border, nothing blends.
  struct Blend {
    int from = 0, to = 0;
    float t = 0;
  };
  Blend BlendAt(float distance) const;
  const DistrictLook* District(int index) const;
  // The name of the district that a place at world z shows most of (empty without districts).
  const char* DistrictNameAt(float z) const;

  void OnStart() override;
  void OnLateFrame() override;

 private:
  void Dress(StreetTile& tile, float night);
  void DressLot(StreetLot& lot, std::uint32_t key, float distance, float night);

  // A place's numbers come from its tile's place along the street, counted in whole tiles from the
  // first tile's start: exact, where a distance would round either way on a lot's border.
  float originZ_ = 0, tileSpacing_ = 20;
  float dressedAt_ = 0;  // the street piece's z when last dressed
  float dressedNight_ = -1;
};

}  // namespace Brixvale
