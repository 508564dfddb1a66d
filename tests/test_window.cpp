// The windowed game: screenshots of the run, pause and game-over screens (offscreen GL), input
// through a real X server (Xvfb and xdotool), and sound through SDL's disk audio driver.
#include "tests/test_support.h"

#include <SDL.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/audio_player.h"
#include "core/canvas.h"
#include "core/event_counters.h"
#include "core/event_system.h"
#include "core/saved_prefs.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "platform/gl/particle_field.h"
#include "platform/sdl/clip_synthesizer.h"
#include "platform/sdl/master_limiter.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_media.h"
#include "platform/sdl/sdl_platform.h"
#include "run/brx_game_controller.h"
#include "run/brx_player.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"

namespace {

// Pixels are stored row by row from the top-left, three bytes each. An image that was not loaded
// keeps w at 0, which is why the tests assert on w before they sample: the readers below do not
// check their coordinates.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::string& png) {
    int n = 0;
    // The last argument makes stb deliver three channels whatever the PNG holds; n only receives
    // the file's own count and is not used.
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    // The pixels are copied into the vector so that stb's buffer can be freed at once and the
    // Image can be copied and returned freely.
    rgb.assign(data, data + w * h * 3);
    stbi_image_free(data);
    return true;
  }
  Vec3 At(int x, int y) const {
    // Three bytes a pixel: at width 1280, pixel (10, 2) starts at (2 * 1280 + 10) * 3 = 7710. x
    // must be below w and y below h.
    const auto* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  }
  // Average colour of a box.
  Vec3 Mean(int x0, int y0, int x1, int y1) const {
    Vec3 sum{0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += At(x, y);
    // Boxes are half open, so x1 and y1 lie just outside: (600, 5, 680, 25) averages 80 * 20 =
    // 1600 pixels. An empty box would divide by zero.
    return sum / static_cast<float>((x1 - x0) * (y1 - y0));
  }
  // Share of pixels in a box brighter than a level on every channel.
  float Bright(int x0, int y0, int x1, int y1, float level) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Vec3 c = At(x, y);
        // The comparison adds 0 or 1. All three channels must pass, so white or pale text counts
        // while a saturated button colour such as (0, 255, 0) does not.
        n += c.r > level && c.g > level && c.b > level;
      }
    return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
  }
};

// The GL driver leaves a few blocks behind at exit (in a module unloaded by then, so they cannot
// be suppressed by name): leak checking is off for the windowed child processes only.
constexpr const char* kWindowEnv = "ASAN_OPTIONS=detect_leaks=0 ";

// Runs the real game binary to its end in a child process and reads back the screenshot it wrote.
// The fixed seed keeps the street the same between runs, and the save lives in the test's own
// directory, so a test can prepare that save before calling this.
Image Shot(const std::string& args, const TempDir& dir) {
  const std::string png = (dir.Path() / "shot.png").string();
  // The environment settings must stand before the binary's name for the shell to apply them to
  // this one command, hence the space at the end of both strings.
  const std::string cmd = kWindowEnv + std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + BRX_BINARY + " --seed 1 --scene BRXRun " + args +
                          " --screenshot " + png + " --save-dir " + dir.Path().string() + " > /dev/null 2>&1";
  Image img;
  // A non-zero exit leaves the image empty, and the caller's check on w then reports it.
  if (std::system(cmd.c_str()) == 0) img.Load(png);
  return img;
}

TEST(WindowTest, RunShowsStreetVehicleAndHud) {
  TempDir dir;
  const Image img = Shot("--seconds 3", dir);
  ASSERT_EQ(img.w, 1280);
  ASSERT_EQ(img.h, 720);
  // Colours are compared channel against channel, here blue at least 20 above red, so that a
  // change of overall brightness does not break the test.
  const Vec3 sky = img.Mean(600, 5, 680, 25);
  EXPECT_GT(sky.b, sky.r + 20) << "sky";
  const Vec3 road = img.Mean(520, 640, 560, 700);
  // The gap between the strongest and the weakest channel measures how colourful an area is: (90,
  // 92, 95) gives 5 and passes as grey. The red limit on the next line then rules out pale grey
  // and white.
  EXPECT_LT(std::max({road.r, road.g, road.b}) - std::min({road.r, road.g, road.b}), 20) << "grey asphalt";
  EXPECT_LT(road.r, 120);
  // A fifth of the 100 by 120 box, so more than 2400 of its pixels must be nearly white.
  EXPECT_GT(img.Bright(590, 380, 690, 500, 200), 0.2f) << "the white van";
  const Vec3 health = img.Mean(1120, 26, 1240, 38);
  EXPECT_GT(health.r, 170);
  EXPECT_LT(health.g, 90);
  const Vec3 fuel = img.Mean(1120, 58, 1240, 70);
  EXPECT_GT(fuel.r, 170);
  EXPECT_GT(fuel.g, 120);
  EXPECT_LT(fuel.b, 90);
  EXPECT_GT(img.Bright(600, 20, 680, 60, 200), 0.05f) << "distance label";
}

