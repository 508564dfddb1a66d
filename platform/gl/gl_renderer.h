// GlRenderer — draws a frame of the engine: sky, the lit and fogged scene (every MeshRenderer,
// instanced per shape, culled beyond the fog; the sun and the point lights nearest the view),
// particles, the behaviours' debug shapes when they
// are switched on, then the widgets of every canvas and the developer overlay. Views asked for as
// pictures are drawn first, the same way, each into its own picture. GL 3.3 core, or GLES 3.0 with
// the same shaders.
#pragma once

#include <future>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "core/drawn_pose.h"
#include "core/engine.h"
#include "core/maths.h"
#include "platform/gl/gl_debug_lines.h"
#include "platform/gl/gl_font.h"
#include "platform/gl/gl_mesh.h"
#include "platform/gl/gl_shader.h"
#include "platform/gl/particle_field.h"
#include "platform/gl/rendered_views.h"

class Camera;
class SceneObject;
struct UiBox;

class GlRenderer : public FrameRenderer {
 public:
  GlRenderer();
  ~GlRenderer() override;
  bool Init(bool gles);                  // false, with a log line, when shaders cannot be built
  void Draw(Engine& engine) override;
  void SetViewport(int width, int height) { width_ = width; height_ = height; }
  ParticleField& Particles() { return particles_; }
  RenderedViews& Views() { return views_; }
  void SetOverlay(std::vector<std::string> lines) { overlay_ = std::move(lines); }  // empty: hidden
  // Off by default: then no behaviour is asked for its shapes at all.
  void SetDebugShapes(bool on) { debugShapes_ = on; }
  bool DebugShapes() const { return debugShapes_; }
  // The pictures are painted in the background from Init on and show from the first frame after
  // they are done; a caller that needs them in the next frame (a screenshot) waits here.
  void FinishPictures() { TakePictures(true); }

  struct Stats {
    int instances = 0, drawCalls = 0, particles = 0, lights = 0;
    int lightsLeftOut = 0;  // lights that reached a shape beyond its slots, summed over the shapes
  };
  const Stats& LastFrame() const { return stats_; }

 private:
  struct Pending {
    float key;
    MeshInstance instance;
  };
  struct PendingLight {
    float key;  // squared distance from the middle of the view
    Vec3 position;
    float range;
    Vec3 color;  // × intensity
  };
  static constexpr std::size_t kMaxLights = 16;  // the lit shader's arrays
  static constexpr float kLightFocus = 12;       // the middle of the view, this far ahead of the camera
  // The shapes and lights of an object's subtree, posed by the nearest posed object above.
  void Collect(SceneObject& object, const Mat4& parent, const Vec3& camPos, const Vec3& camForward, float reach,
               const DrawnPose::Turns* turns);
  void CollectShapes(SceneObject& object, const Mat4& parent, const Vec3& camPos, const Vec3& camForward, float reach,
                     const DrawnPose::Turns* turns);
  bool InView(const Vec3& at, const Vec3& camPos, const Vec3& camForward, float reach, float size) const;
  Mat4 ViewProjection(const Camera& camera) const;
  void DrawScene(Engine& engine, const Camera& camera, const Mat4& viewProj);
  void DrawDebugShapes(Engine& engine, const Mat4& viewProj);
  void DrawUi(Engine& engine);
  void UiTree(Engine& engine, SceneObject& object, const UiBox& parent, float scale);
  void Rect(Vec2 min, Vec2 max, Vec4 color);  // pixels, origin top-left
  void Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color);  // two triangles of the UI
  void LoadPictures();
  void TakePictures(bool wait);
  bool Picture(std::string_view name, Vec2 min, Vec2 max, Vec4 color);  // false: no such picture

  int width_ = 1280, height_ = 720;
  bool ready_ = false;
  GlShader lit_, sky_, uiShader_;
  GlMesh meshes_[static_cast<int>(GlMesh::Kind::Count)];
  std::vector<Pending> opaque_[static_cast<int>(GlMesh::Kind::Count)];
  std::vector<Pending> blended_[static_cast<int>(GlMesh::Kind::Count)];
  std::vector<MeshInstance> upload_;
  std::vector<PendingLight> lights_;
  struct ViewCone {
    Vec3 right{1, 0, 0}, up{0, 1, 0};
    float tanAcross = 1, tanHigh = 1;  // half the view's width and height at one unit ahead
  } view_;
  GlFont font_;
  struct PictureUv {
    std::string_view name;
    Vec2 min, max;
  };
  std::vector<PictureUv> pictureUvs_;
  unsigned pictures_ = 0;
  int picturesWidth_ = 0, picturesHeight_ = 0;
  std::future<std::vector<std::uint8_t>> painting_;  // the atlas, painted off the main thread
  unsigned uiVao_ = 0, uiVbo_ = 0, skyVao_ = 0;
  std::size_t uiCapacity_ = 0;
  std::vector<UiVertex> ui_;
  ParticleField particles_;
  RenderedViews views_;
  GlDebugLines debugLines_;
  bool debugShapes_ = false;
  std::vector<std::string> overlay_;
  Stats stats_;
  double time_ = 0;
};
