/*
 * Draws a frame: first the views asked for, then the main camera's scene with debug shapes on
 * request, and the widgets on top. For each camera, DrawScene walks the object trees through
 * Collect and CollectShapes, which fill per-mesh lists and a light list, then draws solids, sky,
 * blended shapes and particles in that order. Widgets go the same way, from a tree walk into one
 * vertex batch drawn by a single call. The walks share width_, height_ and view_, which must
 * describe the current target before they start. Init has to succeed first; until then Draw does
 * nothing.
 */
#include "platform/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/animator_ref.h"
#include "core/camera.h"
#include "core/canvas.h"
#include "core/event_system.h"
#include "core/light.h"
#include "core/log.h"
#include "core/mesh_renderer.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"
#include "core/ui_text.h"
#include "platform/gl/picture_book.h"

namespace {

// [SECTION] shaders

// Lighting and fog per vertex: the shapes are flat-faced, so a face lights the same either way,
// and software GL spends its time per pixel (a pixel loop over the lamps costs several times the
// whole frame there). Lamps and headlights light the vertices in their reach; the plane is a fine
// grid, so that the street's surfaces show round pools of light.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iEmissive;
layout(location = 8) in uvec4 iLights0;  // the lights that reach this shape, by number; 255: none
layout(location = 9) in uvec4 iLights1;
uniform mat4 uViewProj;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec4 uLightPosition[16];  // xyz, and 1 / range² in w
uniform vec3 uLightColor[16];     // colour × intensity
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Rotation and scale only (no shear): the normal goes through M / scale².
  vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vec3 n = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-8))));
  float sun = max(dot(n, -uSunDirection), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 light = uAmbient * (0.7 + 0.3 * sky) + uSunColor * sun;
  // A point light fades with (1 − d²/range²)² and lights the faces turned to it.
  for (int slot = 0; slot < 8; ++slot) {
    uint i = slot < 4 ? iLights0[slot] : iLights1[slot - 4];
    if (i >= 16u) break;
    vec3 d = uLightPosition[i].xyz - world.xyz;
    float d2 = dot(d, d);
    float fade = max(1.0 - d2 * uLightPosition[i].w, 0.0);
    light += uLightColor[i] * (fade * fade * max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-4)));
  }
  vec3 color = mix(iColor.rgb * light, iColor.rgb, iEmissive);
  float fog = clamp((length(world.xyz - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  vColor = vec4(mix(color, uFogColor, fog * (1.0 - 0.5 * iEmissive)), iColor.a);
  gl_Position = uViewProj * world;
}
)";

// Lighting and fog are already in the interpolated colour, so a pixel costs no more than a copy.
const char* kLitFragment = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// One triangle larger than the screen, made from the vertex number alone: 0, 1 and 2 give (-1,
// -1), (3, -1) and (-1, 3). On screen vHeight runs from 0 at the bottom to 1 at the top.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vHeight = corner.y * 0.5 + 0.5;
  gl_Position = vec4(corner, 1.0, 1.0);  // at the far plane: drawn only where nothing else is
}
)";

// The lowest 35% of the screen shows the pure horizon colour, and the top colour is reached at the
// upper edge.
const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 oColor;
void main() { oColor = vec4(mix(uHorizon, uTop, smoothstep(0.35, 1.0, vHeight)), 1.0); }
)";

// Turns pixels with the origin top-left into clip space: y = 0 becomes 1 and y = uScreen.y becomes
// -1.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The atlas holds coverage in its red channel, so it scales the alpha and leaves the colour alone.
// Plain rectangles take the same path through a texel of full coverage.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
uniform sampler2D uViews;
out vec4 oColor;
// Pictures share the batch: their texture coordinates are moved by 2 along u, drawn views' by 4.
// A view shows as drawn, at the widget's opacity: its widget's colour is what shows where no view
// is drawn, and what blending left in the view's alpha is not the widget's.
void main() {
  if (vUv.x >= 4.0)
    oColor = vec4(texture(uViews, vUv - vec2(4.0, 0.0)).rgb, vColor.a);
  else if (vUv.x >= 2.0)
    oColor = vColor * texture(uPictures, vUv - vec2(2.0, 0.0));
  else
    oColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// Scales first, then rotates, then moves. The optional turn is multiplied on the right, so it acts
// in the object's own axes before its local rotation; null means no turn.
Mat4 LocalMatrix(const SceneObject& o, const Quat* turn) {
  Mat4 m = glm::mat4_cast(turn ? o.LocalRotation() * *turn : o.LocalRotation());
  const Vec3 s = o.LocalScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(o.LocalPosition(), 1);
  return m;
}

int Index(GlMesh::Kind k) { return static_cast<int>(k); }

}  // namespace