TEST(WindowTest, PauseShowsThePauseScreen) {
  TempDir dir;
  // The pause is tapped at 2 in a run of 3 seconds, so the run goes on past the tap before the
  // picture is taken.
  const Image img = Shot("--seconds 3 --tap Pause@2", dir);
  ASSERT_GT(img.w, 0);
  const Vec3 resume = img.Mean(530, 320, 600, 360);
  EXPECT_GT(resume.g, resume.r + 60) << "green resume button";
  EXPECT_GT(img.Bright(540, 160, 740, 200, 200), 0.08f) << "PAUSED";
  EXPECT_GT(img.Bright(460, 250, 820, 285, 200), 0.01f) << "the run's score and distance";
  // The same box as the health bar in the run test, where red must exceed 170; a value under 150
  // here means the bar is not drawn.
  const Vec3 hudGone = img.Mean(1120, 26, 1240, 38);
  EXPECT_LT(hudGone.r, 150) << "the HUD is hidden while paused";
}

TEST(WindowTest, CrashShowsTheGameOverScreen) {
  TempDir dir;
  const Image img = Shot("--seconds 50", dir);  // nobody steers: the run ends before (at about 38 s)
  ASSERT_GT(img.w, 0);
  const Vec3 title = img.Mean(500, 80, 780, 115);
  EXPECT_GT(title.r, title.g + 15) << "red GAME OVER";
  const Vec3 collect = img.Mean(530, 405, 740, 455);
  EXPECT_GT(collect.g, collect.r + 50) << "green collect control";
  EXPECT_GT(img.Bright(550, 145, 730, 180, 200), 0.08f) << "SCORE label";
  // The rewarded-advert controls, each beside what it stands in for: revive, COLLECT, the ways out.
  for (const auto& [name, box] : {std::pair{"revive", std::array{800, 296, 1010, 344}},
                                  std::pair{"double coins", std::array{800, 406, 1010, 454}},
                                  std::pair{"free coins", std::array{810, 556, 1030, 604}}}) {
    // The four numbers are left, top, right and bottom. Purple is told by blue standing well above
    // green, since red is strong in it too.
    const Vec3 advert = img.Mean(box[0], box[1], box[2], box[3]);
    EXPECT_GT(advert.b, advert.g + 60) << "purple " << name << " advert control";
    EXPECT_GT(img.Bright(box[0], box[1], box[2], box[3], 200), 0.04f) << "its caption";
  }
}

// Clicks a field, then types into it, through SDL's own event queue: what a player's mouse and
// keyboard would send.
class PlayerAtTheKeyboard : public Behaviour {
 public:
  Vec2 field{0};  // screen pixels
  std::string typed;
  // Counts from 1 in the first OnFrame, as it is raised before it is compared.
  int frame = 0;
  void OnFrame() override {
    ++frame;
    SDL_Event e{};
    // Press and release go out in two successive frames, as a real click would span them, and the
    // same event is filled in for both with only its type differing.
    if (frame == 2 || frame == 3) {
      e.type = frame == 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(field.x);
      e.button.y = static_cast<int>(field.y);
      SDL_PushEvent(&e);
    }
    // The text waits five frames after the release, which gives the field time to take the focus;
    // text sent without a focused field would have nowhere to go.
    if (frame == 8) {
      e.type = SDL_TEXTINPUT;
      // SDL's text buffer is a fixed array of 32 bytes, so snprintf cuts longer text to fit. The
      // Cyrillic, Greek and accented letters take two bytes each, which makes kTyped 22 bytes,
      // well inside it.
      std::snprintf(e.text.text, sizeof e.text.text, "%s", typed.c_str());
      SDL_PushEvent(&e);
    }
  }
};

// Labels of every script the atlas holds, text too long for its label, and a field typed into,
// drawn by the windowed platform offscreen. The regions are screen pixels, origin top-left.
struct LabelSheet {
  // Left, top, right, bottom. These regions are shared: Draw places the labels by them and the
  // test samples the picture by them, so both move together when one is changed.
  static constexpr int kCyrillic[4] = {40, 40, 640, 100};
  static constexpr int kLong[4] = {340, 300, 940, 360};  // a 200-character gamer ID in it
  static constexpr int kField[4] = {340, 560, 940, 630};
  static constexpr int kDots[4] = {40, 420, 440, 480}, kShrink[4] = {660, 420, 1060, 480};  // shortened, shrunk
  // Both typed by the player and compared with what the field reports, so it mixes scripts to
  // prove the whole path keeps UTF-8 intact.
  static constexpr const char* kTyped = "Жук Ωμέγα Zoë";

