/*
 * Runs the engine in an SDL window from start-up to shutdown. Run opens the window, renderer and
 * sound, lends them to the engine, and then loops: poll events, collect finished sounds, tick the
 * engine, update the media, swap buffers. A run is either open-ended and timed by the clock, or a
 * counted number of frames with a fixed step, for timed runs and benchmarks. On the normal way out
 * the engine's pointers are cleared before the objects behind them go, and SDL quits last.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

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
// The step of each frame in a counted run, whatever time the frame really took.
constexpr float kStep = 1.0f / 60.0f;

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

// Takes its own copy to sort, so the caller's order is kept. With 120 samples, 0.5 picks index 60
// and 0.99 picks 118; the min keeps q = 1 on the last sample. An empty list gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}
}  // namespace

bool SdlPlatform::ShowStartError(const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brixvale", text, nullptr) == 0;
}

int SdlPlatform::Run(Engine& engine, const WindowedRun& run) {
  // Keeps SDL from making touch events out of the mouse; SdlInput drops the reverse kind, so each
  // gesture counts once.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::Error("cannot start SDL video: ", SDL_GetError());
    return kNoWindow;
  }
  // With no display SDL settles on its offscreen driver, where a window would play unseen and,
  // without counted seconds, never end. Only a caller that asked for it (tests, screenshots) gets it.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
      !(asked && std::string_view(asked).find("offscreen") != std::string_view::npos)) {
    Log::Error("cannot open a window: no display (SDL found only its offscreen driver)");
    SDL_Quit();
    return kNoWindow;
  }
  int code = 0;
  {
    // Declared first in this block and so destroyed last: the renderer made below goes while the
    // GL context still exists, and at the normal end all of it goes before SDL_Quit.
    Window window;
    if (!window.Open(run.width, run.height)) {
      SDL_Quit();
      return kNoWindow;
    }
    const bool bench = run.benchSeconds >= 0;
    // A negative length means that kind of run was not asked for.
    const bool fixed = bench || run.seconds >= 0;
    // Counted seconds play in real time where someone (or a test's X server) can see the window.
    const bool paced = fixed && !bench && std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
    SDL_GL_SetSwapInterval(fixed ? 0 : 1);  // no vsync where frames are counted, not timed
    GlRenderer renderer;
    if (!renderer.Init(window.gles)) {
      SDL_Quit();
      return 1;
    }
    SdlAudio audio;
    // Without a sound device the run goes on in silence and no clips are synthesized.
    if (audio.Open()) audio.Prepare(run.clips);
    SdlMedia media(audio, renderer.Particles());
    engine.SetMedia(&media);
    engine.SetRenderer(&renderer);
    renderer.SetDebugShapes(run.debugShapes);
    SdlClipboard clipboard;
    engine.SetClipboard(&clipboard);
    SdlInput input;

    // Rounded to the nearest frame: 2.5 seconds give 150. A count of 0 means no limit.
    const std::uint64_t frames = bench ? static_cast<std::uint64_t>(run.benchSeconds * 60 + 0.5)
                                 : run.seconds >= 0 ? static_cast<std::uint64_t>(run.seconds * 60 + 0.5)
                                                    : 0;
    bool overlay = false, focused = true, quit = false;
    double frameMs = 0;
    std::vector<double> samples;
    if (bench) {
      samples.reserve(frames);
      renderer.FinishPictures();  // a benchmark times frames, not the painting beside them
    }
    std::vector<std::string> lines;
    auto last = std::chrono::steady_clock::now();

    // frame moves on only after a frame is drawn, so rounds spent without the focus do not count.
    for (std::uint64_t frame = 0; !quit && !engine.QuitRequested() && (!frames || frame < frames);) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        if (e.type == SDL_WINDOWEVENT) {
          // Counted runs ignore the loss of focus, so they reach their last frame in the
          // background too.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !fixed) {
            focused = false;
            engine.SetAppPaused(true);
          } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
            focused = true;
            engine.SetAppPaused(false);
            // Restarts the clock, so the time spent paused is not passed to the engine as one long
            // frame.
            last = std::chrono::steady_clock::now();
          }
          continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
          const bool altEnter = e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
          if (e.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter) {
            window.ToggleFullscreen();
            // The game never sees this key press. F3 and F4 below do go on to Handle.
            continue;
          }
          if (e.key.keysym.scancode == SDL_SCANCODE_F3) overlay = !overlay;
          if (e.key.keysym.scancode == SDL_SCANCODE_F4) renderer.SetDebugShapes(!renderer.DebugShapes());
        }
        input.Handle(e, engine.GetInput(), window.PerPoint(), window.Drawable());
      }
      // Events are still polled while paused, so a quit or the return of the focus is noticed; the
      // delay keeps the loop from spinning.
      if (!focused) {
        SDL_Delay(30);
        continue;
      }
      // Before the tick, so clips that have just finished need not be rendered again when the game
      // plays them in this frame.
      audio.Collect();
      const EventSystem* events = engine.Events();
      input.SetTextEntry(events && events->EditingText());

      const auto start = std::chrono::steady_clock::now();
      // A stall of two seconds advances the game by only a quarter of a second.
      const float dt = fixed ? kStep : std::min(0.25f, std::chrono::duration<float>(start - last).count());
      last = start;
      const Vec2 size = window.Drawable();
      engine.SetScreenSize(size);
      renderer.SetViewport(static_cast<int>(size.x), static_cast<int>(size.y));
      // With the overlay off the list stays empty, and SetOverlay then receives no lines to show.
      lines.clear();
      if (overlay) {
        char buf[96];
        // frameMs covers earlier frames, since this one is still being timed.
        std::snprintf(buf, sizeof buf, "frame %.2f ms   physics steps %llu", frameMs,
                      static_cast<unsigned long long>(engine.PhysicsStepsLastFrame()));
        lines.emplace_back(buf);
        std::snprintf(buf, sizeof buf, "objects %zu   framed behaviours %zu   steps run %llu", engine.ObjectCount(),
                      engine.LiveCount(Engine::Step::Frame),
                      static_cast<unsigned long long>(engine.StepsRunLastFrame()));
        lines.emplace_back(buf);
        std::snprintf(buf, sizeof buf, "drawn %d   draw calls %d   particles %d", renderer.LastFrame().instances,
                      renderer.LastFrame().drawCalls, renderer.LastFrame().particles);
        lines.emplace_back(buf);
        std::snprintf(buf, sizeof buf, "haptic pulses %llu   sound channels %d",
                      static_cast<unsigned long long>(media.HapticPulses()), media.ChannelsInUse());
        lines.emplace_back(buf);
        if (run.overlay) run.overlay(lines);
      }
      renderer.SetOverlay(lines);

      // frame has not been advanced yet, hence the + 1: pictures are finished before the tick of
      // the very frame that is saved.
      if (!run.screenshot.empty() && frames && frame + 1 == frames) renderer.FinishPictures();
      engine.Tick(dt);
      // After the tick, so a volume the game has just changed reaches the mixer in the same frame.
      media.Update();
      ++frame;
      // Saved before the swap, because the back buffer's contents are undefined after it.
      if (!run.screenshot.empty() && frames && frame == frames)
        if (!SaveScreenshot(run.screenshot, static_cast<int>(size.x), static_cast<int>(size.y))) code = 1;
      // Waits for the GPU, so a benchmark sample includes the drawing itself and not just the
      // issuing of commands.
      if (bench) glFinish();
      SDL_GL_SwapWindow(window.window);
      const auto end = std::chrono::steady_clock::now();
      if (frame == 1)
        Log::Info("first frame on screen ",
                  static_cast<int>(std::chrono::duration<double, std::milli>(end - run.launched).count()), " ms after launch");
      const double ms = std::chrono::duration<double, std::milli>(end - start).count();
      // A running average that moves a tenth of the way each frame; from 0, steady 10 ms frames
      // show 1.0, then 1.9, then 2.71.
      frameMs = frameMs * 0.9 + ms * 0.1;
      if (bench) samples.push_back(ms);
      if (paced) {
        // A frame that took 4 ms leaves about 12.67, cut to a delay of 12 ms; a remainder of 1 ms
        // or less is not slept.
        const double wait = kStep * 1000.0 - ms;  // play the counted seconds in real time
        if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
      }
    }
    // The engine outlives this block, while the renderer, media and clipboard are locals about to
    // be destroyed.
    engine.SetRenderer(nullptr);
    engine.SetMedia(nullptr);
    engine.SetClipboard(nullptr);
    if (bench) {
      const double median = Percentile(samples, 0.5), p99 = Percentile(samples, 0.99);
      std::printf("render: %zu frames at %dx%d, GL %s\n", samples.size(), static_cast<int>(window.Drawable().x),
                  static_cast<int>(window.Drawable().y), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
      std::printf("BENCH render fps_median=%.1f frame_ms_median=%.2f frame_ms_p99=%.2f p99_over_median=%.2f\n",
                  median > 0 ? 1000.0 / median : 0.0, median, p99, median > 0 ? p99 / median : 0.0);
    }
  }
  SDL_Quit();
  return code;
}
