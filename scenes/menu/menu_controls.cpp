// The settings' CONTROLS control and the page it opens: every action with its key and pad button,
// rebound by choosing a cell and pressing the new one; RESET TO DEFAULTS; BACK to the settings.
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "menu/controls_page.h"
#include "run/brx_select_button.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_kit.h"

using kit::Rgb;

namespace menu_parts {

namespace {
constexpr Vec2 kPageSize{820, 680};
constexpr float kFirstRowY = -118, kRowStep = 50;

UiText& Cell(Menu& m, SceneObject& page, const std::string& name, float x, float y) {
  UiButton& b = Button(m, page, name.c_str(), {0.5f, 1}, {x, y}, {260, 42}, "", kBlue);
  UiText& caption = kit::Label(b.Owner(), "Caption", {0.5f, 0.5f}, {0, 0}, {248, 40}, "", 20);
  caption.overflow = UiText::Overflow::Shrink;
  return caption;
}
}  // namespace

void ControlsButton(Menu& m, SceneObject& settings, SceneObject& settingsBox) {
  UiButton& open = Button(m, settingsBox, "Controls", {0.5f, 1}, {kSettingsPagesX, -120}, {320, 64}, "CONTROLS", kBlue);

  SceneObject& page = kit::Panel(settings, "Controls", {0.5f, 0.5f}, {0, 0}, kPageSize, kPage);
  auto& controls = page.Add<ControlsPage>();
  controls.returnTo = settingsBox;
  controls.returnFocus = open.Owner();
  open.onClick.Add(controls, &ControlsPage::Open);

  kit::Label(page, "Title", {0.5f, 1}, {0, -38}, {780, 46}, "CONTROLS", 32);
  const Vec4 dim = Rgb(1, 1, 1, 0.55f);
  kit::Label(page, "ActionHeader", {0, 1}, {140, -80}, {240, 24}, "ACTION", 16, UiText::Align::Left).color = dim;
  kit::Label(page, "KeyHeader", {0.5f, 1}, {-10, -80}, {260, 24}, "KEYBOARD", 16).color = dim;
  kit::Label(page, "PadHeader", {0.5f, 1}, {265, -80}, {260, 24}, "GAMEPAD", 16).color = dim;

  UiButton* first = nullptr;
  for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
    const auto action = static_cast<Action>(i);
    const std::string name(InputBindings::Name(action));
    const float y = kFirstRowY - kRowStep * static_cast<float>(i);
    kit::Label(page, name, {0, 1}, {140, y}, {240, 40}, std::string(InputBindings::Label(action)), 20, UiText::Align::Left);
    ControlsPage::Row row;
    row.action = action;
    row.key = Cell(m, page, name + "Key", -10, y);
    row.pad = Cell(m, page, name + "Pad", 265, y);
    for (int device = 0; device < 2; ++device) {
      UiButton& cell = *(device == 0 ? row.key : row.pad)->Owner().Parent()->Get<UiButton>();
      cell.onClick.Add(controls, &ControlsPage::Listen, i * 2 + device);
      if (!first) first = &cell;
    }
    controls.rows.push_back(row);
  }
  UiText& status = kit::Label(page, "Status", {0.5f, 1}, {0, -566}, {780, 28}, "", 18);
  status.overflow = UiText::Overflow::Shrink;
  status.color = kGold;
  controls.status = status;

  UiButton& reset = Button(m, page, "Reset", {0.5f, 0}, {-150, 44}, {300, 56}, "RESET TO DEFAULTS", kGrey);
  reset.onClick.Add(controls, &ControlsPage::ResetToDefaults);
  UiButton& back = Button(m, page, "Back", {0.5f, 0}, {170, 44}, {220, 56}, "BACK", kGrey);
  back.onClick.Add(controls, &ControlsPage::Close);
  BackOnCancel(back);
  page.Add<Brixvale::BRXSelectButton>().selectedButton = first->Owner();
  page.SetActive(false);
}

}  // namespace menu_parts