  // Runs in a child process: the window and GL stay out of the test process.
  static void Draw(const std::string& png, const std::string& fieldOut) {
    // SDL reads these when it starts, so they must be set before the platform runs. Being in the
    // child, they do not change the test process's environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    Engine engine;
    engine.CreateObject("EventSystem").Add<EventSystem>();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<UiRect>();
    // A black sheet under everything: with it, a pixel brighter than 40 outside a label's region
    // can only be text that has leaked out.
    SceneObject& back = engine.CreateObject("Back", &canvas);
    back.Add<UiRect>().Stretch();
    back.Add<UiImage>().color = Vec4{0, 0, 0, 1};
    // Places one label exactly over a pixel region by its centre and size. For kLong that is
    // centre x (340 + 940) / 2 = 640, y 720 - 330 = 390, and size 600 by 60. The 720 assumes one
    // canvas unit per pixel in a window 720 high.
    auto label = [&](const int* px, std::string text, UiText::Align align, UiText::Overflow overflow) {
      SceneObject& o = engine.CreateObject("Label", &canvas);
      // Canvas units have y up; the sheet's regions have it down.
      o.Add<UiRect>().Place({0, 0}, {(px[0] + px[2]) * 0.5f, 720 - (px[1] + px[3]) * 0.5f},
                            {static_cast<float>(px[2] - px[0]), static_cast<float>(px[3] - px[1])});
      UiText& t = o.Add<UiText>();
      t.text = std::move(text);
      t.fontSize = 40;
      t.align = align;
      t.overflow = overflow;
    };
    std::string longId;
    // Twenty times ten letters make the 200-character ID, in the widest letter, so it overruns its
    // 600-pixel rect by far.
    for (int i = 0; i < 20; ++i) longId += "WWWWWWWWWW";
    // These regions are local because the test does not sample them; their labels only have to be
    // drawn without failing the run.
    const int greek[4] = {660, 40, 1240, 100}, latin[4] = {40, 130, 640, 190}, missing[4] = {660, 130, 1240, 190};
    label(kCyrillic, "Жёлтый ёжик, Щука", UiText::Align::Left, UiText::Overflow::Clip);
    label(greek, "Ωμέγα Ζωή Ψυχή", UiText::Align::Left, UiText::Overflow::Clip);
    label(latin, "Zoë Łukasz Çağrı Ærø", UiText::Align::Left, UiText::Overflow::Clip);
    // A Chinese character, an emoji and a byte that is not valid UTF-8: drawing must survive all
    // three. The space after the escape matters, since the e of "end" is a hex digit and would
    // otherwise become part of it.
    label(missing, "中 🚗 \xFF end", UiText::Align::Left, UiText::Overflow::Clip);
    label(kLong, longId, UiText::Align::Center, UiText::Overflow::Clip);
    // The same name in two boxes of equal size, 400 by 60, so that the two labels differ only in
    // how they deal with the overflow.
    label(kDots, "Александра Константиновна", UiText::Align::Center, UiText::Overflow::Ellipsis);
    label(kShrink, "Александра Константиновна", UiText::Align::Center, UiText::Overflow::Shrink);
    SceneObject& fieldObject = engine.CreateObject("GamerID", &canvas);
    // Centre (640, 125) with size 600 by 70 covers x 340 to 940 and, counted from the top, y 560
    // to 630, which is kField. The player's click below aims at the same centre in screen pixels.
    fieldObject.Add<UiRect>().Place({0, 0}, {640, 720 - 595}, {600, 70});
    UiInputField& field = fieldObject.Add<UiInputField>();
    field.fontSize = 40;
    auto& player = engine.CreateObject("Player").Add<PlayerAtTheKeyboard>();
    player.field = {640, 595};
    player.typed = kTyped;
    WindowedRun run;
    // Twelve frames at 60 a second: enough for the click in frames 2 and 3, the text in frame 8
    // and a few frames more to draw it.
    run.seconds = 12 / 60.0;
    run.screenshot = png;
    const int code = SdlPlatform().Run(engine, run);
    // The child's memory is lost to the test, so the field's text goes back through a file. The
    // stream is a temporary that closes at the end of this statement, which writes it out before
    // _exit, where no destructor would run.
    std::ofstream(fieldOut) << field.Text();
    // Leaves without running destructors or exit handlers, because the forked child holds copies
    // of the test process's state and must not go on into the remaining tests.
    _exit(code);
  }
};

