#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/log.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_media.h"

namespace {
constexpr float kStep = 1.0f / 60.0f;
using SteadyClock = std::chrono::steady_clock;

// Owns the window and its GL context; the context is deleted first because it belongs to the
// window.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool gles = false;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }
  bool Open(int width, int height) {
    // GL 3.3 core first; GLES 3.0 (the phones' profile) when that is all there is.
    for (bool es : {false, true}) {
      // SDL reads these attributes when it creates the window, so each try sets them first and
      // makes a new window instead of reusing the last.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      window = SDL_CreateWindow("Brixvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (window) context = SDL_GL_CreateContext(window);
      if (context) {
        gles = es;
        return true;
      }
      // A window can open and still get no context; it is closed here so that the second try does
      // not leave it behind.
      if (window) SDL_DestroyWindow(window);
      window = nullptr;
    }
    Log::Error("cannot open a GL window: ", SDL_GetError());
    return false;
  }
  // Size in pixels, which on a high-density display is larger than the window size SDL gives in
  // points.
  Vec2 Drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  // A window 1280 points wide with 2560 pixels gives 2. A side of zero length gives 1 instead of a
  // division by zero.
  Vec2 PerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Vec2 d = Drawable();
    return {w > 0 ? d.x / static_cast<float>(w) : 1.0f, h > 0 ? d.y / static_cast<float>(h) : 1.0f};
  }
  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Mesa's software rasterizer (llvmpipe) starts one thread per core the game may run on. The game's
// own thread shares those cores, and when a frame is handed over the scheduler now and then
// queues both rasterizer threads on one core while the other idles: that frame takes as long as
// on a single core. With twice as many threads, each taking tiles while it runs, both cores stay
// busy through every frame. Only a few cores are worth it (with many, one stuck thread is a small
// share). Other drivers do not read the setting; a player's own value stands.
void ShareSoftwareRasterizer() {
#ifdef __linux__
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  const int count = CPU_COUNT(&cores);
  if (count > 4) return;
  SDL_setenv("LP_NUM_THREADS", std::to_string(2 * count).c_str(), 0);
#endif
}

// SDL's video, or false after saying why. With no display SDL settles on its offscreen driver,
// where a window would play unseen and, without counted seconds, never end. Only a caller that
// asked for it (tests, screenshots) gets it.
bool StartVideo() {
  ShareSoftwareRasterizer();  // before SDL loads GL
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::Error("cannot start SDL video: ", SDL_GetError());
    return false;
  }
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
      !(asked && std::string_view(asked).find("offscreen") != std::string_view::npos)) {
    Log::Error("cannot open a window: no display (SDL found only its offscreen driver)");
    SDL_Quit();
    return false;
  }
  return true;
}

// How the frames of this window are counted and timed.
struct FramePlan {
  bool bench;           // as fast as it draws, each frame timed for the BENCH line
  bool fixed;           // 1/60 s a frame, counted rather than timed
  bool paced;           // counted seconds played in real time where someone (or a test's X server) can see them
  std::uint64_t count;  // frames to play; 0: until quit

  static FramePlan Of(const WindowedRun& run) {
    FramePlan p{};
    p.bench = run.benchSeconds >= 0;
    p.fixed = p.bench || run.seconds >= 0;
    p.paced = p.fixed && !p.bench && std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
    p.count = p.bench              ? static_cast<std::uint64_t>(run.benchSeconds * 60 + 0.5)
              : run.seconds >= 0 ? static_cast<std::uint64_t>(run.seconds * 60 + 0.5)
                                 : 0;
    return p;
  }
};

// The time a frame steps, the frame time the overlay shows (smoothed), the benchmark's samples,
// and the wait that plays counted seconds in real time.
class FramePacer {
 public:
  explicit FramePacer(const FramePlan& plan) : plan_(plan) {
    if (plan_.bench) samples_.reserve(plan_.count);
  }
  // The step of the frame that starts now.
  float Begin() {
    start_ = SteadyClock::now();
    const float dt = plan_.fixed ? kStep : std::min(0.25f, std::chrono::duration<float>(start_ - last_).count());
    last_ = start_;
    return dt;
  }
  // The frame is on screen; when that was.
  SteadyClock::time_point End() {
    const auto end = SteadyClock::now();
    lastMs_ = std::chrono::duration<double, std::milli>(end - start_).count();
    smoothedMs_ = smoothedMs_ * 0.9 + lastMs_ * 0.1;
    if (plan_.bench) samples_.push_back(lastMs_);
    return end;
  }
  // Sleeps out the rest of a paced frame's 1/60 s.
  void Wait() const {
    if (!plan_.paced) return;
    const double wait = kStep * 1000.0 - lastMs_;
    if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
  }
  // Back from a time without focus: that time is no step to play.
  void Resume() { last_ = SteadyClock::now(); }
  double SmoothedMs() const { return smoothedMs_; }
  const std::vector<double>& Samples() const { return samples_; }

