// The hit effects of the run, pooled: thrown look-alike bodies with their goo and thump, smashed
// obstacles, the road-block crash, bullet and missile bursts; and the red flash at the screen's
// edges when the vehicle is hurt.
#include <utility>

#include "core/particle_emitter.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "core/ui_rect.h"
#include "run/brx_play_sound.h"
#include "run/brx_remove_after_time.h"
#include "run/damage_flash.h"
#include "run/flying_debris.h"
#include "run/object_pooler.h"
#include "run/palette_tint.h"
#include "run/thrown_body.h"
#include "scenes/run/run_parts.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using kit::Rgb;

namespace {

constexpr Vec4 kGoo = Rgb(0.45f, 0.75f, 0.15f);

ParticleEmitter& Particles(SceneObject& at, Vec4 color, int burst, float size, float speed, float lifetime) {
  auto& fx = at.Add<ParticleEmitter>();
  fx.color = color;
  fx.burst = burst;
  fx.size = size;
  fx.speed = speed;
  fx.lifetime = lifetime;
  fx.playOnEnable = true;
  return fx;
}

void Sound(SceneObject& root, const AudioClip& clip) { root.Add<Brixvale::BRXPlaySound>().sound = &clip; }

// A thrown body: slots enough for the victim's shapes, a goo splash and a thump.
void Thrown(SceneObject& root, int slots, int goo, float shake, const AudioClip& thump) {
  for (int i = 0; i < slots; ++i) kit::Box(root, "Part", {0, 0, 0}, Vec3{0.1f}, Rgb(1, 1, 1)).SetActive(false);
  Particles(root, kGoo, goo, 0.15f, 4.5f, 0.8f);
  Sound(root, thump);
  auto& body = root.Add<Brixvale::ThrownBody>();
  body.shake = shake;
}

// Chunks of the given colours, sized about size, round the effect's origin.
void Debris(SceneObject& root, int chunks, Vec3 size, const Vec4* colors, int colorCount, float shake) {
  for (int i = 0; i < chunks; ++i) {
    const float x = (static_cast<float>(i % 4) - 1.5f) * size.x;
    const float y = 0.3f + static_cast<float>(i / 4) * size.y;
    kit::Box(root, "Chunk", {x, y, 0}, size * (0.7f + 0.1f * static_cast<float>(i % 3)), colors[i % colorCount])
        .SetLocalEulerAngles({static_cast<float>(i) * 37, static_cast<float>(i) * 53, 0});
  }
  auto& fly = root.Add<Brixvale::FlyingDebris>();
  fly.shake = shake;
}

}  // namespace