TEST(WindowTest, LabelsDrawEveryScriptInsideTheirRectsAndTypedTextReachesTheField) {
  TempDir dir;
  const std::string png = (dir.Path() / "labels.png").string(), typed = (dir.Path() / "typed.txt").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // Draw ends in _exit, so the child does not come back here and only the parent reads on.
  if (child == 0) LabelSheet::Draw(png, typed);
  int status = 0;
  waitpid(child, &status, 0);
  // Both parts are needed: the exit status means something only if the child ended by itself and
  // not by a signal.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the offscreen window could not draw";
  Image img;
  ASSERT_TRUE(img.Load(png));
  ASSERT_EQ(img.w, 1280);
  const int* c = LabelSheet::kCyrillic;
  // Only the left 360 pixels are sampled, since the text is left aligned and the empty rest of the
  // rect would thin out the share.
  EXPECT_GT(img.Bright(c[0], c[1], c[0] + 360, c[3], 150), 0.05f) << "Cyrillic letters are drawn";
  const int* l = LabelSheet::kLong;
  // A strip 12 pixels wide just inside the right edge, x 928 to 940. Ink here and at the left edge
  // shows that the centred text is cut at the rect and not dropped or shrunk.
  EXPECT_GT(img.Bright(l[2] - 12, l[1], l[2], l[3], 150), 0.1f) << "the long ID runs up to its right edge";
  EXPECT_GT(img.Bright(l[0], l[1], l[0] + 12, l[3], 150), 0.1f) << "and starts at its left edge";
  // The level is 40 here, not 150, so that faint smoothed letter edges count as a leak too. The
  // share is exactly 0 when no pixel passes, so comparing for equality is sound.
  EXPECT_EQ(img.Bright(l[2], l[1] - 20, l[2] + 60, l[3] + 20, 40), 0) << "nothing of it right of its rect";
  EXPECT_EQ(img.Bright(l[0] - 60, l[1] - 20, l[0], l[3] + 20, 40), 0) << "nor left of it";
  const int *d = LabelSheet::kDots, *k = LabelSheet::kShrink;
  EXPECT_GT(img.Bright(d[0], d[1], d[2], d[3], 150), 0.03f);
  EXPECT_GT(img.Bright(k[0], k[1], k[2], k[3], 150), 0.03f);
  // Covers the whole gap between the two boxes, x 440 to 660, so it catches the left label
  // spilling right as well as the right one spilling left.
  EXPECT_EQ(img.Bright(d[2], d[1], k[0], d[3], 40), 0) << "the shortened and the shrunk label stay in theirs";
  EXPECT_EQ(img.Bright(k[2], k[1], 1280, k[3], 40), 0);
  const int* f = LabelSheet::kField;
  // The field is light and its letters dark, so typed text pulls the average down; an empty field
  // would stay brighter.
  const Vec3 dark = img.Mean(f[0] + 10, f[1] + 10, f[0] + 300, f[3] - 10);
  EXPECT_LT(dark.r, 220) << "typed text shows in the field";
  std::ifstream in(typed);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, LabelSheet::kTyped) << "SDL's text event reached the focused field";
}

// Clicks menu controls by their paths, through SDL's own event queue, one every few frames.
class MenuClicker : public Behaviour {
 public:
  std::vector<std::string> paths;  // from a top-level object, e.g. "MenuCanvas/MainPanel/Garage"
  int frame = 0;
  void OnFrame() override {
    ++frame;
    // Six frames to a path: frames 6 and 7 press and release the first, 8 to 11 pass idle so the
    // menu can react, and 12 and 13 take the second.
    const std::size_t step = static_cast<std::size_t>(frame / 6);
    // Frame 1 also has a remainder of 1, so the test for frames under 6 is needed: step would be 0
    // there and step - 1 would wrap round. Past the last path nothing more is sent.
    if (frame % 6 > 1 || frame < 6 || step > paths.size()) return;
    const std::string& path = paths[step - 1];
    const auto slash = path.find('/');
    // The control is looked up at the moment of the click, so a path may name a panel that only an
    // earlier click has opened. A path needs a slash, as the part before it names the top-level
    // object.
    SceneObject* root = GetEngine().ActiveScene().FindByName(path.substr(0, slash));
    SceneObject* w = root ? root->Find(path.substr(slash + 1)) : nullptr;
    // A control that is not there is passed over quietly; the test notices because the picture
    // then shows the wrong screen.
    if (!w) return;
    const Canvas* canvas = nullptr;
    // Walks from the control up through its parents to the nearest canvas, whose scale is needed
    // to turn canvas units into pixels. The control must therefore sit under a canvas.
    for (const SceneObject* o = w; o && !canvas; o = o->Parent()) canvas = o->Get<Canvas>();
    const Vec2 c = w->Get<UiRect>()->Box().Center() * canvas->ScaleFactor();
    SDL_Event e{};
    e.type = frame % 6 == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(c.x);
    // Canvas y runs upward and SDL's downward: a centre 125 pixels above the bottom of a 720-pixel
    // screen becomes 595.
    e.button.y = static_cast<int>(GetEngine().ScreenSize().y - c.y);
    SDL_PushEvent(&e);
  }
};

