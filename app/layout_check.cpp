/*
 * Walks the menu and run scenes screen by screen at one window size and prints a line for each
 * layout problem it finds. Run starts an engine on an in-memory save with a headless backend. It
 * loads the scene of each entry from Screens, calls that entry's function to bring the page up,
 * and tests it at the text sizes of the settings. Problems hands the engine to a Checker, which
 * has Shown flatten the canvases into pixel boxes in drawing order and then judges those boxes.
 * The engine and its save are shared by the whole walk, so text size, time scale and open cards
 * have to be put back between screens.
 */
#include "app/layout_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/best_runs.h"
#include "core/canvas.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_input_field.h"
#include "core/ui_modal.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"
#include "core/ui_text.h"
#include "platform/gl/gl_font.h"
#include "platform/headless/headless_media.h"
#include "progress/loadout.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"
#include "scenes/menu_scene.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_list.h"
#include "scenes/sounds.h"
#include "services/desktop_services.h"
#include "services/house_ad_stage.h"

namespace {

// The font the renderer draws with: measured here as it lays text out there.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The fixed step of a tick: 60 ticks are one second of game time, however long they take to run.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSlack = 0.5f;  // pixels: rounding, not a fault

// Climbs from the object to its root, putting each parent's name in front, which gives the same
// "Root/Child" form that Find takes.
std::string PathOf(const SceneObject& o) {
  std::string path = o.Name();
  for (const SceneObject* at = o.Parent(); at; at = at->Parent()) path = at->Name() + "/" + path;
  return path;
}

// An object counts as within itself, since the climb starts at the object and not at its parent.
bool Within(const SceneObject& o, const SceneObject& ancestor) {
  for (const SceneObject* at = &o; at; at = at->Parent())
    if (at == &ancestor) return true;
  return false;
}

// Pixels, origin bottom-left.
struct Drawn {
  // Points into the live scene, so a Drawn is good only until the engine ticks or changes scene.
  const SceneObject* object;
  UiBox box;
  // Pixels for one canvas unit, kept so that font sizes can be turned into pixels later.
  float scale;
  bool clearOfStrips;
  int order;  // in drawing order: a later one lies on top
};

// Both axes must share more than the slack. Boxes that meet at an edge share 0 px and do not
// overlap; a strip 2 px wide and 10 px tall does.
bool Overlap(const UiBox& a, const UiBox& b) {
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > kSlack &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > kSlack;
}

// What the screen shows, as the renderer walks it: canvases by sort order, each tree in order.
class Shown {
 public:
  explicit Shown(const Engine& engine) {
    std::vector<const Canvas*> canvases(engine.Canvases().begin(), engine.Canvases().end());
    // Stable, so canvases of equal sort order keep the engine's order and the drawing order stays
    // well defined.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (const Canvas* c : canvases) Walk(c->Owner(), c->Area(), *c);
  }
  const std::vector<Drawn>& All() const { return all_; }
  // Beneath a page or dialog drawn over it: not the player's to see or reach.
  bool Covered(const Drawn& d) const {
    // A partial overlap is enough to count as covered. The order test leaves alone whatever is
    // drawn after the modal, and the modal's own contents are exempt.
    for (const Drawn& m : modals_)
      if (m.order > d.order && !Within(*d.object, *m.object) && Overlap(m.box, d.box)) return true;
    return false;
  }

 private:
  // Parents are recorded before their children, so an object's order is lower than that of its
  // contents. Boxes travel down in canvas units; a hidden object ends the walk for its whole
  // subtree.
  void Walk(const SceneObject& o, const UiBox& parent, const Canvas& canvas) {
    if (!o.ActiveInHierarchy()) return;
    UiBox box = parent;
    const UiRect* rect = o.Get<UiRect>();
    // A canvas keeps the area it was handed, and an object without a rect takes its parent's box.
    if (rect && !o.Get<Canvas>()) box = rect->BoxIn(parent);
    const float s = canvas.ScaleFactor();
    // Scaling is done on the recorded copy alone: at scale 2, a box from 10 to 50 is stored as 20
    // to 100 px. The children still get the unscaled box, or the factor would be applied once per
    // level.
    const Drawn d{&o, {box.min * s, box.max * s}, s, canvas.keepsClearOfStrips, static_cast<int>(all_.size())};
    all_.push_back(d);
    if (const UiModal* m = o.Get<UiModal>(); m && m->Enabled()) modals_.push_back(d);
    for (int i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), box, canvas);
  }
  std::vector<Drawn> all_, modals_;
};

