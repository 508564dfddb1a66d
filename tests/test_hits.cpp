// Hits that land: a rammed zombie is thrown as a tumbling look-alike body while it is back in the
// pool at once; shakes and flashes follow "ReducedShake"; a road block is a crash before the
// game-over screen; no gun mount or ammunition readout without a chosen weapon.
#include "actors/camera_lift.h"
#include "actors/zombie_climbings.h"
#include "combat/hit_flash.h"
#include "core/audio_clip.h"
#include "core/mesh_renderer.h"
#include "core/saved_prefs.h"
#include "run/brx_touchable.h"
#include "run/camera_shake.h"
#include "run/damage_flash.h"
#include "run/flying_debris.h"
#include "run/game_over_override.h"
#include "run/road_block_crash.h"
#include "run/thrown_body.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "tests/run_fixture.h"

namespace {

using Brixvale::BRXTouchable;
using Brixvale::ThrownBody;

constexpr Vec4 kShirt{0.7f, 0.1f, 0.2f, 1};

class HitTest : public RunTest {
 protected:
  // A zombie of two shapes whose hit effect is a thrown body; a road block; a crash effect; and a
  // main camera that shakes.
  void LoadStreet() {
    Load([this](Scene& s, Fixture& f) {
      AddKind(s, "Target", 2, [](SceneObject& root) {
        root.SetTag("Zombie");
        root.Add<Collider>().SetSphere(0.5f).SetTrigger();
        root.Add<BRXTouchable>().onTouchSpawnName = "HitEffect";
        SceneObject& body = root.GetScene().CreateObject("Body", &root);
        body.SetLocalScale(Vec3{1.5f});
        SceneObject& torso = root.GetScene().CreateObject("Torso", &body);
        torso.SetLocalPosition({0, 1.2f, 0});
        torso.Add<MeshRenderer>().color = kShirt;
        SceneObject& head = root.GetScene().CreateObject("Head", &body);
        head.SetLocalPosition({0, 1.7f, 0});
        head.Add<MeshRenderer>().mesh = MeshRenderer::Mesh::Sphere;
      });
      AddKind(s, "HitEffect", 2, [](SceneObject& root) {
        for (int i = 0; i < 4; ++i) root.GetScene().CreateObject("Part", &root).Add<MeshRenderer>();
        root.Add<ThrownBody>();
      });
      AddKind(s, "Block", 1, [](SceneObject& root) {
        root.Add<Collider>().SetBox({2, 1, 0.5f}).SetTrigger();
        root.Add<Brixvale::GameOverOverride>();
      });
      AddKind(s, "CrashDebris", 1, [this](SceneObject& root) {
        for (int i = 0; i < 3; ++i) root.GetScene().CreateObject("Chunk", &root).Add<MeshRenderer>();
        root.Add<Brixvale::FlyingDebris>().shake = 0.3f;
        auto& bang = root.Add<Brixvale::BRXPlaySound>();
        bang.sound = &crash;
        bang.soundSourceTag = "GameController";  // the fixture's sound player
      });
      f.vehicle->Add<Brixvale::RoadBlockCrash>();
      SceneObject& eye = s.CreateObject("Eye");
      eye.SetTag("MainCamera");
      eye.Add<Camera>();
      eye.Add<CameraShake>();
    });
  }
  SceneObject& Place(const char* kind, Vec3 offset) {
    SceneObject* o = fixture.pool->GetSpecificObject(kind);
    o->SetPosition(fixture.vehicle->Position() + offset);
    o->SetActive(true);
    return *o;
  }
  SceneObject* Active(const char* kind) {
    for (const auto& e : fixture.pool->typesOfObjectsToPool)
      if (e.itemName == kind)
        for (const auto& copy : e.listOfPooledObjects)
          if (copy->ActiveSelf()) return copy.Get();
    return nullptr;
  }
  CameraShake& Shake() { return *engine.MainCamera()->Owner().Get<CameraShake>(); }

