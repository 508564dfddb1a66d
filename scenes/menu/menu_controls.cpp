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
// Row i is centred at -118 - 50 * i from the page's top. The ninth (i = 8) sits at -518 and its
// cells end at -539, just above the status line, whose top is at -552; a tenth row would run into
// it.
constexpr float kFirstRowY = -118, kRowStep = 50;
// The columns' places: the action's name from the page's left edge, the two cells from its middle.
// Upright, the page and its columns narrow to fit the screen's width.
struct Columns {
  float page, actionX, actionWidth, keyX, padX, cellWidth;
};
// The x values are centres. Measured from the page's middle, the action names span -390 to -150,
// the keys -140 to 120 and the pads 135 to 395, inside the half-width of 410. Upright the same
// sums give -330 to -130, -120 to 100 and 110 to 330, inside 350.
constexpr Columns kLandscape{kPageSize.x, 140, 240, -10, 265, 260};
constexpr Columns kPortrait{700, 120, 200, -10, 220, 220};

// A widget of the page placed by both arrangements' columns.
template <class Place>
void PlaceBoth(Component& widget, Place place) {
  // The widget's object must carry a UiRect. Only the anchor, position and size are passed on, so
  // a place with two different anchors would lose its second one.
  auto* rect = widget.Get<UiRect>();
  const UiRect::Placement landscape = place(kLandscape), portrait = place(kPortrait);
  rect->Place(landscape.anchorMin, landscape.anchoredPosition, landscape.sizeDelta);
  rect->PlaceInPortrait(portrait.anchorMin, portrait.anchoredPosition, portrait.sizeDelta);
}

UiRect::Placement At(Vec2 anchor, Vec2 at, Vec2 size) { return {anchor, anchor, Vec2{0.5f}, at, size}; }

// The column comes as a pointer to member, so that one argument picks the x out of both
// arrangements. The caller gets the caption, not the button, which is the caption's parent.
UiText& Cell(Menu& m, SceneObject& page, const std::string& name, float Columns::*x, float y) {
  UiButton& b = Button(m, page, name.c_str(), {0.5f, 1}, {kLandscape.*x, y}, {kLandscape.cellWidth, 42}, "", kBlue);
  PlaceBoth(b, [&](const Columns& c) { return At({0.5f, 1}, {c.*x, y}, {c.cellWidth, 42}); });
  UiText& caption = kit::Label(b.Owner(), "Caption", {0.5f, 0.5f}, {0, 0}, {248, 40}, "", 20);
  PlaceBoth(caption, [](const Columns& c) { return At({0.5f, 0.5f}, {0, 0}, {c.cellWidth - 12, 40}); });
  caption.overflow = UiText::Overflow::Shrink;
  return caption;
}
}  // namespace

void ControlsButton(Menu& m, SceneObject& settings, SceneObject& settingsBox) {
  UiButton& open = Button(m, settingsBox, "Controls", {0.5f, 1}, {kSettingsPagesX, -120}, {320, 64}, "CONTROLS", kBlue);

  // The page is a child of the overlay, not of the settings box, so it can show while the box is
  // hidden.
  SceneObject& page = kit::Panel(settings, "Controls", {0.5f, 0.5f}, {0, 0}, kPageSize, kPage);
  auto& controls = page.Add<ControlsPage>();
  controls.returnTo = settingsBox;
  controls.returnFocus = open.Owner();
  open.onClick.Add(controls, &ControlsPage::Open);

  kit::Portrait(page, {0.5f, 0.5f}, {0, 0}, {kPortrait.page, kPageSize.y});
  UiText& title = kit::Label(page, "Title", {0.5f, 1}, {0, -38}, {780, 46}, "CONTROLS", 32);
  PlaceBoth(title, [](const Columns& c) { return At({0.5f, 1}, {0, -38}, {c.page - 40, 46}); });
  const Vec4 dim = Rgb(1, 1, 1, 0.55f);
  // The zero position and size are placeholders: PlaceBoth sets both arrangements straight after.
  UiText& actionHeader = kit::Label(page, "ActionHeader", {0, 1}, {0, 0}, {0, 0}, "ACTION", 17, UiText::Align::Left);
  PlaceBoth(actionHeader, [](const Columns& c) { return At({0, 1}, {c.actionX, -80}, {c.actionWidth, 24}); });
  UiText& keyHeader = kit::Label(page, "KeyHeader", {0.5f, 1}, {0, 0}, {0, 0}, "KEYBOARD", 17);
  PlaceBoth(keyHeader, [](const Columns& c) { return At({0.5f, 1}, {c.keyX, -80}, {c.cellWidth, 24}); });
  UiText& padHeader = kit::Label(page, "PadHeader", {0.5f, 1}, {0, 0}, {0, 0}, "GAMEPAD", 17);
  PlaceBoth(padHeader, [](const Columns& c) { return At({0.5f, 1}, {c.padX, -80}, {c.cellWidth, 24}); });
  for (UiText* header : {&actionHeader, &keyHeader, &padHeader}) header->color = dim;

  UiButton* first = nullptr;
  // Relies on the actions being numbered from 0 without gaps, with Count last.
  for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
    const auto action = static_cast<Action>(i);
    const std::string name(InputBindings::Name(action));
    const float y = kFirstRowY - kRowStep * static_cast<float>(i);
    UiText& label = kit::Label(page, name, {0, 1}, {0, 0}, {0, 0}, std::string(InputBindings::Label(action)), 20, UiText::Align::Left);
    PlaceBoth(label, [y](const Columns& c) { return At({0, 1}, {c.actionX, y}, {c.actionWidth, 40}); });
    label.overflow = UiText::Overflow::Shrink;  // grown by the text size, within its column
    ControlsPage::Row row;
    row.action = action;
    row.key = Cell(m, page, name + "Key", &Columns::keyX, y);
    row.pad = Cell(m, page, name + "Pad", &Columns::padX, y);
    for (int device = 0; device < 2; ++device) {
      // The row holds the captions, so the button is found one object up; nesting the caption
      // deeper in Cell would break this.
      UiButton& cell = *(device == 0 ? row.key : row.pad)->Owner().Parent()->Get<UiButton>();
      // One number carries both row and device: row 3 listens as 6 for its key and 7 for its pad.
      // Rows are pushed in the same order, so the halved number is the index in controls.rows.
      cell.onClick.Add(controls, &ControlsPage::Listen, i * 2 + device);
      if (!first) first = &cell;
    }
    controls.rows.push_back(row);
  }
  UiText& status = kit::Label(page, "Status", {0.5f, 1}, {0, -566}, {780, 28}, "", 18);
  PlaceBoth(status, [](const Columns& c) { return At({0.5f, 1}, {0, -566}, {c.page - 40, 28}); });
  status.overflow = UiText::Overflow::Shrink;
  status.color = kGold;
  controls.status = status;

  // RESET and BACK span -300 to 280 from the middle, which fits the upright page too, so they get
  // no second placement.
  UiButton& reset = Button(m, page, "Reset", {0.5f, 0}, {-150, 44}, {300, 56}, "RESET TO DEFAULTS", kGrey);
  reset.onClick.Add(controls, &ControlsPage::ResetToDefaults);
  UiButton& back = Button(m, page, "Back", {0.5f, 0}, {170, 44}, {220, 56}, "BACK", kGrey);
  back.onClick.Add(controls, &ControlsPage::Close);
  BackOnCancel(back);
  // The first action's key cell; there must be at least one action, or first is still null here.
  page.Add<Brixvale::BRXSelectButton>().selectedButton = first->Owner();
  page.SetActive(false);
}

}  // namespace menu_parts