// The first of the three components found decides: a disabled button makes the object no control,
// even if it also carries a field or a slider.
bool IsControl(const SceneObject& o) {
  if (const UiButton* b = o.Get<UiButton>()) return b->Enabled();
  if (const UiInputField* f = o.Get<UiInputField>()) return f->Enabled();
  if (const UiSlider* s = o.Get<UiSlider>()) return s->Enabled() && s->interactable;
  return false;
}

// The problems of one screen, as LayoutCheck::Problems names them.
class Checker {
 public:
  Checker(const Engine& engine, const GlFont& font, std::string where, std::vector<std::string>& out)
      : engine_(engine), font_(font), where_(std::move(where)), out_(out) {}

  void Check() {
    const Shown shown(engine_);
    const Vec2 size = engine_.ScreenSize();
    const ScreenStrips strips = engine_.ReservedStrips();
    std::vector<const Drawn*> controls;
    for (const Drawn& d : shown.All()) {
      // Covered objects skip all the tests and stay out of the controls list, so a menu button
      // behind a dialog is not reported as overlapping the dialog's buttons.
      if (shown.Covered(d)) continue;
      const SceneObject& o = *d.object;
      const bool control = IsControl(o);
      const UiText* text = o.Get<UiText>();
      const bool words = text && text->Enabled() && !text->text.empty();
      if (!control && !words && !o.Get<UiInputField>()) continue;
      if (d.box.min.x < -kSlack || d.box.min.y < -kSlack || d.box.max.x > size.x + kSlack || d.box.max.y > size.y + kSlack)
        Say(o, "lies off screen", d.box);
      if (control) {
        // The pointer stays valid because the list inside shown is complete and does not grow any
        // more.
        controls.push_back(&d);
        // Only controls on canvases that keep clear are tested, and a strip of height 0 is passed
        // over. With a 90 px bottom strip, a button whose lower edge is at 80 is reported; y
        // counts upward, so the top strip begins at the screen height less its own.
        if (d.clearOfStrips && ((strips.bottom > 0 && d.box.min.y < strips.bottom - kSlack) ||
                                (strips.top > 0 && d.box.max.y > size.y - strips.top + kSlack)))
          Say(o, "lies under a banner", d.box);
      }
      if (words) Text(o, *text, d);
      if (const UiInputField* f = o.Get<UiInputField>(); f && f->Enabled() && f->fontSize * d.scale < LayoutCheck::kLeastTextPixels - 0.01f)
        Say(o, "types text " + Px(f->fontSize * d.scale) + " px tall, under 12 px", d.box);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t k = i + 1; k < controls.size(); ++k) {
        const Drawn &a = *controls[i], &b = *controls[k];
        // Nested controls, such as a button inside another, are allowed to overlap. Each remaining
        // pair is met once and reported under the one drawn first.
        if (Within(*a.object, *b.object) || Within(*b.object, *a.object) || !Overlap(a.box, b.box)) continue;
        Say(*a.object, "overlaps " + PathOf(*b.object), a.box);
      }
  }

 private:
  static std::string Px(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
  }
  // As the renderer lays a label out (GlFont::AppendLabel): shrunk to half its size at most, or
  // ended with an ellipsis, which a text a player typed may be.
  void Text(const SceneObject& o, const UiText& t, const Drawn& d) {
    float px = t.fontSize * d.scale;
    const Vec2 room = d.box.Size();
    float width = font_.Width(t.text, px);
    if (t.overflow == UiText::Overflow::Shrink && width > room.x) {
      // The width shrinks in step with the size. A 30 px text 300 wide in a box of 200 gets a
      // factor of 0.67 and fits at 20 px; in a box of 100 the factor stops at 0.5, leaving 150 px,
      // which is reported below.
      const float s = std::max(room.x / width, 0.5f);
      px *= s;
      width *= s;
    }
    const std::string quoted = "\"" + t.text + "\"";
    // Ellipsis excuses a text from the width test alone; its height and least size are still
    // tested. The 0.01 px in the size test keeps float rounding from failing a text of exactly the
    // least size.
    if (t.overflow != UiText::Overflow::Ellipsis && width > room.x + kSlack)
      Say(o, quoted + " is " + Px(width) + " px wide in a box of " + Px(room.x), d.box);
    if (px > room.y + kSlack) Say(o, quoted + " is " + Px(px) + " px tall in a box of " + Px(room.y), d.box);
    if (px < LayoutCheck::kLeastTextPixels - 0.01f) Say(o, quoted + " is " + Px(px) + " px tall, under 12 px", d.box);
  }
  void Say(const SceneObject& o, const std::string& what, const UiBox& box) {
    out_.push_back(where_ + ": " + PathOf(o) + " " + what + " (at " + Px(box.min.x) + "," + Px(box.min.y) + " to " +
                   Px(box.max.x) + "," + Px(box.max.y) + " px)");
  }