  AudioClip crash{"Crash"};
};

TEST_F(HitTest, RammedZombieIsBackInThePoolAtOnceWhileItsLookAlikeArcsFadesAndReturns) {
  LoadStreet();
  SceneObject& zombie = Place("Target", {0.4f, 0, 3});
  ASSERT_GT(TicksUntil([&] { return !zombie.ActiveSelf(); }, 60), 0);
  SceneObject* effect = Active("HitEffect");
  ASSERT_NE(effect, nullptr);  // shown in the same step that sent the zombie back
  auto& body = *effect->Get<ThrownBody>();
  EXPECT_EQ(body.PartsShown(), 2);
  EXPECT_EQ(effect->Child(0)->Get<MeshRenderer>()->color, kShirt);
  EXPECT_NEAR(effect->Child(0)->LocalPosition().y, 1.8f, 1e-4);  // posed as on the zombie, scale and all
  EXPECT_FALSE(effect->Child(2)->ActiveSelf());                    // unused slots stay hidden
  EXPECT_GT(body.Velocity().x, 0);  // away from the vehicle, which passed on its left

  const float start = effect->Position().y;
  float top = start, last = start;
  bool rose = false, fell = false, faded = false;
  const int frames = TicksUntil([&] {
    const float y = effect->Position().y;
    rose = rose || y > start + 0.5f;
    fell = fell || (rose && y < top - 0.5f);
    top = std::max(top, y);
    last = y;
    faded = faded || (body.Opacity() < 0.5f && effect->ActiveSelf());
    return !effect->ActiveSelf();
  }, 200);
  EXPECT_GT(frames, 0);  // back in the pool
  EXPECT_TRUE(rose);
  EXPECT_TRUE(fell);
  EXPECT_TRUE(faded);
  EXPECT_FALSE(zombie.ActiveSelf());
  EXPECT_EQ(C().score, 100);
}

TEST_F(HitTest, ShakesAndFlashesFollowReducedShake) {
  LoadStreet();
  struct Case {
    const char* stored;  // "ReducedShake", or none
    float shake;         // amplitude of a 0.2 shake
    bool flashes;
  };
  const Case cases[] = {{nullptr, 0.2f, true}, {"0", 0.2f, true}, {"1", 0.2f * 0.15f, false}};
  SceneObject& target = Place("Target", {3, 0, 20});
  auto& edge = fixture.hud->Add<Brixvale::DamageFlash>();
  auto& gunFlash = fixture.vehicle->Add<HitFlash>();
  Tick();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    if (c.stored)
      engine.Prefs().SetInt("ReducedShake", std::atoi(c.stored));
    else
      engine.Prefs().DeleteKey("ReducedShake");
    Shake().Shake(0.2f, 0.5f);
    EXPECT_NEAR(Shake().Amplitude(), c.shake, 1e-6);
    edge.Flash(1);
    EXPECT_EQ(edge.Alpha() > 0, c.flashes);
    gunFlash.Flash(target);
    EXPECT_EQ(target.Find("Body/Torso")->Get<MeshRenderer>()->flash > 0, c.flashes);
    Tick(60);  // everything settles
    EXPECT_EQ(Shake().Amplitude(), 0);
    const Vec3 eye = engine.MainCamera()->Owner().LocalPosition();  // the rig carries it along z
    EXPECT_EQ(Vec2(eye.x, eye.y), Vec2{0});  // back at rest
    EXPECT_EQ(edge.Alpha(), 0);
    EXPECT_EQ(target.Find("Body/Torso")->Get<MeshRenderer>()->flash, 0);
  }
}

TEST_F(HitTest, RoadBlockIsACrashBeforeTheGameOverScreen) {
  LoadStreet();
  Place("Block", {0, 0, 2});
  ASSERT_GT(TicksUntil([&] { return C().isGameOver; }, 60), 0);
  SceneObject* debris = Active("CrashDebris");
  ASSERT_NE(debris, nullptr);
  EXPECT_EQ(media.SoundCount("Crash"), 1);
  EXPECT_GT(Shake().Amplitude(), 0.1f);
  EXPECT_FALSE(fixture.gameOver->ActiveSelf());  // the crash plays first
  const float chunkStart = debris->Child(0)->LocalPosition().y;
  Tick(20);
  EXPECT_GT(debris->Child(0)->LocalPosition().y, chunkStart);  // chunks fly
  EXPECT_FALSE(fixture.gameOver->ActiveSelf());
  ASSERT_GT(TicksUntil([&] { return fixture.gameOver->ActiveSelf(); }, 60), 0);
  EXPECT_EQ(Shake().Amplitude(), 0);  // over by the time the screen shows
}

TEST_F(HitTest, CameraSwingsUpOverTheVehicleWhileZombiesRideOnItAndBack) {
  SceneObject* eye = nullptr;
  ZombieClimbings* climbers = nullptr;
  Load([&](Scene& s, Fixture& f) {
    climbers = &f.vehicle->Add<ZombieClimbings>();
    f.player->zombieClimbingScript = *climbers;
    SceneObject& mount = s.CreateObject("CameraMount");
    mount.Add<CameraLift>();
    eye = &s.CreateObject("Eye", &mount);
    eye->SetLocalPosition({0, 4.4f, -7.8f});
    eye->SetLocalEulerAngles({17, 0, 0});
  });
  const Vec3 rest = eye->Position();
  const float restPitch = eye->Forward().y;
  SceneObject& rider = Make("Rider");
  climbers->climbedZombies.emplace_back(rider);
  Tick(90);
  EXPECT_GT(eye->Position().y, rest.y + 1);       // higher over the roof
  EXPECT_GT(eye->Position().z, rest.z);           // and nearer, round the vehicle
  EXPECT_LT(eye->Forward().y, restPitch - 0.1f);  // looking down more steeply
  rider.SetActive(false);  // shocked off
  Tick(90);
  EXPECT_NEAR(glm::distance(eye->Position(), rest), 0, 1e-4);
}

// The real run scene, with what the save holds about vehicle and weapon.
TEST(GunMountTest, ShowsOnlyWithAChosenWeapon) {
  struct Case {
    int vehicle, weaponSelected;
    bool mount;
  };
  for (const Case& c : {Case{2, 0, false}, Case{2, 1, true}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "vehicle " << c.vehicle << " weapon selected " << c.weaponSelected);
    Engine engine;
    engine.Prefs().SetInt("SelectedVehicle", c.vehicle);
    if (c.vehicle) engine.Prefs().SetInt(std::string("Vehicle_") + std::to_string(c.vehicle), 1);
    if (c.weaponSelected) engine.Prefs().SetInt("WeaponSelected", 1);
    RegisterScenes(engine);
    engine.LoadScene(run_tuning::kSceneName);
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60);
    const BRXPlayer* player = BRXGameController::instance->GetPlayer();
    ASSERT_NE(player, nullptr);
    const SceneObject* ring = player->Owner().Find("Turret/TurretBase/Ring");
    EXPECT_EQ(ring && ring->ActiveInHierarchy(), c.mount);
    EXPECT_EQ(BRXGameController::instance->currentAmmo->Owner().ActiveInHierarchy(), c.mount);
  }
}

}  // namespace
