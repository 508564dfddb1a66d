// SdlPlatform — the windowed game: an SDL window with a GL context, the frame loop, input
// devices, sound and the developer overlay.
//
// Checklist of what it implements: window 1280×720 or a size asked for (resizable, high-DPI aware;
// F11 or Alt+Enter toggles fullscreen), GL 3.3 core or GLES 3.0 through epoxy, the engine's frame loop (fixed physics
// step inside the engine), pause while the window has no focus (OnAppPause runs), keyboard, mouse,
// touch and gamepad input, the desktop clipboard, SDL2_mixer sound with a silent fall-back, F3
// developer overlay, F4 debug shapes, clean quit, screenshots after a number of seconds, a render
// benchmark.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <vector>

class Engine;
struct AudioClip;

struct WindowedRun {
  double seconds = -1;           // ≥ 0: that many seconds of play at 60 frames a second, then quit
  std::string screenshot;        // with seconds: a PNG of the last frame
  double benchSeconds = -1;      // ≥ 0: as fast as possible, then the BENCH render line
  bool debugShapes = false;      // the behaviours' debug shapes from the first frame (F4 toggles)
  int width = 1280, height = 720;  // the window's first size, in points
  std::span<const AudioClip* const> clips;              // synthesized in the background from start-up
  std::function<void(std::vector<std::string>&)> overlay;  // the game's own overlay lines
  std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();  // for the start-up log line
};

class SdlPlatform {
 public:
  static constexpr int kNoWindow = 3;              // what Run returns when no window can be opened
  int Run(Engine& engine, const WindowedRun& run);  // the process exit code
  // A message box with one OK button, for a game that cannot start; false when none can be shown.
  static bool ShowStartError(const char* text);
  // The same, as a warning, for a game that starts but cannot do all it should.
  static bool ShowStartWarning(const char* text);
};