  const Engine& engine_;
  const GlFont& font_;
  std::string where_;
  std::vector<std::string>& out_;
};

// An object of the active scene by its path from a root ("MenuCanvas/Settings/Box"), shown or not.
SceneObject* Find(Engine& engine, const std::string& path) {
  const std::string root = path.substr(0, path.find('/'));
  for (const auto& o : engine.ActiveScene().Objects()) {
    // Only roots are compared by name. If the rest of the path is missing under one root, the
    // search goes on to the next root of the same name.
    if (o->Parent() || o->Name() != root) continue;
    if (root.size() == path.size()) return o.get();
    if (SceneObject* found = o->Find(path.substr(root.size() + 1))) return found;
  }
  return nullptr;
}

// One screen or page: the scene it belongs to and what a player does to reach it.
struct Screen {
  std::string name;
  const char* scene;
  std::function<bool(Engine&)> show;  // false: the screen could not be reached
};

// Invokes the click handlers directly, without testing whether the button is shown or enabled. The
// three ticks let one press take effect before the next path is looked up; an empty list succeeds
// at once and leaves the scene as it loaded.
std::function<bool(Engine&)> Press(std::vector<std::string> paths) {
  return [paths](Engine& engine) {
    for (const std::string& p : paths) {
      SceneObject* o = Find(engine, p);
      UiButton* b = o ? o->Get<UiButton>() : nullptr;
      if (!b) return false;
      b->onClick.Invoke();
      for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
    }
    return true;
  };
}

// Hides first and shows second, so the wanted path wins if both touch the same object. A path to
// hide that is missing is passed over; a missing target means failure.
std::function<bool(Engine&)> ShowOnly(std::string path, std::vector<std::string> hide = {}) {
  return [path, hide](Engine& engine) {
    for (const std::string& h : hide)
      if (SceneObject* o = Find(engine, h)) o->SetActive(false);
    SceneObject* o = Find(engine, path);
    if (!o) return false;
    // The parents are switched on too, since an object under a hidden parent is still not drawn.
    for (SceneObject* at = o; at; at = at->Parent()) at->SetActive(true);
    return true;
  };
}

// The stage lives in the kept scene, not the active one, so Find would miss it.
HouseAdStage* Stage(Engine& engine) {
  for (const auto& o : engine.KeptScene().Objects())
    if (o->Name() == HouseAdStage::kObjectName) return o->Get<HouseAdStage>();
  return nullptr;
}

// A card left showing holds the game's time and input: the next screen would never come.
void CloseCard(Engine& engine) {
  HouseAdStage* s = Stage(engine);
  // Asks the card to close once a frame until it agrees, for at most 600 frames or ten seconds.
  // Without a stage the loop is skipped and just the tick below runs.
  for (int i = 0; i < 600 && s && s->CardShowing() && !s->CloseCard(); ++i) engine.Tick(kFrame);
  engine.Tick(kFrame);
}

std::function<bool(Engine&)> Card(HouseAdStage::CardKind kind) {
  return [kind](Engine& engine) {
    HouseAdStage* s = Stage(engine);
    if (!s) return false;
    HouseAdStage::Card card;
    card.kind = kind;
    return s->ShowCard(std::move(card));
  };
}

// The tutorial's pages, as many as the run scene builds.
int TutorialPages(Engine& engine) {
  engine.LoadScene(run_tuning::kSceneName);
  engine.Tick(kFrame);
  const SceneObject* box = Find(engine, "TutorialCanvas/Screen/Box");
  // Counts Page0, Page1 and on up to the first gap; without the box the count is 0 and no tutorial
  // page is checked.
  int pages = 0;
  while (box && box->FindChild("Page" + std::to_string(pages))) ++pages;
  return pages;
}

// Longest by number of bytes, not by drawn width. The first of equals wins, and an empty list
// gives an empty string.
const char* LongestName(std::span<const Loadout::Item> items) {
  const char* longest = "";
  for (const Loadout::Item& item : items)
    if (std::string_view(item.name).size() > std::string_view(longest).size()) longest = item.name;
  return longest;
}

