// The street's districts and the time of day, in the real run scene: which district and light a
// distance gets, that the look and the light never jump from one frame to the next (also when the
// street piece leaps), the headlights, and the bought night district keeping its one look.
#include <cmath>

#include "core/camera.h"
#include "core/light.h"
#include "core/mesh_renderer.h"
#include "core/saved_prefs.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "run/street_districts.h"
#include "run/time_of_day.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/test_support.h"

using Brixvale::BRXGameController;
using Brixvale::StreetDistricts;
using Brixvale::TimeOfDay;

namespace {

float Gap(Vec4 a, Vec4 b) {
  const Vec4 d = glm::abs(a - b);
  return std::max({d.r, d.g, d.b, d.a});
}
float Gap(Vec3 a, Vec3 b) { return Gap(Vec4(a, 0), Vec4(b, 0)); }

class StreetDistrictsTest : public EngineTest {
 protected:
  void Load(float startAhead = 0) {
    SceneSettings settings;
    settings.runStartAhead = startAhead;
    engine.Prefs().SetInt("hasTuitorials", 0);
    RegisterScenes(engine, settings);
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
  }
  SceneObject& Street() { return *engine.ActiveScene().FindByName("Street"); }
  StreetDistricts& Districts() { return *Street().Get<StreetDistricts>(); }
  TimeOfDay& Time() { return *Street().Get<TimeOfDay>(); }
  Camera& Lens() { return *engine.MainCamera(); }
  SceneObject& Vehicle() { return BRXGameController::instance->GetPlayer()->Owner(); }
  // The colour of the asphalt a district blend gives.
  Vec4 Asphalt(float distance) {
    const auto b = Districts().BlendAt(distance);
    return glm::mix(Districts().District(b.from)->asphalt, Districts().District(b.to)->asphalt, b.t);
  }
};

TEST_F(StreetDistrictsTest, DistanceDecidesTheDistrictAndTheLight) {
  Load();
  struct Case {
    float distance;
    const char* from;
    const char* to;
    float t;        // how far the blend from → to has gone
    float night;    // 0 day … 1 night
  };
  const Case cases[] = {
      {0, "Downtown", "Downtown", 0, 0},
      {600, "Downtown", "Downtown", 0, 0},
      {1000, "Downtown", "Suburbs", 0.5f, 0.225f},  // at the border, half way into dusk
      {1500, "Suburbs", "Suburbs", 0, 0.45f},         // dusk
      {2000, "Suburbs", "Docks", 0.5f, 0.725f},
      {2600, "Docks", "Docks", 0, 1},                 // night
      {3000, "Docks", "Downtown", 0.5f, 1},
      {4500, "Suburbs", "Suburbs", 0, 1},
      {6200, "Downtown", "Downtown", 0, 0},           // day again: the cycle starts over
      {-30, "Downtown", "Downtown", 0, 0},            // behind the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const auto b = Districts().BlendAt(c.distance);
    EXPECT_STREQ(Districts().District(b.from)->name, c.from);
    EXPECT_STREQ(Districts().District(b.to)->name, c.to);
    EXPECT_NEAR(b.t, c.t, 1e-3f);
    EXPECT_NEAR(Time().LightAt(c.distance).night, c.night, 1e-3f);
  }
}

TEST_F(StreetDistrictsTest, LookAndLightChangeByLittleStepsAlongTheWholeCycle) {
  Load();
  // A frame at a fast run's speed moves about 0.3 units.
  const float step = 0.3f;
  Brixvale::SkyLight last = Time().LightAt(0);
  Vec4 lastAsphalt = Asphalt(0);
  float worst = 0;
  for (float d = step; d < run_tuning::kDayCycle * 1.5f; d += step) {
    const Brixvale::SkyLight now = Time().LightAt(d);
    worst = std::max({worst, Gap(now.skyTop, last.skyTop), Gap(now.skyHorizon, last.skyHorizon),
                      Gap(now.sunColor, last.sunColor), Gap(now.ambient, last.ambient),
                      Gap(now.sunDirection, last.sunDirection), std::fabs(now.night - last.night),
                      Gap(Asphalt(d), lastAsphalt)});
    last = now;
    lastAsphalt = Asphalt(d);
  }
  EXPECT_LT(worst, 0.01f);
}

TEST_F(StreetDistrictsTest, FramesNeverJumpAndAPlaceKeepsItsLookWhenTheStreetLeaps) {
  Load(900);  // into the blend from downtown into the suburbs, with dusk coming
  Vec4 sky = Lens().skyHorizon;
  int leaps = 0;
  float streetZ = Street().Position().z;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    // What stands at each lot's place before the frame, by world z and side.
    struct Seen {
      float z;
      std::size_t lot;  // its index in the tile: the side and place there
      const SceneObject* shown;
      Vec4 color;
    };
    std::vector<Seen> before;
    for (const auto& tile : Districts().tiles)
      for (std::size_t l = 0; l < tile.lots.size(); ++l)
        for (int s = 0; s < Brixvale::kBuildingStyles; ++s)
          if (tile.lots[l].styles[s]->ActiveSelf())
            before.push_back({tile.tile->Position().z + tile.lots[l].z, l, tile.lots[l].styles[s].Get(),
                              tile.lots[l].parts[s].front().renderer->color});
    Tick();
    EXPECT_LT(Gap(Lens().skyHorizon, sky), 0.01f) << frame;
    sky = Lens().skyHorizon;
    if (Street().Position().z == streetZ) continue;
    ++leaps;
    streetZ = Street().Position().z;
    // After a leap, each place that is still on the street shows the same style in the same colour.
    std::size_t i = 0;
    for (const auto& tile : Districts().tiles)
      for (std::size_t l = 0; l < tile.lots.size(); ++l) {
        const auto& lot = tile.lots[l];
        const float z = tile.tile->Position().z + lot.z;
        for (const Seen& seen : before) {
          if (std::fabs(seen.z - z) > 0.01f || seen.lot != l) continue;
          for (int s = 0; s < Brixvale::kBuildingStyles; ++s)
            if (lot.styles[s]->ActiveSelf()) {
              ++i;
              EXPECT_EQ(seen.shown->Name(), lot.styles[s]->Name()) << z;
              EXPECT_LT(Gap(seen.color, lot.parts[s].front().renderer->color), 1e-4f) << z;
            }
        }
      }
    EXPECT_GT(i, 0u);
  }
  EXPECT_GE(leaps, 3);
}