GlRenderer::GlRenderer() = default;

// The GL context must still be current here, and also for the members that free their own GL
// objects after this body.
GlRenderer::~GlRenderer() {
  if (pictures_) glDeleteTextures(1, &pictures_);
  if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
  if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// Stops at the first shader that fails, before ready_ is set. A font that cannot be read does not
// stop it.
bool GlRenderer::Init(bool gles) {
  if (!lit_.Build(kLitVertex, kLitFragment, gles) || !sky_.Build(kSkyVertex, kSkyFragment, gles) ||
      !uiShader_.Build(kUiVertex, kUiFragment, gles) || !debugLines_.Init(gles))
    return false;
  for (int k = 0; k < Index(GlMesh::Kind::Count); ++k) {
    meshes_[k].Create(static_cast<GlMesh::Kind>(k));
    // The lists are cleared, not freed, between frames, so this room is reused.
    opaque_[k].reserve(1024);
    blended_[k].reserve(256);
  }
  upload_.reserve(4096);
  lights_.reserve(256);
  // The result can be ignored: Load uploads the atlas even when it fails, and its solid corner is
  // written before the font is read, so plain rectangles still show.
  font_.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  LoadPictures();
  views_.Init();
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &uiVao_);
  // Records the UiVertex layout for the buffer. Its storage comes later, when DrawUi first has
  // vertices to upload.
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  ui_.reserve(16384);
  ready_ = true;
  return true;
}