// The start menu drawn offscreen in a child process, on a save set up first, after the clicks.
Image MenuShot(const TempDir& dir, const char* name, const std::function<void(SavedPrefs&)>& save,
               std::vector<std::string> clicks) {
  const std::string png = (dir.Path() / (std::string(name) + ".png")).string();
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    Engine engine;
    // The save is filled in before the menu is loaded, so the menu starts from it.
    save(engine.Prefs());
    RegisterScenes(engine);
    engine.LoadScene(kMenuSceneName);
    SceneObject& hand = engine.CreateObject("Hand");
    // The clicker has to outlive scene loads, or the clicks still to come would be lost with the
    // scene it was created in.
    engine.KeepAcrossLoads(hand);
    hand.Add<MenuClicker>().paths = std::move(clicks);
    WindowedRun run;
    // Ten frames plus six for each click: two clicks give 22, and the second is released in frame
    // 13, which leaves time for the screen it opens to be drawn. The count is read from the
    // component because clicks has been moved from.
    run.seconds = (10 + 6 * static_cast<double>(hand.Get<MenuClicker>()->paths.size())) / 60.0;
    run.screenshot = png;
    _exit(SdlPlatform().Run(engine, run));
  }
  int status = 0;
  waitpid(child, &status, 0);
  Image img;
  // A child that crashed or reported an error yields an empty image, so the caller's check on w
  // fails.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) img.Load(png);
  return img;
}

// A save of a player who is past the consent panel, with a name in two scripts, an avatar and
// coins. Tests that need more call this first and then set their own keys.
void Profile(SavedPrefs& p) {
  p.SetInt("PP_aggred", 1);
  p.SetString("GamerID", "Жук the Driver");
  p.SetInt("Avatar_Val", 3);
  p.SetInt("SavedCoins", 123456);
}

TEST(WindowTest, MenuScreensShowTheConsentTheProfileAndTheGarage) {
  TempDir dir;
  // Nothing saved and nothing clicked: a fresh save opens on the consent panel, not on the menu.
  const Image consent = MenuShot(dir, "consent", [](SavedPrefs&) {}, {});
  ASSERT_EQ(consent.w, 1280);
  const Vec3 accept = consent.Mean(530, 505, 750, 555);
  EXPECT_GT(accept.g, accept.r + 60) << "green ACCEPT on the consent panel";
  EXPECT_GT(consent.Bright(380, 235, 900, 340, 200), 0.05f) << "the consent text";

  const Image menu = MenuShot(dir, "menu", Profile, {});
  ASSERT_EQ(menu.w, 1280);
  const Vec3 play = menu.Mean(100, 260, 400, 320);
  EXPECT_GT(play.g, play.r + 60) << "green PLAY";
  const Vec3 avatar = menu.Mean(40, 25, 92, 80);
  // The avatar's colours are not fixed here, only that it has some: a grey or empty frame would
  // have nearly equal channels.
  EXPECT_GT(std::max({avatar.r, avatar.g, avatar.b}) - std::min({avatar.r, avatar.g, avatar.b}), 25) << "a painted avatar";
  EXPECT_GT(menu.Bright(100, 25, 330, 60, 200), 0.05f) << "the gamer ID";
  EXPECT_GT(menu.Bright(600, 250, 1100, 500, 150), 0.03f) << "the van on its stand";

  // The first click opens the garage and the second steps on to the buggy, so the order matters.
  const Image garage = MenuShot(dir, "garage", Profile, {"MenuCanvas/MainPanel/Garage", "MenuCanvas/VehiclePanelArrows/Next"});
  ASSERT_EQ(garage.w, 1280);
  const Vec3 buy = garage.Mean(100, 510, 400, 560);
  EXPECT_GT(buy.r, buy.b + 80) << "the gold BUY control for the buggy";
  EXPECT_GT(garage.Bright(100, 215, 400, 250, 200), 0.05f) << "its name";
  const Vec3 buggy = garage.Mean(760, 340, 890, 390);
  EXPECT_GT(buggy.r, buggy.b + 60) << "the orange buggy on the stand";

  const Image weapons = MenuShot(dir, "weapons", [](SavedPrefs& p) {
    Profile(p);
    p.SetInt("SelectedVehicle", 3);  // the hot rod carries the guns on its roof
  }, {"MenuCanvas/MainPanel/Weapons"});
  ASSERT_EQ(weapons.w, 1280);
  EXPECT_GT(weapons.Bright(100, 215, 400, 250, 200), 0.02f) << "the C702's name";
  const Vec3 rod = weapons.Mean(700, 330, 950, 420);
  EXPECT_GT(rod.r, rod.g + 25) << "the red hot rod under the guns";
}