TEST(StreetLightsTest, HeadlightsLampsAndWindowsLightUpAsNightFalls) {
  struct Case {
    float startAhead;
    bool lit;
  };
  for (const Case c : {Case{0, false}, Case{2600, true}}) {
    SCOPED_TRACE(c.startAhead);
    Engine engine;
    HeadlessMedia media;
    engine.SetMedia(&media);
    SceneSettings settings;
    settings.runStartAhead = c.startAhead;
    RegisterScenes(engine, settings);
    engine.LoadScene(run_tuning::kSceneName);
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    SceneObject& street = *engine.ActiveScene().FindByName("Street");
    const auto& time = *street.Get<TimeOfDay>();
    const auto& districts = *street.Get<StreetDistricts>();
    const Light* left = time.Headlight(0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(time.Headlight(1), nullptr);
    EXPECT_EQ(left->Owner().Parent(), &BRXGameController::instance->GetPlayer()->Owner());
    EXPECT_GT(left->Owner().LocalPosition().z, 0);  // ahead of the vehicle, on the road
    EXPECT_EQ(left->intensity > 0, c.lit);
    EXPECT_EQ(districts.tiles.front().lamps.front()->intensity > 0, c.lit);
    // Windows that burn at night show as glass by day: they glow either way, in other colours.
    int glowing = 0;
    for (const auto& tile : districts.tiles)
      for (const auto& lot : tile.lots)
        for (const auto& parts : lot.parts)
          for (const auto& part : parts)
            if (part.paint == Brixvale::StreetPaint::Window && part.renderer->emissive) ++glowing;
    EXPECT_GT(glowing, 0);
  }
}

TEST_F(StreetDistrictsTest, TheBoughtNightDistrictKeepsItsLookAndLightAllRun) {
  engine.Prefs().SetInt("Envi_0", 1);
  engine.Prefs().SetInt("SelectedEnvironment", 1);
  Load(1500);  // where the city would be at dusk in the suburbs
  ASSERT_EQ(Districts().districts.size(), 1u);
  EXPECT_STREQ(Districts().districts.front().name, "NightDistrict");
  const Vec4 sky = Lens().skyHorizon;
  const Vec4 asphalt = Districts().tiles.front().parts.front().renderer->color;
  for (float d : {0.0f, 1000.0f, 2600.0f, 6000.0f}) {
    EXPECT_EQ(Districts().BlendAt(d).from, 0);
    EXPECT_EQ(Districts().BlendAt(d).to, 0);
    EXPECT_EQ(Time().LightAt(d).night, 1);
  }
  Tick(20 * 60);
  EXPECT_EQ(Lens().skyHorizon, sky);
  EXPECT_EQ(Districts().tiles.front().parts.front().renderer->color, asphalt);
  EXPECT_GT(Time().Headlight(0)->intensity, 0);
  for (const auto& tile : Districts().tiles)
    for (const auto& lot : tile.lots) {
      EXPECT_TRUE(lot.styles[0]->ActiveSelf());  // towers only
      EXPECT_TRUE(lot.signs->ActiveSelf());
    }
}

}  // namespace