void GlRenderer::Draw(Engine& engine) {
  if (!ready_) return;
  TakePictures(false);
  // Reset once per frame, so draw calls and instances add up over the views and the main scene,
  // while the light and particle counts are those of the last scene drawn.
  stats_ = {};
  time_ = engine.Time().unscaledTime;
  // Updated here and not in DrawScene, which runs once per camera: particles would otherwise age
  // faster with each extra view.
  particles_.Update(engine.Time().frameDeltaTime);
  views_.DrawAsked([&](const Camera& camera, const RenderedViews::Shot& shot) {
    // ViewProjection and DrawScene read the target's size from width_ and height_. The window's
    // size is put back before the main scene and the widgets need it.
    const int width = width_, height = height_;
    width_ = shot.width;  // the view's proportions, for its projection and culling
    height_ = shot.height;
    DrawScene(engine, camera, ViewProjection(camera));
    width_ = width;
    height_ = height;
  });
  glViewport(0, 0, width_, height_);
  // Seen only when there is no main camera, since the sky fills what the shapes leave open. The
  // widgets are drawn either way.
  glClearColor(0.5f, 0.6f, 0.7f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (const Camera* camera = engine.MainCamera()) {
    const Mat4 viewProj = ViewProjection(*camera);
    DrawScene(engine, *camera, viewProj);
    if (debugShapes_) DrawDebugShapes(engine, viewProj);
  }
  DrawUi(engine);
}

// [SECTION] scene

void GlRenderer::Collect(SceneObject& o, const Mat4& parent, const Vec3& camPos, const Vec3& camForward, float reach,
                         const DrawnPose::Turns* turns) {
  // An inactive object takes its whole subtree with it, lights included.
  if (!o.ActiveInHierarchy()) return;
  // A posed object out of view is left out whole, unposed; in view, its turns hold for its subtree.
  if (const DrawnPose* pose = o.Get<DrawnPose>()) {
    // Tested before the turns are worked out, so a figure out of view costs no posing. The
    // position needs only the parent's matrix, as a turn does not move the object's origin.
    const Vec3 at{parent * Vec4(o.LocalPosition(), 1)};
    if (!InView(at, camPos, camForward, reach, DrawnPose::kReach)) return;
    // Lives on this stack frame and is passed down by pointer, which holds because the walk below
    // ends before the return. A posed object inside another one replaces the outer turns for its
    // own subtree.
    DrawnPose::Turns own;
    pose->DrawnTurns(own);
    CollectShapes(o, parent, camPos, camForward, reach, &own);
    return;
  }
  CollectShapes(o, parent, camPos, camForward, reach, turns);
}

void GlRenderer::CollectShapes(SceneObject& o, const Mat4& parent, const Vec3& camPos, const Vec3& camForward, float reach,
                               const DrawnPose::Turns* turns) {
  Mat4 world = parent * LocalMatrix(o, turns ? turns->Of(o) : nullptr);
  if (const AnimatorRef* a = o.Get<AnimatorRef>()) {
    // The body leans out of a turn ("turnfront" −1 … 1).
    const float lean = a->GetFloat("turnfront");
    // Multiplied on the right, the lean acts in the object's own axes. The children lean too,
    // because world is the parent matrix they get.
    if (lean != 0) world = world * glm::mat4_cast(Maths::Euler(0, lean * 5, lean * 7));
  }
  if (const Light* light = o.Get<Light>(); light && light->Enabled() && light->intensity > 0 && light->range > 0) {
    const Vec3 at{world[3]};
    const float ahead = glm::dot(at - camPos, camForward);
    // A light behind the camera or past the far end still counts while its range reaches in: with
    // range 10 it is kept down to 10 behind.
    if (ahead > -light->range && ahead < reach + light->range) {
      const Vec3 focus = camPos + camForward * kLightFocus;
      // The key is the squared distance to a point kLightFocus ahead of the camera, not to the
      // camera itself. DrawScene keeps the lights with the smallest keys.
      lights_.push_back({glm::dot(at - focus, at - focus), at, light->range, light->color * light->intensity});
    }
  }
  if (const MeshRenderer* r = o.Get<MeshRenderer>(); r && r->Enabled()) {
    const Vec3 at{world[3]};
    // The longest axis scale bounds each unit shape: a box corner lies 0.87 from the centre and a
    // capsule's tip 1, so neither passes size.
    const float size = std::max({glm::length(Vec3{world[0]}), glm::length(Vec3{world[1]}), glm::length(Vec3{world[2]})});
    if (InView(at, camPos, camForward, reach, size)) {
      const int k = Index(GlMesh::FromMesh(r->mesh));
      const float d = glm::dot(at - camPos, at - camPos);
      // Squared distance is enough as a sort key. The lights stay at kNoLights until DrawScene
      // picks them.
      Pending p{d, {world, r->color, r->emissive ? 1.0f : 0.0f}};
      if (r->flash > 0) {  // a hit: toward a self-lit white
        // The alpha is kept, so a flash does not move a shape between the solid and the blended
        // list. At flash 0.5 pure red becomes (1, 0.5, 0.5).
        p.instance.color = Vec4(glm::mix(Vec3{r->color}, Vec3{1}, r->flash), r->color.a);
        p.instance.emissive = std::max(p.instance.emissive, r->flash);
      }
      (r->color.a < 0.99f ? blended_[k] : opaque_[k]).push_back(p);
    }
  }
  // Children are visited even when this shape was out of view, as they may reach into it.
  for (int i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i), world, camPos, camForward, reach, turns);
}

// Inside the view's cone, with room for a shape's size; what lies beside it costs vertices.
bool GlRenderer::InView(const Vec3& at, const Vec3& camPos, const Vec3& camForward, float reach, float size) const {
  // Reads view_, so DrawScene has to set that before collecting. With size 1, ahead 10 and tanHigh
  // 0.5, a shape passes up to 10 * 0.5 + 2 = 7 above or below the view's axis. Close behind the
  // camera room is 0 and the margin alone decides.
  const Vec3 off = at - camPos;
  const float ahead = glm::dot(off, camForward);
  const float across = std::fabs(glm::dot(off, view_.right)), high = std::fabs(glm::dot(off, view_.up));
  const float room = std::max(ahead, 0.0f), margin = size + 1;
  return ahead > -size - 2 && ahead < reach + size && across < room * view_.tanAcross + margin &&
         high < room * view_.tanHigh + margin;
}

Mat4 GlRenderer::ViewProjection(const Camera& camera) const {
  const WorldPose pose = camera.Owner().World();
  // A window of height 0 gets a square aspect instead of a division by zero.
  const float aspect = height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
  // Our world has +z forward and +x right; GL's view space looks down −z: mirror z.
  Mat4 cameraWorld = glm::mat4_cast(pose.rotation);
  cameraWorld[3] = Vec4(pose.position, 1);
  // The inverse brings the world into the camera's axes, where a point 5 ahead has z = 5; the
  // mirror makes that -5, which GL takes as in front.
  const Mat4 view = glm::scale(Mat4(1), Vec3{1, 1, -1}) * glm::inverse(cameraWorld);
  const Mat4 projection = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
  return projection * view;
}