TEST(WindowTest, TheSettingsShowTheAdvertsSwitchDimmedWhenOff) {
  TempDir dir;
  const Image settings = MenuShot(dir, "settings", [](SavedPrefs& p) {
    Profile(p);
    p.SetInt("AdvertsOn", 0);
  }, {"MenuCanvas/MainPanel/Settings"});
  ASSERT_EQ(settings.w, 1280);
  const Vec3 music = settings.Mean(290, 170, 520, 210);
  // The same box as the MUSIC switch moved down 240 pixels, so the two averages compare like with
  // like.
  const Vec3 adverts = settings.Mean(290, 410, 520, 450);
  EXPECT_GT(music.b, music.r + 60) << "the blue MUSIC switch, on";
  EXPECT_GT(adverts.b, adverts.r + 20) << "the ADVERTS switch below it, blue too";
  // Measured against the lit switch rather than a fixed value: if MUSIC averages 200 in blue,
  // ADVERTS must stay under 170 while still being bluer than red.
  EXPECT_LT(adverts.b, music.b - 30) << "but dimmed: off";
  EXPECT_GT(settings.Bright(320, 415, 480, 445, 150), 0.02f) << "its caption";
}

TEST(WindowTest, TheControlsPageShowsEveryActionWithItsTwoCells) {
  TempDir dir;
  // The third click, on a key cell, leaves the page waiting for a new key; the gold line checked
  // at the end appears only for that.
  const Image page = MenuShot(dir, "controls", Profile,
                              {"MenuCanvas/MainPanel/Settings", "MenuCanvas/Settings/Box/Controls",
                               "MenuCanvas/Settings/Controls/ShockKey"});
  ASSERT_EQ(page.w, 1280);
  EXPECT_GT(page.Bright(565, 40, 715, 75, 200), 0.08f) << "CONTROLS";
  for (int row = 0; row < 9; ++row) {
    // Rows are 50 pixels apart: row 0 spans y 122 to 152 and row 8 spans 522 to 552, clear of the
    // message line that starts at 572.
    const int y = 122 + 50 * row;
    const Vec3 key = page.Mean(505, y, 540, y + 30), pad = page.Mean(780, y, 815, y + 30);
    EXPECT_GT(key.b, key.r + 60) << "the blue keyboard cell of row " << row;
    EXPECT_GT(pad.b, pad.r + 60) << "the blue gamepad cell of row " << row;
    EXPECT_GT(page.Bright(250, y, 400, y + 30, 200), 0.01f) << "the action's name in row " << row;
  }
  // Counts pixels with strong red and weak blue, which leaves out white text and blue cells. Thin
  // letters fill little of the 600 by 28 strip, so 100 pixels are enough.
  int gold = 0;  // the line that says what the page waits for
  for (int y = 572; y < 600; ++y)
    for (int x = 340; x < 940; ++x) gold += page.At(x, y).r > 150 && page.At(x, y).b < 100;
  EXPECT_GT(gold, 100);
}

TEST(WindowTest, TheSpinWheelShowsItsColouredSegmentsInAGoldRim) {
  TempDir dir;
  const Image menu = MenuShot(dir, "menu", Profile, {});
  ASSERT_EQ(menu.w, 1280);
  const Vec3 spin = menu.Mean(830, 602, 960, 656);
  EXPECT_GT(spin.b, spin.g + 60) << "the purple SPIN control beside the main panel";
  EXPECT_GT(menu.Bright(850, 605, 930, 635, 200), 0.05f) << "its caption";
  // Even the strongest channel must stay dark on average, so a control of whatever colour reaching
  // into the strip would raise it.
  const Vec3 banner = menu.Mean(480, 670, 800, 720);
  EXPECT_LT(std::max({banner.r, banner.g, banner.b}), 90) << "the banner's strip along the bottom is free of controls";

  const Image wheel = MenuShot(dir, "wheel", Profile, {"MenuCanvas/MainPanel/Spin"});
  ASSERT_EQ(wheel.w, 1280);
  const Vec3 rim = wheel.Mean(630, 141, 650, 147);
  EXPECT_GT(rim.r, 200) << "gold rim";
  EXPECT_GT(rim.g, 140);
  EXPECT_LT(rim.b, 130);
  // Small patches of 8 by 8 pixels at fixed places on the wheel, so they hold only for the angle
  // at which it is first shown.
  const Vec3 red = wheel.Mean(660, 188, 668, 196), green = wheel.Mean(774, 350, 782, 358), blue = wheel.Mean(716, 441, 724, 449);
  EXPECT_GT(red.r, red.g + 80) << "a red segment";
  EXPECT_GT(green.g, green.r + 40) << "a green one";
  EXPECT_GT(blue.b, blue.r + 40) << "a blue one";
  EXPECT_GT(wheel.Bright(665, 200, 710, 230, 230), 0.05f) << "the white prize on the red one";
}