// A full table of runs with the longest names and figures it shows.
void KeepTenRuns(SavedPrefs& prefs) {
  for (int i = 0; i < 10; ++i) {
    BestRun run;
    run.date = "2027-12-31 23:59:59";
    // Each run is one unit and one point below the last, so the ten differ while keeping their
    // full number of digits: 999999 down to 999990.
    run.distance = 999999.0f - static_cast<float>(i);
    run.score = 99999999 - i;
    run.vehicle = LongestName(Loadout::Vehicles());
    run.weapon = LongestName(Loadout::Weapons());
    run.district = "NightDistrict";
    run.cause = "fuel";
    prefs.RecordRun(run);
  }
}

std::vector<Screen> Screens(int tutorialPages) {
  using Kind = HouseAdStage::CardKind;
  const char* menu = kMenuSceneName;
  const char* run = run_tuning::kSceneName;
  std::vector<Screen> list = {
      {"menu", menu, Press({})},
      {"garage", menu, Press({"MenuCanvas/MainPanel/Garage"})},
      {"weapons", menu, Press({"MenuCanvas/MainPanel/Weapons"})},
      {"street picker", menu, Press({"MenuCanvas/MainPanel/Street"})},
      {"calendar", menu, Press({"MenuCanvas/MainPanel/Daily"})},
      {"spin", menu, Press({"MenuCanvas/MainPanel/Spin"})},
      {"best runs", menu, Press({"MenuCanvas/MainPanel/BestRunsButton"})},
      {"best runs/ten runs", menu,
       [](Engine& engine) {
         // The runs go into the save shared by the whole walk and stay there for later screens, so
         // the plain "best runs" entry has to come before this one.
         KeepTenRuns(engine.Prefs());
         return Press({"MenuCanvas/MainPanel/BestRunsButton"})(engine);
       }},
      {"settings", menu, Press({"MenuCanvas/MainPanel/Settings"})},
      {"settings/controls", menu, Press({"MenuCanvas/MainPanel/Settings", "MenuCanvas/Settings/Box/Controls"})},
      {"settings/accessibility", menu, Press({"MenuCanvas/MainPanel/Settings", "MenuCanvas/Settings/Box/Accessibility"})},
      {"settings/backup", menu, Press({"MenuCanvas/MainPanel/Settings", "MenuCanvas/Settings/Box/Backup"})},
      {"settings/backup/restore question", menu, ShowOnly("MenuCanvas/Settings/RestoreQuestion")},
      {"quit question", menu, Press({"MenuCanvas/MainPanel/Quit"})},
      {"loading", menu, ShowOnly("MenuCanvas/Loading")},
      {"first start/consent", menu, ShowOnly("FirstStartCanvas/Consent")},
      {"first start/profile", menu, ShowOnly("FirstStartCanvas/Details")},
      {"first start/tutorial question", menu, ShowOnly("FirstStartCanvas/TutorialQuestion")},
      {"advert/interstitial", menu, Card(Kind::Interstitial)},
      {"advert/rewarded", menu, Card(Kind::Rewarded)},
      {"advert/title card", menu, Card(Kind::AppOpen)},
      {"advert/offerwall", menu, Card(Kind::Offerwall)},
      {"run/hud", run, Press({})},
      {"run/pause", run,
       [](Engine&) {
         auto* c = Brixvale::BRXGameController::instance.Get();
         if (c) c->Pause(true);
         return c != nullptr;
       }},
      {"run/continue", run, ShowOnly("ContinueCanvas")},
      {"run/game over", run,
       [](Engine& engine) {
         auto* c = Brixvale::BRXGameController::instance.Get();
         if (!c) return false;
         c->CallGameOver(true);
         // The interstitial that comes with a game over holds the run's time until it is closed.
         for (int i = 0; i < 240 && !(c->gameOverCanvas && c->gameOverCanvas->ActiveSelf()); ++i) {
           // A round is at least two frames, this tick and the one that ends CloseCard, so the 240
           // rounds give the game over page at least eight seconds to appear.
           engine.Tick(kFrame);
           CloseCard(engine);
         }
         return c->gameOverCanvas && c->gameOverCanvas->ActiveSelf();
       }},
  };
  for (int page = 0; page < tutorialPages; ++page) {
    std::vector<std::string> others;
    // The other pages are hidden so that just one is measured. Objects count from 0 and names from
    // 1: Page0 is reported as "tutorial page 1".
    for (int k = 0; k < tutorialPages; ++k)
      if (k != page) others.push_back("TutorialCanvas/Screen/Box/Page" + std::to_string(k));
    list.push_back({"run/tutorial page " + std::to_string(page + 1), run,
                    ShowOnly("TutorialCanvas/Screen/Box/Page" + std::to_string(page), others)});
  }
  return list;
}