// Expects the target bound and width_ and height_ set to its size. The lists are rebuilt on each
// call, since culling, sort keys and the choice of lights depend on the camera.
void GlRenderer::DrawScene(Engine& engine, const Camera& camera, const Mat4& viewProj) {
  const WorldPose pose = camera.Owner().World();
  const Vec3 forward = pose.rotation * Maths::kForward;

  for (auto& list : opaque_) list.clear();
  for (auto& list : blended_) list.clear();
  lights_.clear();
  const float aspect = height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
  // Half the view's height and width at distance 1, for InView: 60 degrees and aspect 2 give 0.577
  // and 1.155. They must be set before Collect runs.
  view_.tanHigh = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  view_.tanAcross = view_.tanHigh * aspect;
  view_.right = pose.rotation * Maths::kRight;
  view_.up = pose.rotation * Maths::kUp;
  // Starts from the objects without a parent only, because Collect reaches the others through
  // them; starting from each would draw children twice.
  for (Scene* scene : {&engine.ActiveScene(), &engine.KeptScene()})
    for (const auto& o : scene->Objects())
      if (!o->Parent()) Collect(*o, Mat4(1), pose.position, forward, camera.farClip, nullptr);
  // The lights nearest the middle of the view, where their pools show.
  const auto byNearness = [](const PendingLight& a, const PendingLight& b) { return a.key < b.key; };
  // Moves the kMaxLights nearest to the front in no particular order, which costs less than a full
  // sort. A shorter list is used as it stands.
  if (lights_.size() > kMaxLights) std::nth_element(lights_.begin(), lights_.begin() + kMaxLights, lights_.end(), byNearness);
  const int lightCount = static_cast<int>(std::min(lights_.size(), kMaxLights));
  // The shader's arrays hold 16 lights and its loop ends at the first number from 16 up, so
  // kMaxLights must not exceed 16.
  Vec4 lightPositions[kMaxLights];
  Vec3 lightColors[kMaxLights];
  for (int i = 0; i < lightCount; ++i) {
    const PendingLight& l = lights_[static_cast<std::size_t>(i)];
    // CollectShapes let in only ranges above 0, so the division holds. Range 10 gives w = 0.01; at
    // distance 5 the fade is (1 - 0.25)² = 0.5625.
    lightPositions[i] = Vec4(l.position, 1 / (l.range * l.range));
    lightColors[i] = l.color;
  }
  stats_.lights = lightCount;
  // Each shape gets the few of them that reach it. A fully self-lit one shows its own colour
  // whatever lights it, so it takes none.
  LightPicker::Lamp lamps[kMaxLights];
  // Same order as lightPositions, because the numbers stored with an instance index the shader's
  // arrays.
  for (int i = 0; i < lightCount; ++i) {
    const PendingLight& l = lights_[static_cast<std::size_t>(i)];
    lamps[i] = {l.position, l.range};
  }
  const std::span<const LightPicker::Lamp> frameLamps(lamps, static_cast<std::size_t>(lightCount));
  for (int k = 0; k < Index(GlMesh::Kind::Count); ++k) {
    const Vec3 half = GlMesh::HalfSize(static_cast<GlMesh::Kind>(k));
    for (auto* list : {&opaque_[k], &blended_[k]})
      for (Pending& p : *list) {
        // A skipped shape keeps kNoLights, so the shader leaves its loop at the first slot.
        if (lightCount == 0 || p.instance.emissive >= 1) continue;
        const int reaching = LightPicker::Pick(frameLamps, p.instance.model, half, p.instance.lights);
        // Counts the lights a shape had no slot for: 11 reaching with 8 slots add 3, and fewer
        // than 8 add nothing.
        stats_.lightsLeftOut += std::max(reaching - LightPicker::kSlots, 0);
      }
  }

  // Each state is set anew, as the widgets of the last frame left the depth test off and the steps
  // below change the rest.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the z mirror turns counter-clockwise faces clockwise on screen
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  const Vec3 sun = Maths::Normalize(camera.sunDirection);
  glUniform3fv(lit_.Uniform("uSunDirection"), 1, &sun.x);
  glUniform3fv(lit_.Uniform("uSunColor"), 1, &camera.sunColor.x);
  glUniform3fv(lit_.Uniform("uAmbient"), 1, &camera.ambientColor.x);
  glUniform3fv(lit_.Uniform("uCameraPosition"), 1, &pose.position.x);
  // Fog takes the horizon's colour. It starts at 40% of the far distance and is full at its end,
  // so solid shapes blend in before they are clipped: with farClip 100, a shape 70 away is half
  // fogged.
  glUniform3fv(lit_.Uniform("uFogColor"), 1, &camera.skyHorizon.x);
  glUniform2f(lit_.Uniform("uFog"), camera.farClip * 0.4f, camera.farClip);
  // Without lights the old uniform values may stay, since no instance then names a light.
  if (lightCount > 0) {
    glUniform4fv(lit_.Uniform("uLightPosition"), lightCount, &lightPositions[0].x);
    glUniform3fv(lit_.Uniform("uLightColor"), lightCount, &lightColors[0].x);
  }

  // Sorts one mesh kind's list and draws it in one instanced call. Near to far lets the depth test
  // drop hidden pixels of solids; blending needs far to near. The order holds within a kind only.
  auto draw = [&](std::vector<Pending>& list, int k, bool frontToBack) {
    if (list.empty()) return;
    std::sort(list.begin(), list.end(), [&](const Pending& a, const Pending& b) {
      return frontToBack ? a.key < b.key : a.key > b.key;
    });
    upload_.clear();
    for (const Pending& p : list) upload_.push_back(p.instance);
    meshes_[k].Draw(upload_);
    stats_.instances += static_cast<int>(upload_.size());
    ++stats_.drawCalls;
  };
  for (int k = 0; k < Index(GlMesh::Kind::Count); ++k) draw(opaque_[k], k, true);

  // The sky after everything solid, so that only the pixels it shows are shaded (fill rate is
  // what software GL runs out of).
  glDepthFunc(GL_LEQUAL);
  // The sky's depth equals the cleared value of 1, so it passes with GL_LEQUAL where GL_LESS would
  // reject it.
  glDepthMask(GL_FALSE);
  // The sky's triangle runs counter-clockwise, which counts as a back face under GL_CW and would
  // be culled.
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniform3fv(sky_.Uniform("uTop"), 1, &camera.skyTop.x);
  glUniform3fv(sky_.Uniform("uHorizon"), 1, &camera.skyHorizon.x);
  // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  lit_.Use();

  // Transparent shapes and particles: blended, after everything solid.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended shapes are tested against the solids but write no depth; otherwise one would hide
  // whatever is drawn behind it later.
  glDepthMask(GL_FALSE);
  for (int k = 0; k < Index(GlMesh::Kind::Count); ++k) draw(blended_[k], k, false);
  glDisable(GL_CULL_FACE);
  const Vec3 right = pose.rotation * Maths::kRight, up = pose.rotation * Maths::kUp;
  upload_.clear();
  for (const auto& p : particles_.Live()) {
    // A life of 0 would divide by zero in the fade below.
    if (p.life <= 0) continue;
    // A square that faces the camera: its x and y follow the camera's right and up, scaled to the
    // particle's size.
    Mat4 m(1);
    m[0] = Vec4(right * p.size, 0);
    m[1] = Vec4(up * p.size, 0);
    m[2] = Vec4(forward, 0);
    m[3] = Vec4(p.position, 1);
    Vec4 c = p.color;
    // Fades evenly to nothing: at age 1 of life 4, 75% of the alpha is left.
    c.a *= 1 - p.age / p.life;
    // Emissive 1 shows the particle's own colour, so it needs no lights and keeps the default
    // slots.
    upload_.push_back({m, c, 1});
  }
  stats_.particles = static_cast<int>(upload_.size());
  if (!upload_.empty()) {
    // The Quad mesh serves particles alone; FromMesh never returns it, so its own lists stay
    // empty.
    meshes_[Index(GlMesh::Kind::Quad)].Draw(upload_);
    ++stats_.drawCalls;
  }
  // glClear obeys the depth mask. Left off, the next clear would not reset the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// [SECTION] debug shapes

void GlRenderer::DrawDebugShapes(Engine& engine, const Mat4& viewProj) {
  // Runs after DrawScene, whose solids have filled the depth buffer the lines are tested against.
  // Begin comes first, or last frame's lines would be drawn again.
  debugLines_.Begin();
  engine.DrawDebug(debugLines_);
  debugLines_.Draw(viewProj);
  if (debugLines_.VertexCount() > 0) ++stats_.drawCalls;
}

// [SECTION] widgets

// Every picture of the book side by side in one RGBA texture.
// The atlas layout is known at once; painting its 128-pixel pictures takes a few hundred
// milliseconds, so it runs on a worker and the first frames go without them.
void GlRenderer::LoadPictures() {
  const auto names = PictureBook::Names();
  // In rows of at most 16, so the texture stays within what small GPUs take (2048 wide).
  const int size = PictureBook::kSize, count = static_cast<int>(names.size());
  // Both are at least 1, so an empty book still gives a valid texture and no division by zero. 20
  // pictures make 16 columns and 2 rows, and number 17 goes to column 1 of row 1.
  const int columns = std::max(1, std::min(count, 16)), rows = std::max(1, (count + columns - 1) / columns);
  const int width = size * columns, height = size * rows;
  picturesWidth_ = width;
  picturesHeight_ = height;
  pictureUvs_.clear();
  for (int i = 0; i < count; ++i) {
    const int x0 = (i % columns) * size, y0 = (i / columns) * size;
    const Vec2 lo{static_cast<float>(x0) / static_cast<float>(width), static_cast<float>(y0) / static_cast<float>(height)};
    const Vec2 hi{static_cast<float>(x0 + size) / static_cast<float>(width), static_cast<float>(y0 + size) / static_cast<float>(height)};
    pictureUvs_.push_back({names[static_cast<std::size_t>(i)], lo, hi});
  }
  glGenTextures(1, &pictures_);
  glBindTexture(GL_TEXTURE_2D, pictures_);
  // Reserves storage without contents. Picture draws nothing from it while painting_ is pending.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default filter wants mipmaps, which this texture lacks, and it would then not be usable.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The worker gets copies of its inputs and makes no GL call, as the context belongs to the
  // drawing thread. The future must be kept: one from std::async waits for its task when
  // destroyed.
  painting_ = std::async(std::launch::async, [names, columns, width, height] {
    // Starts fully transparent, and a picture for which Paint returns nothing stays so.
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::vector<std::uint8_t> px = PictureBook::Paint(names[i]);
      const int x0 = (static_cast<int>(i) % columns) * size, y0 = (static_cast<int>(i) / columns) * size;
      for (int y = 0; y < size && !px.empty(); ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * size * 4, size * 4,
                    atlas.begin() + (static_cast<std::ptrdiff_t>(y0 + y) * width + x0) * 4);
    }
    return atlas;
  });
}