TEST(WindowTest, TheTutorialShowsItsPageOverTheHeldRun) {
  TempDir dir;
  // The flag is written by the game's own prefs command into the directory that Shot then uses, so
  // this has to come first and succeed.
  ASSERT_EQ(std::system((std::string(BRX_BINARY) + " prefs set hasTuitorials int 1 --save-dir " + dir.Path().string() +
                         " > /dev/null").c_str()),
            0);
  const Image img = Shot("--seconds 2", dir);
  ASSERT_EQ(img.w, 1280);
  const Vec3 arrow = img.Mean(240, 335, 262, 355);
  EXPECT_GT(arrow.r, 200) << "the yellow steering arrow of the first page's picture";
  EXPECT_GT(arrow.g, 160);
  EXPECT_LT(arrow.b, 100);
  const Vec3 drive = img.Mean(520, 575, 760, 625);
  EXPECT_GT(drive.g, drive.r + 60) << "the green LET'S DRIVE";
  EXPECT_GT(img.Bright(505, 195, 900, 360, 200), 0.03f) << "the page's words";
  const Vec3 health = img.Mean(1120, 26, 1240, 38);
  // The health bar's box again: full red would be above 170, so a low value shows the bar is not
  // drawn over the tutorial.
  EXPECT_LT(health.r, 120) << "the HUD waits behind the tutorial";
}

// True only when both tools are found; the tests that need a real X server skip themselves
// otherwise.
bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") == 0; }

nlohmann::json DriveWindow(const TempDir& dir, const char* what, int display) {
  // Each test starts its search for a free display elsewhere: two "xvfb-run -a" racing for the
  // same number would share one server.
  const std::string cmd = kWindowEnv + std::string("xvfb-run -a -n ") + std::to_string(display) +
                          " -s '-screen 0 1280x720x24' " + BRX_SOURCE_DIR +
                          "/tests/window_input.sh " + BRX_BINARY + " " + dir.Path().string() + " " + what;
  // A failed script gives a null value, and a report that is not valid JSON gives a discarded one
  // because exceptions are turned off. Neither is an object, so the callers' single is_object
  // check covers both.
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

// Samples of the disk driver's output in a byte range: the mixer opens with 32-bit floats.
std::vector<float> Samples(const std::string& path, std::size_t from, std::size_t to) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // The end is held to the file's size and both ends are rounded down to whole four-byte floats,
  // since a range starting inside a sample would read as noise. Bytes 10 to 23 become 8 to 20,
  // three samples.
  to = std::min(to, bytes.size()) & ~static_cast<std::size_t>(3);
  from &= ~static_cast<std::size_t>(3);
  // A range that is empty or starts past the end gives no samples, instead of an unsigned
  // difference wrapping to a huge size.
  std::vector<float> out(to > from ? (to - from) / 4 : 0);
  if (!out.empty()) std::memcpy(out.data(), bytes.data() + from, out.size() * 4);
  return out;
}

// Mean energy on the 16-bit scale, so that thresholds read as they always have.
double Energy(const std::string& path, std::size_t from, std::size_t to) {
  const std::vector<float> s = Samples(path, from, to);
  double sum = 0;
  // Each sample is scaled to 16 bits and squared: a steady 0.1 gives 3276.7 squared, about 1.07e7.
  // The limit of 1e5 used below matches a level of about 1% of full scale.
  for (float v : s) sum += static_cast<double>(v) * 32767 * v * 32767;
  // An empty range reads as silence and does not divide by zero.
  return s.empty() ? 0 : sum / static_cast<double>(s.size());
}