// A save of a player past the first start, driving an armed vehicle: every control shows.
void PrepareSave(SavedPrefs& prefs) {
  prefs.SetInt(SavedKeys::PP_aggred, 1);
  prefs.SetString(SavedKeys::GamerID, "Tester");
  prefs.SetInt(SavedKeys::Gender_Val, 0);
  prefs.SetInt(SavedKeys::Avatar_Val, 0);
  prefs.SetInt(SavedKeys::hasTuitorials, 0);
  prefs.SetInt(SavedKeys::SelectedVehicle, 2);
  prefs.SetInt(SavedKeys::WeaponSelected, 1);
}

}  // namespace

// Judges the layout as it stands and does not tick, so the caller must let changes settle first.
// The font must already be packed; an empty result means no problem was found.
std::vector<std::string> LayoutCheck::Problems(const Engine& engine, const GlFont& font, const std::string& where) {
  std::vector<std::string> lines;
  Checker(engine, font, where, lines).Check();
  return lines;
}

// Returns 0 when no problem was found, 1 when there was at least one, and 2 when the font could
// not be loaded and nothing was checked.
int LayoutCheck::Run(Vec2 screen) {
  GlFont font;
  if (!font.Pack(kFontPath)) return 2;
  Log::SetEchoInfo(false);
  Engine engine;  // its own store in memory: nothing of the player's is read or written
  HeadlessMedia media;
  media.Prepare(sounds::kAll);
  engine.SetMedia(&media);
  engine.SetScreenSize(screen);
  // Filled in before the first scene loads, so the scenes start from these values.
  PrepareSave(engine.Prefs());
  HouseAdSettings ads;
  ads.fill = 1;  // every advert fills at once: the banner takes its strip, the cards can show
  ads.loadDelay = 0;
  auto services = std::make_unique<DesktopServices>(engine, std::filesystem::path(), ads, HouseOffer::Defaults());
  SceneSettings settings;
  settings.webTime = false;
  settings.services = services->Clients();
  RegisterScenes(engine, settings);
  // From the start-up scene, as the game starts: the services hub comes up there.
  engine.LoadScene(FirstSceneName());
  // Waits at most 720 frames, twelve seconds of game time. If the menu has not come by then the
  // walk goes on, as each screen loads its own scene.
  for (int i = 0; i < 60 * 12 && engine.ActiveSceneName() != kMenuSceneName; ++i) engine.Tick(kFrame);

  const std::string shape = std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
  int screens = 0, problems = 0;
  auto say = [&problems](const std::string& line) {
    ++problems;
    std::printf("LAYOUT %s\n", line.c_str());
  };
  for (const Screen& s : Screens(TutorialPages(engine))) {
    engine.SetTimeScale(1);  // the pause screen before stopped the clock; a scene load leaves it
    engine.LoadScene(s.scene);
    // Two thirds of a second for the fresh scene to build and settle before its buttons are
    // pressed.
    for (int i = 0; i < 40; ++i) engine.Tick(kFrame);
    if (!s.show(engine)) {
      // A screen that cannot be reached counts as a problem, so a renamed button or object makes
      // the check fail instead of quietly dropping a page.
      say(shape + " " + s.name + ": the screen could not be reached");
      continue;
    }
    ++screens;
    for (int percent : SavedKeys::kTextSizes) {
      engine.Prefs().SetInt(SavedKeys::TextSize, percent);
      // Lets the labels take up the new text size before they are measured.
      for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
      for (const std::string& line : Problems(engine, font, shape + " text " + std::to_string(percent) + "% " + s.name))
        say(line);
    }
    // Back to normal size, so the next screen does not open at the last size tried.
    engine.Prefs().SetInt(SavedKeys::TextSize, 100);
    CloseCard(engine);
  }
  // Scenes go before the services, because they were given the services' clients and may still use
  // them while unloading.
  engine.UnloadAll();
  services.reset();
  std::printf("LAYOUT screens=%d problems=%d\n", screens, problems);
  return problems == 0 ? 0 : 1;
}