 private:
  FramePlan plan_;
  SteadyClock::time_point last_ = SteadyClock::now(), start_ = last_;
  double lastMs_ = 0, smoothedMs_ = 0;
  std::vector<double> samples_;
};

// F3's developer lines over the game: frame time, physics, objects, drawing, sound, then the
// game's own lines.
class DevOverlay {
 public:
  void Toggle() { shown_ = !shown_; }
  // Empty while hidden.
  std::vector<std::string> Lines(double frameMs, const Engine& engine, const GlRenderer& renderer, const SdlMedia& media,
                                 const WindowedRun& run) const {
    std::vector<std::string> lines;
    if (!shown_) return lines;
    char buf[96];
    std::snprintf(buf, sizeof buf, "frame %.2f ms   physics steps %llu", frameMs,
                  static_cast<unsigned long long>(engine.PhysicsStepsLastFrame()));
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "objects %zu   framed behaviours %zu   steps run %llu", engine.ObjectCount(),
                  engine.LiveCount(Engine::Step::Frame), static_cast<unsigned long long>(engine.StepsRunLastFrame()));
    lines.emplace_back(buf);
    const GlRenderer::Stats& drawn = renderer.LastFrame();
    std::snprintf(buf, sizeof buf, "drawn %d   draw calls %d   particles %d   lights %d (%d left out)", drawn.instances,
                  drawn.drawCalls, drawn.particles, drawn.lights, drawn.lightsLeftOut);
    lines.emplace_back(buf);
    std::snprintf(buf, sizeof buf, "haptic pulses %llu   sound channels %d",
                  static_cast<unsigned long long>(media.HapticPulses()), media.ChannelsInUse());
    lines.emplace_back(buf);
    if (run.overlay) run.overlay(lines);
    return lines;
  }

 private:
  bool shown_ = false;
};

// The devices the frame loop plays with, opened and attached to the engine by PlayInWindow.
struct Devices {
  Window& window;
  GlRenderer& renderer;
  SdlAudio& audio;
  SdlMedia& media;
  SdlInput& input;
};

// Frame after frame: the window's events, a step of the engine, the picture, the pace.
class FrameLoop {
 public:
  FrameLoop(Engine& engine, const WindowedRun& run, const FramePlan& plan, const Devices& devices)
      : engine_(engine), run_(run), plan_(plan), d_(devices), pacer_(plan) {}

  // Until quit or the counted frames are played; the exit code.
  int Play() {
    for (std::uint64_t frame = 0; !quit_ && !engine_.QuitRequested() && (!plan_.count || frame < plan_.count);) {
      HandleEvents();
      if (!focused_) {
        SDL_Delay(30);
        continue;
      }
      PlayFrame(frame++);
    }
    return code_;
  }
  const std::vector<double>& Samples() const { return pacer_.Samples(); }

