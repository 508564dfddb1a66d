// The windowed game: screenshots of the run, pause and game-over screens (offscreen GL), input
// through a real X server (Xvfb and xdotool), and sound through SDL's disk audio driver.
#include "tests/test_support.h"

#include <stb/stb_image.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/audio_player.h"
#include "core/event_counters.h"
#include "core/saved_prefs.h"
#include "platform/gl/particle_field.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_media.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  Vec3 At(int x, int y) const {
    const auto* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  }
  // Average colour of a box.
  Vec3 Mean(int x0, int y0, int x1, int y1) const {
    Vec3 sum{0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += At(x, y);
    return sum / static_cast<float>((x1 - x0) * (y1 - y0));
  }
  // Share of pixels in a box brighter than a level on every channel.
  float Bright(int x0, int y0, int x1, int y1, float level) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Vec3 c = At(x, y);
        n += c.r > level && c.g > level && c.b > level;
      }
    return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
  }
};

// The GL driver leaves a few blocks behind at exit (in a module unloaded by then, so they cannot
// be suppressed by name): leak checking is off for the windowed child processes only.
constexpr const char* kWindowEnv = "ASAN_OPTIONS=detect_leaks=0 ";

Image Shot(const std::string& args, const TempDir& dir) {
  const std::string png = (dir.Path() / "shot.png").string();
  const std::string cmd = kWindowEnv + std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + BRX_BINARY + " --seed 1 --scene BRXRun " + args +
                          " --screenshot " + png + " --save-dir " + dir.Path().string() + " > /dev/null 2>&1";
  Image img;
  if (std::system(cmd.c_str()) != 0) return img;
  int n = 0;
  unsigned char* data = stbi_load(png.c_str(), &img.w, &img.h, &n, 3);
  if (!data) return img;
  img.rgb.assign(data, data + img.w * img.h * 3);
  stbi_image_free(data);
  return img;
}

TEST(WindowTest, RunShowsStreetVehicleAndHud) {
  TempDir dir;
  const Image img = Shot("--seconds 3", dir);
  ASSERT_EQ(img.w, 1280);
  ASSERT_EQ(img.h, 720);
  const Vec3 sky = img.Mean(600, 5, 680, 25);
  EXPECT_GT(sky.b, sky.r + 20) << "sky";
  const Vec3 road = img.Mean(520, 640, 560, 700);
  EXPECT_LT(std::max({road.r, road.g, road.b}) - std::min({road.r, road.g, road.b}), 20) << "grey asphalt";
  EXPECT_LT(road.r, 120);
  EXPECT_GT(img.Bright(590, 380, 690, 500, 200), 0.2f) << "the white van";
  const Vec3 health = img.Mean(1000, 28, 1100, 40);
  EXPECT_GT(health.r, 170);
  EXPECT_LT(health.g, 90);
  const Vec3 fuel = img.Mean(1000, 64, 1100, 76);
  EXPECT_GT(fuel.r, 170);
  EXPECT_GT(fuel.g, 120);
  EXPECT_LT(fuel.b, 90);
  EXPECT_GT(img.Bright(600, 20, 680, 60, 200), 0.05f) << "distance label";
}

TEST(WindowTest, CancelShowsThePauseScreen) {
  TempDir dir;
  const Image img = Shot("--seconds 3 --tap Cancel@2", dir);
  ASSERT_GT(img.w, 0);
  const Vec3 resume = img.Mean(530, 300, 600, 340);
  EXPECT_GT(resume.g, resume.r + 60) << "green resume button";
  EXPECT_GT(img.Bright(540, 200, 740, 240, 200), 0.08f) << "PAUSED";
  const Vec3 hudGone = img.Mean(1000, 28, 1100, 40);
  EXPECT_LT(hudGone.r, 150) << "the HUD is hidden while paused";
}

TEST(WindowTest, CrashShowsTheGameOverScreen) {
  TempDir dir;
  const Image img = Shot("--seconds 25", dir);  // nobody steers: the run ends long before
  ASSERT_GT(img.w, 0);
  const Vec3 title = img.Mean(500, 80, 780, 115);
  EXPECT_GT(title.r, title.g + 15) << "red GAME OVER";
  const Vec3 collect = img.Mean(670, 405, 890, 455);
  EXPECT_GT(collect.g, collect.r + 50) << "green collect control";
  EXPECT_GT(img.Bright(550, 145, 730, 180, 200), 0.08f) << "SCORE label";
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") == 0; }

nlohmann::json DriveWindow(const TempDir& dir, const char* what, int display) {
  // Each test starts its search for a free display elsewhere: two "xvfb-run -a" racing for the
  // same number would share one server.
  const std::string cmd = kWindowEnv + std::string("xvfb-run -a -n ") + std::to_string(display) +
                          " -s '-screen 0 1280x720x24' " + BRX_SOURCE_DIR +
                          "/tests/window_input.sh " + BRX_BINARY + " " + dir.Path().string() + " " + what;
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream in(dir.Path() / "report.json");
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(WindowTest, HeldSteeringKeyMovesTheVehicle) {
  if (!HaveXvfb()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  TempDir dir;
  const auto report = DriveWindow(dir, "steer", 140);
  ASSERT_TRUE(report.is_object());
  EXPECT_GT(report["end"]["vehicle_x"].get<double>(), 0.5);
}

TEST(WindowTest, ClickOnThePauseControlPauses) {
  if (!HaveXvfb()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  TempDir dir;
  const auto report = DriveWindow(dir, "pause", 170);
  ASSERT_TRUE(report.is_object());
  EXPECT_TRUE(report["end"]["paused"].get<bool>());
}

// Energy of 16-bit samples in a byte range of the disk driver's output.
double Energy(const std::string& path, std::size_t from, std::size_t to) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  to = std::min(to, bytes.size()) & ~static_cast<std::size_t>(1);
  double sum = 0;
  for (std::size_t i = from & ~static_cast<std::size_t>(1); i + 1 < to; i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8));
    sum += static_cast<double>(s) * s;
  }
  return to > from ? sum / static_cast<double>((to - from) / 2) : 0;
}

TEST_F(EngineTest, EdgeBounceSoundsThroughTheMixer) {
  TempDir dir;
  const std::string out = (dir.Path() / "audio.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    audio.Prepare(sounds::kAll);
    ParticleField particles;
    SdlMedia sdlMedia(audio, particles);
    engine.SetMedia(&sdlMedia);
    RegisterScenes(engine);
    engine.Prefs().SetInt("musicSource", 0);  // music off in the settings: only the effects, please
    engine.LoadScene(run_tuning::kSceneName);
    Tick();
    auto* c = Brixvale::BRXGameController::instance.Get();
    for (int i = 0; i < 120 && !c->canSteer; ++i) {
      Tick();
      sdlMedia.Update();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the start sound is over
    const auto before = std::filesystem::file_size(out);
    SceneObject& vehicle = c->GetPlayer()->Owner();
    vehicle.SetPosition({3, 0, vehicle.Position().z});
    Tick();  // bounce
    sdlMedia.Update();
    EXPECT_EQ(engine.Counters().Get("edge_bounces"), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto after = std::filesystem::file_size(out);
    EXPECT_LT(Energy(out, before - 8000, before), 1.0) << "silence before the bounce";
    EXPECT_GT(Energy(out, before, after), 1e5) << "the edge hit after it";
    engine.SetMedia(&media);
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
