// The run's tutorial: a few pages over the held run, leafed through with NEXT and PREVIOUS (or the
// keys: the arrows move the focus, confirm presses, back closes) and closed with LET'S DRIVE. The
// lines that name keys name the ones bound now.
#include <cstdio>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_modal.h"
#include "core/ui_rect.h"
#include "menu/key_hint_text.h"
#include "menu/text_size_canvas.h"
#include "menu/tutorial_manager.h"
#include "run/brx_game_controller.h"
#include "run/brx_select_button.h"
#include "run/button_hotkey.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"

using namespace run_tuning;
using kit::Rgb;

namespace {

// Upright, a page stacks: title, picture, lines, then the page's counter and the controls.
constexpr Vec2 kBoxUpright{680, 720};

// Each entry of lines becomes a label of its own, so a sentence is broken by hand across entries.
// The title and picture are plain pointers that own nothing, which works because Pages fills them
// from string literals.
struct Page {
  const char* title;
  const char* picture;
  std::vector<std::string> lines;
};

// The values are cut to whole numbers, so 149.9 would print as 149, and the pattern may therefore
// use only %d. With a single %d the second value is passed but ignored. The buffer holds 95
// characters and its end mark; anything longer is cut off.
std::string Format(const char* pattern, float a, float b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, static_cast<int>(a), static_cast<int>(b));
  return text;
}

// The order here is the reading order. Distances and points come from the tuning constants, so the
// text follows them when they change. The marks in braces stay as they are until BuildTutorial
// hands their lines to KeyHintText. No page has more than five lines, and the layout counts on
// that.
std::vector<Page> Pages() {
  return {
      {"STEERING", "tut_steer",
       {"Hold the left or right half of the screen,", "or {key:SteerLeft} / {key:SteerRight}, the stick,",
        "or {pad:SteerLeft} / {pad:SteerRight}.", "The vehicle rolls on by itself: just steer.",
        "Scraping the kerbs costs health."}},
      {"RAM AND PICK UP", "tut_ram",
       {"Ram zombies for points: big ones pay more.", "Dodge barriers, drums and road blocks,",
        Format("and spare the civilians (%d points).", kCivilianPenalty), "Pickups: fuel cans, first-aid kits,",
        "ammunition crates and bonus stars."}},
      {"HEALTH AND FUEL", "tut_bars",
       {"HP, top right: every hit wears it down.", "FUEL burns as you drive: grab the cans.",
        "The run ends when either runs out.", "Your score is paid out as coins."}},
      {"THE ROOF GUN", "tut_gun",
       {"Every vehicle but the van carries a gun", "that aims at the zombies by itself.",
        "Hold FIRE ({key:Fire}, {pad:Fire}) to shoot;", "it overheats, and ammunition runs out.",
        "To tap it on and off: settings, FIRE MODE."}},
      {"LAUNCHER AND SHOCK", "tut_unlocks",
       {Format("From %d metres zombies climb aboard:", kClimbersFrom),
        "ZAP ({key:Shock}, {pad:Shock}) shocks them off.",
        Format("It unlocks at a best distance of %d m,", kClimbersFrom),
        Format("the missile launcher at %d m: ROCKET", kLauncherFrom),
        "({key:EquipLauncher}) readies it, {key:Launch} fires. Not on the van."}},
      {"PAUSE", "tut_pause",
       {"II, {key:Pause}, {pad:Pause}", "pauses the run: resume, restart or menu.",
        "After a game over, COLLECT pays your score", "as coins to spend in the garage."}},
  };
}

// Upright, the three controls close in along the box's bottom edge, each caption with its control.
void Upright(UiButton& b, Vec2 at, Vec2 size) {
  // The caption is a separate object with its own rectangle, so it has to be given the button's
  // new size as well, or it would keep the wide one. A button without a caption is simply placed.
  kit::Portrait(b, {0.5f, 0}, at, size);
  if (SceneObject* caption = b.Owner().FindChild("Caption")) kit::Portrait(*caption, {0.5f, 0.5f}, {0, 0}, size);
}

}  // namespace