namespace run_parts {

void BuildHitEffects(Scene& scene, Brixvale::ObjectPooler& pool) {
  const Vec4 barrier[] = {Rgb(0.9f, 0.15f, 0.1f), Rgb(0.95f, 0.95f, 0.95f), Rgb(0.3f, 0.3f, 0.3f)};
  const Vec4 block[] = {Rgb(0.55f, 0.55f, 0.58f), Rgb(0.95f, 0.8f, 0.1f), Rgb(0.4f, 0.4f, 0.42f)};
  const Vec4 scorched[] = {Rgb(0.15f, 0.13f, 0.12f), Rgb(0.35f, 0.3f, 0.25f)};
  const PoolKind kinds[] = {
      // Zombies and civilians run over or shot: a body of up to 40 shapes.
      {"HitEffect", &scene.AddTemplate("HitEffect", [](SceneObject& root) {
         Thrown(root, 40, 26, 0.07f, sounds::kZombieHit);
       }), 24},
      // Groups, big zombies and bosses: more shapes, more goo, a harder kick.
      {"DeathEffect", &scene.AddTemplate("DeathEffect", [](SceneObject& root) {
         Thrown(root, 64, 48, 0.12f, sounds::kZombieDeath);
         root.Get<Brixvale::ThrownBody>()->liftSpeed = 6;
       }), 12},
      // A barrier or a drum smashed by the vehicle.
      {"Burst", &scene.AddTemplate("Burst", [barrier](SceneObject& root) {
         Particles(root, Rgb(1, 0.55f, 0.1f), 30, 0.18f, 7, 0.7f);
         Sound(root, sounds::kCrash);
         Debris(root, 8, {0.3f, 0.2f, 0.12f}, barrier, 3, 0.14f);
       }), 12},
      // The road block: the run ends in a crash.
      {"CrashDebris", &scene.AddTemplate("CrashDebris", [block](SceneObject& root) {
         Particles(root, Rgb(1, 0.7f, 0.25f), 50, 0.16f, 8, 0.6f);
         Particles(root.GetScene().CreateObject("Dust", &root), Rgb(0.6f, 0.58f, 0.55f, 0.7f), 30, 0.45f, 3, 1.2f)
             .gravity = -0.5f;
         // Silent: the controller plays the crash itself at the game over.
         Debris(root, 12, {0.4f, 0.3f, 0.2f}, block, 3, 0.35f);
         root.Get<Brixvale::FlyingDebris>()->lifetime = 1.6f;
       }), 2},
      // Bullets burst often: sparks only, no kick.
      {"BulletBurst", &scene.AddTemplate("BulletBurst", [](SceneObject& root) {
         Particles(root, Rgb(1, 0.7f, 0.2f), 12, 0.1f, 4, 0.7f);
         Sound(root, sounds::kCrash);
         root.Add<Brixvale::BRXRemoveAfterTime>().removeAfterTime = 1;
       }), 24},
      // A missile: fire, scorched chunks and a heavy kick; its victims are thrown by their own effects.
      {"MissileBurst", &scene.AddTemplate("MissileBurst", [scorched](SceneObject& root) {
         Particles(root, Rgb(1, 0.4f, 0.05f), 70, 0.3f, 8, 0.7f);
         Sound(root, sounds::kExplosion);
         Debris(root, 8, {0.25f, 0.2f, 0.2f}, scorched, 2, 0.3f);
       }), 6},
  };
  AddPoolKinds(pool, kinds);
}

void BuildDamageFlash(Scene& scene) {
  SceneObject& canvas = kit::Canvas(scene, "DamageFlashCanvas", -1);  // under the HUD
  auto& flash = canvas.Add<Brixvale::DamageFlash>();
  auto& tint = canvas.Add<Brixvale::PaletteTint>();
  // Each edge a strong outer band and a fainter inner one: a soft red rim, the middle left clear.
  // Upright, the sides take the top's share of the (now short) width and the top the sides' share
  // of the height, so that the rim keeps its thickness when the screen turns.
  enum class Side { Left, Right, Bottom, Top };
  struct Band {
    Side side;
    float share, upright;  // of the width (left, right) or height (bottom, top)
  };
  const Band bands[] = {
      {Side::Left, 0.02f, 0.03f},   {Side::Right, 0.02f, 0.03f},  {Side::Bottom, 0.03f, 0.02f},  {Side::Top, 0.03f, 0.02f},
      {Side::Left, 0.045f, 0.07f},  {Side::Right, 0.045f, 0.07f}, {Side::Bottom, 0.07f, 0.045f}, {Side::Top, 0.07f, 0.045f},
  };
  auto span = [](Side side, float share) -> std::pair<Vec2, Vec2> {
    switch (side) {
      case Side::Left: return {{0, 0}, {share, 1}};
      case Side::Right: return {{1 - share, 0}, {1, 1}};
      case Side::Bottom: return {{0, 0}, {1, share}};
      case Side::Top: break;
    }
    return {{0, 1 - share}, {1, 1}};
  };
  int i = 0;
  for (const Band& b : bands) {
    SceneObject& edge = scene.CreateObject("Edge", &canvas);
    const auto [min, max] = span(b.side, b.share);
    const auto [uprightMin, uprightMax] = span(b.side, b.upright);
    edge.Add<UiRect>().Stretch(min, max).StretchInPortrait(uprightMin, uprightMax);
    auto& image = edge.Add<UiImage>();
    const float shade = i++ < 4 ? 1 : 0.89f;  // the inner band a little darker
    image.color = ColourPalette::Of(ColourPalette::Role::DamageFlash, false) * shade;
    image.color.a = 0;
    tint.Tint(ColourPalette::Role::DamageFlash, image, shade);
    image.raycastTarget = false;  // never in the way of the steering controls
    flash.edges.emplace_back(image);
  }
}

}  // namespace run_parts