TEST_F(EngineTest, EdgeBounceSoundsThroughTheMixer) {
  TempDir dir;
  const std::string out = (dir.Path() / "audio.raw").string();
  // The disk driver writes to a file what would go to the speakers. Both variables must be set
  // before Open, which starts the audio.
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
    // Ticks until the player can steer, at most 120 times so that a run that does not start cannot
    // hang the test.
    for (int i = 0; i < 120 && !c->canSteer; ++i) {
      Tick();
      sdlMedia.Update();
    }
    SceneObject& vehicle = c->GetPlayer()->Owner();
    vehicle.Find("Engine")->SetActive(false);  // the engine's drone off too
    sdlMedia.Update();
    // The mixer writes on its own thread in real time, so only waiting, not ticking, lets the
    // sounds already started run out.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the start sound is over
    // The file's size serves as a time mark: what was mixed before the bounce lies below it and
    // what comes after lies above.
    const auto before = std::filesystem::file_size(out);
    // One unit beyond the street's edge, with z kept, so the next tick finds the vehicle outside
    // and bounces it.
    vehicle.SetPosition({run_tuning::kStreetEdge + 1, 0, vehicle.Position().z});
    Tick();  // bounce
    sdlMedia.Update();
    EXPECT_EQ(engine.Counters().Get("edge_bounces"), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto after = std::filesystem::file_size(out);
    // Looks at the last 8000 bytes, 2000 samples, before the mark; the file must already be longer
    // than that.
    EXPECT_LT(Energy(out, before - 8000, before), 1.0) << "silence before the bounce";
    EXPECT_GT(Energy(out, before, after), 1e5) << "the edge hit after it";
    // Puts the fixture's own media back before sdlMedia goes out of scope, or the engine would be
    // left pointing at a destroyed object.
    engine.SetMedia(&media);
  }
  // The environment belongs to the whole test process, so later tests would otherwise open the
  // disk driver too.
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

// Everything loud at once, through the real mixer: the device gets no sample at or past full scale.
TEST(MasterLimiterTest, MixerOutputStaysUnderFullScaleWithEverythingAtOnce) {
  TempDir dir;
  const std::string out = (dir.Path() / "audio.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    // Three copies of every clip at once push the sum far enough for the limiter to have work to
    // do.
    for (const AudioClip* clip : sounds::kAll)
      for (int copy = 0; copy < 3; ++copy) audio.Play(*clip, 1, false, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  // Read only after the block above has closed the audio, so the file is no longer growing.
  const std::vector<float> s = Samples(out, 0, std::filesystem::file_size(out));
  ASSERT_FALSE(s.empty());
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // The small margin allows for float rounding. The lower bound that follows keeps a silent or
  // nearly silent mix from passing.
  EXPECT_LE(peak, MasterLimiter::kCeiling + 1e-5f);
  EXPECT_GT(peak, 0.5f) << "the sum is loud enough to need holding";
}

// Clips are synthesized on a worker from start-up; one played before its turn must still sound.
TEST(BackgroundSoundTest, ClipsPlayBeforeDuringAndAfterTheirSynthesis) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The two eight-second clips stand first in the list to keep the worker busy, so the short click
  // is asked for before its turn.
  const AudioClip music{"Music", 8}, menu{"MenuMusic", 8}, click{"ButtonClick", 0.1f};
  const AudioClip* const clips[] = {&music, &menu, &click};
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    audio.Prepare(clips);
    EXPECT_FALSE(audio.Prepared()) << "nothing is taken before the first Collect";
    const int early = audio.Play(click, 1, false, 1);  // the worker is still on the music
    EXPECT_GE(early, 0);
    EXPECT_TRUE(audio.Playing(early));
    EXPECT_EQ(audio.Play(menu, 1, true, 1), SdlAudio::kNotYet) << "a long clip is not made in the frame";
    // Prepared turns true only through Collect, which takes over what the worker has finished, so
    // the loop must keep calling it; yielding gives the worker the processor.
    while (!audio.Prepared()) {
      audio.Collect();
      std::this_thread::yield();
    }
    for (const AudioClip* c : clips) EXPECT_GE(audio.Play(*c, 1, false, 1), 0) << c->name;
    EXPECT_GE(audio.Play(click, 1.5f, false, 1), 0) << "another pitch, made on demand";
  }
  {
    SdlAudio audio;  // closed while the worker is under way
    ASSERT_TRUE(audio.Open());
    // Nothing is asserted: the test is that leaving this block, with the worker still busy,
    // neither hangs nor crashes.
    audio.Prepare(clips);
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST(BackgroundSoundTest, WorkerMakesTheSameSamplesAsTheMainThread) {
  const MixerFormat format{44100, 2, AUDIO_S16SYS};
  const std::vector<ClipSynthesizer::Recipe> recipes = {{"EdgeHit", 0.4f, 1}, {"Pickup", 0.3f, 1}, {"Nameless", 0.2f, 1}};
  ClipSynthesizer synth;
  synth.Start(recipes, format);
  std::vector<ClipSynthesizer::Pcm> got;
  // Take adds to the same vector on every pass, so the clips pile up in got. The size check after
  // the loop also requires that Done stays false until the last one has been taken.
  while (!synth.Done()) {
    synth.Take(got);
    std::this_thread::yield();
  }
  ASSERT_EQ(got.size(), recipes.size());
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    SCOPED_TRACE(recipes[i].name);
    // Renders the same recipe directly on this thread. Comparing by index also demands that the
    // worker hands the clips over in the order of the recipes.
    const ClipSynthesizer::Pcm here = ClipSynthesizer::Render(recipes[i], format);
    EXPECT_EQ(got[i].key, here.key);
    EXPECT_EQ(got[i].bytes, here.bytes);
    // Without this, two empty results would count as equal.
    EXPECT_FALSE(got[i].bytes.empty());
  }
  synth.Take(got);
  EXPECT_EQ(got.size(), recipes.size()) << "taken clips are not handed out twice";
}

}  // namespace