namespace run_parts {

// All pages are built at once inside one box and share one set of buttons, and the manager on the
// canvas gets references to them. The game controller is used only for its canvas.
void BuildTutorial(Scene& scene, Brixvale::BRXGameController& c) {
  SceneObject& canvas = kit::Canvas(scene, "TutorialCanvas", 9);
  canvas.Get<Canvas>()->minimumSize = {980, 620};  // the page box, whole at any window shape
  // This makes 720 by 760, which leaves 20 units round the upright box, the same margin that 980
  // by 620 leaves round the wide one of 940 by 580.
  canvas.Get<Canvas>()->portraitMinimumSize = {720, kBoxUpright.y + 40};
  canvas.Add<TextSizeCanvas>();
  auto& tutorial = canvas.Add<TutorialManager>();
  tutorial.gameMenu = c.gameCanvas;

  SceneObject& screen = kit::FullPanel(canvas, "Screen", Rgb(0, 0, 0, 0.55f));
  auto& modal = screen.Add<UiModal>();  // the keys page and close, the HUD behind waits
  // The manager sits on the canvas, outside the screen it is given, so switching the screen off
  // leaves the manager's own object active.
  tutorial.wholeUI = screen;
  SceneObject& box = kit::Panel(screen, "Box", {0.5f, 0.5f}, {0, 0}, {940, 580}, Rgb(0.06f, 0.07f, 0.09f, 0.94f));
  kit::Portrait(box, {0.5f, 0.5f}, {0, 0}, kBoxUpright);
  const std::vector<Page> pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page& p = pages[i];
    SceneObject& page = scene.CreateObject("Page" + std::to_string(i), &box);
    // The page fills the box, so the anchors of its labels and picture are in effect measured from
    // the box's edges.
    page.Add<UiRect>().Stretch();
    UiText& title = kit::Label(page, "Title", {0.5f, 1}, {0, -44}, {880, 52}, p.title, 40);
    title.color = Rgb(0.95f, 0.45f, 0.15f);
    kit::Portrait(title, {0.5f, 1}, {0, -44}, {640, 52});
    auto& picture = *kit::Panel(page, "Picture", {0, 0.5f}, {175, 28}, {250, 250}, Rgb(1, 1, 1)).Get<UiImage>();
    kit::Portrait(picture, {0.5f, 1}, {0, -204}, {230, 230});
    picture.picture = p.picture;
    picture.raycastTarget = false;
    for (std::size_t l = 0; l < p.lines.size(); ++l) {
      // In the wide layout the lines span 335 to 895 across, clear of the picture, which ends at
      // 300. The fifth line lies at -140 - 4 * 44 = -316. Upright they go below the picture, from
      // -350 down to -518.
      UiText& line = kit::Label(page, "Line" + std::to_string(l), {0, 1}, {615, -140 - 44.0f * static_cast<float>(l)},
                                {560, 36}, p.lines[l], 23, UiText::Align::Left);
      kit::Portrait(line, {0.5f, 1}, {0, -350 - 42.0f * static_cast<float>(l)}, {600, 36});
      // A line without a brace is finished here, so anything added below this test reaches only
      // the lines that name keys.
      if (p.lines[l].find('{') == std::string::npos) continue;
      line.overflow = UiText::Overflow::Shrink;  // a long key name shrinks the line, never cuts it
      // The label was created with the same raw text, marks included; the component needs that
      // text as its pattern to put the bound names in.
      line.Owner().Add<KeyHintText>().pattern = p.lines[l];
    }
    // The total comes from the list, so an added page corrects the counter on every page.
    const std::string counter = std::to_string(i + 1) + " / " + std::to_string(pages.size());
    kit::Label(page, "Counter", {0.5f, 0}, {0, 112}, {200, 26}, counter, 18).color = Rgb(1, 1, 1, 0.6f);
    // The pages lie on top of each other and none is hidden here; which one shows is left to the
    // manager, which gets them in reading order.
    tutorial.arrayOfPanels.emplace_back(page);
  }

  // The buttons belong to the box and not to a page, so they stay while the pages change. In the
  // wide layout the gaps between them are 55 units; upright, with the sizes given to Upright, they
  // shrink to 10.
  UiButton& previous = kit::Button(box, "Previous", {0.5f, 0}, {-290, 50}, {210, 62}, "< PREVIOUS", Rgb(0.32f, 0.33f, 0.37f));
  Upright(previous, {-220, 50}, {200, 62});
  previous.onClick.Add(tutorial, &TutorialManager::Previous);
  UiButton& close = kit::Button(box, "Close", {0.5f, 0}, {0, 50}, {260, 62}, "LET'S DRIVE", Rgb(0.18f, 0.6f, 0.28f));
  Upright(close, {0, 50}, {220, 62});
  close.onClick.Add(tutorial, &TutorialManager::DeactivateTutorialObject);
  close.Owner().Add<Brixvale::ButtonHotkey>().inputButton = "Cancel";  // Escape, pad B
  tutorial.exitTutorials = close.Owner();
  UiButton& next = kit::Button(box, "Next", {0.5f, 0}, {290, 50}, {210, 62}, "NEXT >", Rgb(0.2f, 0.4f, 0.75f));
  Upright(next, {220, 50}, {200, 62});
  next.onClick.Add(tutorial, &TutorialManager::Next);
  // A touch that lands here never leaves the steering held.
  for (UiButton* b : {&previous, &close, &next}) b->onClick.Add(tutorial, &TutorialManager::StopClicking);
  // Both the modal and the select button start from NEXT, so the first confirm press leafs on and
  // does not close the tutorial.
  modal.firstSelected = next.Owner();
  screen.Add<Brixvale::BRXSelectButton>().selectedButton = next.Owner();
  screen.SetActive(false);
}

}  // namespace run_parts