 private:
  void HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit_ = true;
      if (e.type == SDL_WINDOWEVENT) {
        HandleFocus(e.window);
        continue;
      }
      if (e.type == SDL_KEYDOWN && !e.key.repeat && HandleWindowKey(e.key.keysym)) continue;
      d_.input.Handle(e, engine_.GetInput(), d_.window.PerPoint(), d_.window.Drawable());
    }
  }

  // Without focus the game pauses, unless its frames are counted.
  void HandleFocus(const SDL_WindowEvent& w) {
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST && !plan_.fixed) {
      focused_ = false;
      engine_.SetAppPaused(true);
    } else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
      focused_ = true;
      engine_.SetAppPaused(false);
      pacer_.Resume();
    }
  }

  // The window's own keys. True: the game never sees it (fullscreen); F3 and F4 go on to the game too.
  bool HandleWindowKey(const SDL_Keysym& key) {
    const bool altEnter = key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT);
    if (key.scancode == SDL_SCANCODE_F11 || altEnter) {
      d_.window.ToggleFullscreen();
      return true;
    }
    if (key.scancode == SDL_SCANCODE_F3) overlay_.Toggle();
    if (key.scancode == SDL_SCANCODE_F4) d_.renderer.SetDebugShapes(!d_.renderer.DebugShapes());
    return false;
  }

  void PlayFrame(std::uint64_t index) {
    d_.audio.Collect();
    const EventSystem* events = engine_.Events();
    d_.input.SetTextEntry(events && events->EditingText());

    const float dt = pacer_.Begin();
    const Vec2 size = d_.window.Drawable();
    engine_.SetScreenSize(size);
    d_.renderer.SetViewport(static_cast<int>(size.x), static_cast<int>(size.y));
    d_.renderer.SetOverlay(overlay_.Lines(pacer_.SmoothedMs(), engine_, d_.renderer, d_.media, run_));

    const bool screenshot = !run_.screenshot.empty() && plan_.count && index + 1 == plan_.count;
    if (screenshot) d_.renderer.FinishPictures();
    engine_.Tick(dt);
    d_.media.Update();
    if (screenshot && !SaveScreenshot(run_.screenshot, static_cast<int>(size.x), static_cast<int>(size.y))) code_ = 1;
    if (plan_.bench) glFinish();
    SDL_GL_SwapWindow(d_.window.window);
    const auto shown = pacer_.End();
    if (index == 0)
      Log::Info("first frame on screen ",
                static_cast<int>(std::chrono::duration<double, std::milli>(shown - run_.launched).count()), " ms after launch");
    pacer_.Wait();
  }

  Engine& engine_;
  const WindowedRun& run_;
  const FramePlan plan_;
  const Devices d_;
  FramePacer pacer_;
  DevOverlay overlay_;
  bool focused_ = true, quit_ = false;
  int code_ = 0;
};

void PrintBench(const std::vector<double>& samples, const Window& window) {
  const double median = Percentile(samples, 0.5), p99 = Percentile(samples, 0.99);
  std::printf("render: %zu frames at %dx%d, GL %s\n", samples.size(), static_cast<int>(window.Drawable().x),
              static_cast<int>(window.Drawable().y), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("BENCH render fps_median=%.1f frame_ms_median=%.2f frame_ms_p99=%.2f p99_over_median=%.2f\n",
              median > 0 ? 1000.0 / median : 0.0, median, p99, median > 0 ? p99 / median : 0.0);
}

// Opens the window and its devices, lends them to the engine for the frame loop, and takes them back.
int PlayInWindow(Engine& engine, const WindowedRun& run) {
  Window window;
  if (!window.Open(run.width, run.height)) return SdlPlatform::kNoWindow;
  const FramePlan plan = FramePlan::Of(run);
  SDL_GL_SetSwapInterval(plan.fixed ? 0 : 1);  // no vsync where frames are counted, not timed
  GlRenderer renderer;
  if (!renderer.Init(window.gles)) return 1;
  SdlAudio audio;
  if (audio.Open()) audio.Prepare(run.clips);
  SdlMedia media(audio, renderer.Particles(), &renderer.Views());
  engine.SetMedia(&media);
  engine.SetRenderer(&renderer);
  renderer.SetDebugShapes(run.debugShapes);
  SdlClipboard clipboard;
  engine.SetClipboard(&clipboard);
  SdlInput input;
  if (plan.bench) renderer.FinishPictures();  // a benchmark times frames, not the painting beside them

  FrameLoop loop(engine, run, plan, {window, renderer, audio, media, input});
  const int code = loop.Play();
  engine.SetRenderer(nullptr);
  engine.SetMedia(nullptr);
  engine.SetClipboard(nullptr);
  if (plan.bench) PrintBench(loop.Samples(), window);
  return code;
}
}  // namespace

bool SdlPlatform::ShowStartError(const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brixvale", text, nullptr) == 0;
}

bool SdlPlatform::ShowStartWarning(const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Brixvale", text, nullptr) == 0;
}

int SdlPlatform::Run(Engine& engine, const WindowedRun& run) {
  if (!StartVideo()) return kNoWindow;
  const int code = PlayInWindow(engine, run);
  SDL_Quit();  // after every device of the window has closed
  return code;
}