// Uploads the painted atlas once: get() empties the future, so later calls return at the first
// line, and Picture starts to draw. Without wait it only asks whether the worker is done and never
// holds up the frame.
void GlRenderer::TakePictures(bool wait) {
  if (!painting_.valid()) return;
  if (!wait && painting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const std::vector<std::uint8_t> atlas = painting_.get();
  glBindTexture(GL_TEXTURE_2D, pictures_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picturesWidth_, picturesHeight_, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
}

// Six vertices for two triangles, as DrawUi draws the batch without indices.
void GlRenderer::Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Vec4 color) {
  ui_.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
  ui_.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  ui_.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
  ui_.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
  ui_.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
  ui_.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
}

// Returns whether the name is known, not whether anything was drawn; on false UiTree draws a plain
// rectangle. A view comes before a book picture of the same name.
bool GlRenderer::Picture(std::string_view name, Vec2 min, Vec2 max, Vec4 color) {
  if (Vec2 tl, br; views_.Find(name, tl, br)) {
    if (color.a <= 0 || max.x <= min.x || max.y <= min.y) return true;
    // The shift tells the fragment shader which texture to read: u = 0.25 becomes 4.25 for a view,
    // and 2.25 for a picture further down.
    tl.x += 4;
    br.x += 4;
    Quad(min, max, tl, br, color);
    return true;
  }
  const auto it = std::find_if(pictureUvs_.begin(), pictureUvs_.end(), [&](const PictureUv& p) { return p.name == name; });
  if (it == pictureUvs_.end()) return false;
  if (painting_.valid()) return true;  // not painted yet: nothing, rather than an empty box
  if (color.a <= 0 || max.x <= min.x || max.y <= min.y) return true;
  const Vec2 lo = it->min + Vec2{2, 0}, hi = it->max + Vec2{2, 0};
  Quad(min, max, lo, hi, color);
  return true;
}

// Uses the same white texel at all corners, so plain boxes join the text and pictures in one draw
// call and keep their order among them.
void GlRenderer::Rect(Vec2 min, Vec2 max, Vec4 color) {
  if (color.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  const Vec2 uv = font_.WhiteUv();
  Quad(min, max, uv, uv, color);
}

// Appends a widget and then its children to ui_. Order is depth here: what is appended later
// covers what came before, so children lie on top of their parent.
void GlRenderer::UiTree(Engine& engine, SceneObject& o, const UiBox& parent, float scale) {
  if (!o.ActiveInHierarchy()) return;
  UiBox box = parent;
  const UiRect* rect = o.Get<UiRect>();
  // A canvas keeps the area it was given, even with a UiRect of its own. An object without one
  // passes its parent's box on.
  if (rect && !o.Get<Canvas>()) box = rect->BoxIn(parent);
  // Canvas units (y up) to pixels (y down).
  const Vec2 min{box.min.x * scale, static_cast<float>(height_) - box.max.y * scale};
  const Vec2 max{box.max.x * scale, static_cast<float>(height_) - box.min.y * scale};
  const UiButton* button = o.Get<UiButton>();

  if (const UiImage* image = o.Get<UiImage>(); image && image->Enabled() && rect) {
    Vec4 c = image->color;
    // The button's state colour multiplies the image's own, and being unusable wins over being
    // pressed.
    if (button) c *= !button->Usable() ? button->disabledColor : button->Pressed() ? button->pressedColor : button->normalColor;
    if (const AnimatorRef* a = o.Get<AnimatorRef>(); a && a->State() == "Flash" && engine.Time().time - a->StateStartTime() < 0.25)
      c = glm::mix(c, Vec4{1, 1, 1, c.a}, 0.5f);
    Vec2 lo = min, hi = max;
    const float f = image->FillAmount();
    if (image->fillMethod == UiImage::Fill::Horizontal) hi.x = lo.x + (hi.x - lo.x) * f;
    // Fills from the bottom up: at 0.25 a box from 100 to 200 keeps 175 to 200. Radial is drawn
    // the same way.
    if (image->fillMethod == UiImage::Fill::Vertical || image->fillMethod == UiImage::Fill::Radial)
      lo.y = hi.y - (hi.y - lo.y) * f;
    // A picture the book lacks shows as its plain colour.
    if (image->picture.empty() || !Picture(image->picture, lo, hi, c)) Rect(lo, hi, c);
  }
  if (const UiSlider* slider = o.Get<UiSlider>(); slider && slider->Enabled() && rect) {
    Rect(min, max, slider->backgroundColor);
    // The fill sits 2 pixels inside the background: a slider 104 wide at one half gets 100 * 0.5 =
    // 50 pixels.
    Rect(min + Vec2{2}, Vec2{min.x + 2 + (max.x - min.x - 4) * slider->Normalized(), max.y - 2}, slider->fillColor);
  }
  if (const UiInputField* field = o.Get<UiInputField>(); field && field->Enabled() && rect) {
    Rect(min, max, Vec4{0.95f, 0.95f, 0.95f, 1});
    const float px = field->fontSize * scale;
    const Vec2 lo{min.x + 10, min.y}, hi{max.x - 10, max.y};  // the text's room inside the frame
    if (field->Text().empty()) {
      font_.AppendLabel(ui_, field->placeholder, lo, hi, px, Vec4{0.5f, 0.5f, 0.5f, 1}, UiText::Align::Left,
                        UiText::Overflow::Ellipsis);
    } else if (px >= 2) {
      // While typing, a text longer than the field shows its end, where the caret is.
      const float width = font_.Width(field->Text(), px), caret = 4;
      // The last glyph then ends 4 pixels before the right edge, and the clip cuts off the
      // beginning.
      const float x = field->Focused() && width + caret > hi.x - lo.x ? hi.x - caret - width : lo.x;
      // The same baseline as in AppendLabel, so typed text stands at the height of the placeholder
      // it replaces.
      const float baseline = (min.y + max.y) * 0.5f + font_.Ascent(px) * 0.5f - px * 0.08f;
      font_.Append(ui_, field->Text(), x, baseline, px, field->textColor, TextClip{lo, hi});
    }
    if (field->Focused() && std::fmod(time_, 1.0) < 0.6) {
      // For text that overflows, the limit hi.x - 2 is just 2 pixels after the text's end at hi.x
      // - 4.
      const float x = std::min(lo.x + font_.Width(field->Text(), px) + 2, hi.x - 2);
      Rect({x, min.y + 8}, {x + 2, max.y - 8}, field->textColor);
    }
  }
  if (const UiText* text = o.Get<UiText>(); text && text->Enabled() && rect) {
    float px = text->fontSize * scale;
    if (const AnimatorRef* a = o.Get<AnimatorRef>()) {
      if (a->State() == "Pulse" && engine.Time().time - a->StateStartTime() < 0.2) px *= 1.2f;
      // "play" on: a slow throb for as long as it stays on (a reward that waits).
      if (a->GetBool("play")) px *= 1.0f + 0.1f * static_cast<float>(0.5 + 0.5 * std::sin(time_ * 5.0));
    }
    font_.AppendLabel(ui_, text->text, min, max, px, text->color, text->align, text->overflow);
  }
  const UiInputField* typed = o.Get<UiInputField>();
  const bool focusable = (button && button->Usable()) || (typed && typed->interactable);
  // The frame is four strips just outside the box. The upper and lower ones include the corners,
  // so no two overlap and the translucent colour stays even.
  if (focusable && engine.Events() && engine.Events()->Selected() == &o) {
    const Vec4 glow{1, 0.85f, 0.2f, 0.9f};
    Rect({min.x - 3, min.y - 3}, {max.x + 3, min.y}, glow);
    Rect({min.x - 3, max.y}, {max.x + 3, max.y + 3}, glow);
    Rect({min.x - 3, min.y}, {min.x, max.y}, glow);
    Rect({max.x, min.y}, {max.x + 3, max.y}, glow);
  }
  for (int i = 0; i < o.ChildCount(); ++i) UiTree(engine, *o.Child(i), box, scale);
}

void GlRenderer::DrawUi(Engine& engine) {
  ui_.clear();
  // Lowest sort order first; the event system hits the highest first.
  const Canvas* order[64];
  // Takes up to 64 canvases and leaves out those past that, which avoids an allocation per frame.
  std::size_t n = 0;
  for (const Canvas* c : engine.Canvases())
    if (n < 64) order[n++] = c;
  // An insertion sort that swaps only on a strictly greater order, so canvases with equal
  // sortOrder stay in the engine's order.
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t k = i; k > 0 && order[k - 1]->sortOrder > order[k]->sortOrder; --k) std::swap(order[k - 1], order[k]);
  for (std::size_t i = 0; i < n; ++i) {
    const Canvas* c = order[i];
    UiTree(engine, c->Owner(), c->Area(), c->ScaleFactor());
  }
  if (!overlay_.empty()) {
    // On the left, a fifth of the way down: below the HUD's top corner (the score) at any shape.
    const float line = 20, top = std::max(8.0f, static_cast<float>(height_) * 0.2f);
    // Comes after the canvases and so covers them. Three lines give a box of 8 + 3 * 20 = 68
    // pixels.
    Rect({8, top}, {440, top + 8 + line * static_cast<float>(overlay_.size())}, Vec4{0, 0, 0, 0.6f});
    for (std::size_t i = 0; i < overlay_.size(); ++i)
      font_.AppendLabel(ui_, overlay_[i], {16, top + 4 + line * static_cast<float>(i)},
                        {436, top + 4 + line * static_cast<float>(i + 1)}, 16, Vec4{0.6f, 1, 0.6f, 1}, UiText::Align::Left,
                        UiText::Overflow::Clip);
  }
  if (ui_.empty()) return;
  // The batch is already in drawing order, and a depth test would let the scene hide widgets.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  uiShader_.Use();
  glUniform2f(uiShader_.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_.Texture());
  glUniform1i(uiShader_.Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, pictures_);
  glUniform1i(uiShader_.Uniform("uPictures"), 1);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, views_.Texture());
  glUniform1i(uiShader_.Uniform("uViews"), 2);
  // Unit 0 is made active again, so that a later bind, such as the one in TakePictures, does not
  // land on the views' unit.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // Counted in vertices and grown to twice the need, so a slowly growing interface reallocates
  // rarely. The whole batch is uploaded afterwards, so nothing old has to survive.
  if (ui_.size() > uiCapacity_) {
    uiCapacity_ = ui_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_ * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_.size()));
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}
