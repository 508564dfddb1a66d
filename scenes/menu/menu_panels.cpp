// The start menu's panels: the profile bar, the main panel with its street picker, settings and
// quit question, the loading panel, and the first start (consent, profile, tutorial question).
#include "core/canvas.h"
#include "core/audio_player.h"
#include "core/camera.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_input_field.h"
#include "core/ui_modal.h"
#include "core/ui_rect.h"
#include "core/ui_slider.h"
#include "menu/affordable_tint.h"
#include "menu/choice_group.h"
#include "menu/confirm_quit.h"
#include "menu/environment_picker.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "menu/opacity_changer.h"
#include "menu/owned_only_control.h"
#include "menu/settings_states.h"
#include "menu/street_preview.h"
#include "menu/text_size_canvas.h"
#include "menu/toggle_colour_safe.h"
#include "menu/toggle_fire_mode.h"
#include "menu/toggle_text_size.h"
#include "menu/toggle_adverts.h"
#include "menu/toggle_audio.h"
#include "menu/toggle_reduced_shake.h"
#include "progress/saved_keys.h"
#include "run/brx_select_button.h"
#include "run/button_hotkey.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using kit::Rgb;

namespace menu_parts {

// Adds the click sound before returning, so it is already attached when a caller adds the button's
// own actions. The caption and look come from kit::Button; panels in this menu go through this
// wrapper so that their buttons click.
UiButton& Button(Menu& m, SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, const char* caption,
                 Vec4 color) {
  UiButton& b = kit::Button(parent, name, anchor, at, size, caption, color);
  // The listener outlives this call, so it holds a Ref and looks the source up at each press: with
  // no source the button still works, only silently.
  b.onClick.Add([sound = Ref<AudioPlayer>(m.sound)] {
    if (AudioPlayer* s = sound.Get()) s->PlayOneShot(sounds::kButtonClick);
  });
  return b;
}

// The key is a component on the button's own object, which lets AccessibilitySettings find it
// again later through the object named "Back".
void BackOnCancel(UiButton& button) { button.Owner().Add<Brixvale::ButtonHotkey>().inputButton = "Cancel"; }

SceneObject& Dialog(SceneObject& canvas, const char* name, Vec2 size) {
  SceneObject& dim = kit::FullPanel(canvas, name, Rgb(0, 0, 0, 0.85f));  // the menu beneath only a shadow
  dim.Add<UiModal>();
  kit::Panel(dim, "Box", {0.5f, 0.5f}, {0, 0}, size, kPage);
  return dim;
}

SceneObject& Dialog(SceneObject& canvas, const char* name, Vec2 size, Vec2 portraitSize) {
  SceneObject& dim = Dialog(canvas, name, size);
  kit::Portrait(BoxOf(dim), {0.5f, 0.5f}, {0, 0}, portraitSize);
  return dim;
}

// Relies on the child name "Box" that Dialog gives and does not check the result, so pass only an
// object that Dialog returned.
SceneObject& BoxOf(SceneObject& dialog) { return *dialog.FindChild("Box"); }

void Focus(SceneObject& panel, UiButton& first) { Focus(panel, first.Owner()); }

void Focus(SceneObject& panel, SceneObject& first) {
  panel.Add<Brixvale::BRXSelectButton>().selectedButton = first;
  if (auto* modal = panel.Get<UiModal>()) modal->firstSelected = first;
}

namespace {

// [SECTION] profile bar: who is playing and what they have
void ProfileBar(Menu& m) {
  GameManager& g = *m.game;
  SceneObject& bar = kit::Panel(*m.canvas, "ProfileBar", {0, 1}, {330, -52}, {620, 84}, kPanel);
  kit::Portrait(bar, {0.5f, 1}, {0, -52}, {620, 84});
  SceneObject& frame = kit::Panel(bar, "AvatarFrame", {0, 0.5f}, {46, 0}, {68, 68}, Rgb(1, 1, 1, 0.12f));
  auto& avatar = *kit::Panel(frame, "Avatar", {0.5f, 0.5f}, {0, 0}, {62, 62}, Rgb(1, 1, 1)).Get<UiImage>();
  avatar.picture = "avatar_0";
  avatar.raycastTarget = false;
  g.Avatar_Display = avatar;
  UiText& id = kit::Label(bar, "GamerID", {0, 0.5f}, {225, 10}, {290, 40}, "", 28, UiText::Align::Left);
  id.overflow = UiText::Overflow::Ellipsis;  // a long name ends in "…", never under the coins
  g.GamerID_Display = id;
  kit::Label(bar, "Driver", {0, 0.5f}, {230, -22}, {300, 22}, "DRIVER", 17, UiText::Align::Left).color = Rgb(1, 1, 1, 0.55f);
  kit::Label(bar, "CoinsCaption", {1, 0.5f}, {-100, 18}, {180, 24}, "COINS", 17).color = Rgb(1, 1, 1, 0.55f);
  auto& coin = *kit::Panel(bar, "CoinIcon", {1, 0.5f}, {-215, -10}, {34, 34}, Rgb(1, 1, 1)).Get<UiImage>();
  coin.picture = "coin";
  coin.raycastTarget = false;
  auto& coins = kit::Label(bar, "Coins", {1, 0.5f}, {-100, -10}, {180, 40}, "0", 32);
  coins.color = kGold;
  g.coins_txt = coins;
}

// [SECTION] the street picker: the city by day, or the night district once bought

// The district's street as a run starts on it, far behind the showroom where the menu's camera
// never looks, with a camera down it: asleep until its card first shows.
void PreviewStreet(Menu& m, run_parts::StreetLook look, int index, StreetPreview& preview) {
  SceneObject& street = run_parts::BuildStreet(*m.scene, look);
  street.SetName(index == 0 ? "CityDayPreviewStreet" : "NightDistrictPreviewStreet");
  street.SetPosition({static_cast<float>(index) * 200, 0, -1000});
  SceneObject& eye = m.scene->CreateObject("PreviewEye", &street);
  // Above the middle of the road, looking along it: both rows of lots, the lamps and the sky.
  eye.SetLocalPosition({0, 3.2f, -6});
  eye.SetLocalEulerAngles({4, 0, 0});
  auto& lens = eye.Add<Camera>();
  lens.fieldOfView = 38;
  lens.farClip = 110;
  run_parts::LightStreet(street, lens);
  street.SetActive(false);
  preview.street = street;
  preview.lens = lens;
}

SceneObject& StreetPicker(Menu& m) {
  GameManager& g = *m.game;
  SceneObject& dialog = Dialog(*m.canvas, "StreetPicker", {760, 420}, {680, 700});
  SceneObject& box = BoxOf(dialog);
  kit::Label(box, "Title", {0.5f, 1}, {0, -40}, {640, 50}, "CHOOSE YOUR STREET", 34);
  auto& picker = box.Add<EnvironmentPicker>();
  struct Look {
    const char* name;
    const char* caption;
    Vec4 sky;  // shown where the view is not drawn
    float x;
    run_parts::StreetLook street;
  };
  UiButton* firstChoice = nullptr;
  int index = 0;
  for (const Look& look : {Look{"CityDay", "CITY BY DAY", Rgb(0.45f, 0.65f, 0.9f), -180, run_parts::StreetLook::CityDay},
                           Look{"NightDistrict", "NIGHT DISTRICT", Rgb(0.12f, 0.1f, 0.3f), 180,
                                run_parts::StreetLook::NightDistrict}}) {
    SceneObject& card = kit::Panel(box, look.name, {0.5f, 0.5f}, {look.x, 0}, {320, 220}, kCard);
    kit::Portrait(card, {0.5f, 0.5f}, {0, look.x < 0 ? 150.0f : -110.0f}, {320, 220});  // one above the other
    SceneObject& view = kit::Panel(card, "Preview", {0.5f, 1}, {0, -62}, {290, 100}, look.sky);
    auto& image = *view.Get<UiImage>();
    image.raycastTarget = false;
    image.picture = std::string("street_") + look.name;
    auto& preview = view.Add<StreetPreview>();
    preview.picture = image.picture;
    preview.width = 580;  // twice the image's size: sharp on large screens
    preview.height = 200;
    PreviewStreet(m, look.street, index, preview);
    kit::Label(card, "Name", {0.5f, 0}, {0, 82}, {300, 30}, look.caption, 24);
    UiButton& choose = Button(m, card, "Choose", {0.5f, 0}, {0, 36}, {200, 50}, "DRIVE HERE", kBlue);
    choose.onClick.Add(picker, &EnvironmentPicker::Choose, index);
    if (!firstChoice) firstChoice = &choose;
    // Under a lock it could still be reached by the keys, unseen: it shows once the street is owned.
    auto& owned = card.Add<OwnedOnlyControl>();
    owned.control = choose.Owner();
    owned.street = index;
    SceneObject& mark = kit::Panel(card, "Chosen", {0, 1}, {74, -26}, {120, 28}, kGreen);
    mark.Get<UiImage>()->raycastTarget = false;
    kit::Label(mark, "Caption", {0.5f, 0.5f}, {0, 0}, {120, 28}, "CHOSEN", 18);
    picker.chosenMarks.emplace_back(mark);
    if (index == EnvironmentPicker::kNightDistrict) {
      // The lock holds the card (its choose control hides meanwhile) until the district is bought;
      // the street's view and name show through it, the view dimmed under the padlock and price.
      SceneObject& lock = kit::FullPanel(card, "Lock", Rgb(0, 0, 0, 0));
      kit::Panel(lock, "Veil", {0.5f, 1}, {0, -62}, {290, 100}, Rgb(0.02f, 0.02f, 0.04f, 0.45f))
          .Get<UiImage>()
          ->raycastTarget = false;
      auto& padlock = *kit::Panel(lock, "Padlock", {0.5f, 1}, {-78, -34}, {30, 30}, Rgb(1, 1, 1)).Get<UiImage>();
      padlock.picture = "lock";
      padlock.raycastTarget = false;
      kit::Label(lock, "Locked", {0.5f, 1}, {20, -34}, {160, 32}, "LOCKED", 26);
      UiText& price = kit::Label(lock, "Price", {0.5f, 1}, {0, -70}, {280, 30}, "100000 COINS", 24);
      price.color = kGold;
      // Under the price, as in the garages: why a BUY would do nothing.
      UiText& note = kit::Label(lock, "ShortOfCoins", {0.5f, 1}, {0, -99}, {280, 22}, "NOT ENOUGH COINS", 18);
      note.color = Rgb(0.9f, 0.3f, 0.25f);  // the price's own colour while too dear
      note.Owner().SetActive(false);
      UiButton& buy = Button(m, lock, "Buy", {0.5f, 0}, {0, 36}, {200, 50}, "BUY", kGold);
      auto& dear = lock.Add<AffordableTint>();
      dear.price = price;
      dear.itemPrice = GameManager::kEnvironmentPrice;
      dear.itemOwnedKey = SavedKeys::Envi.name;
      dear.buy = buy.Owner();
      dear.shortOfCoins = note.Owner();
      buy.onClick.Add(g, &GameManager::buy_environment, 0);
      buy.onClick.Add(picker, &EnvironmentPicker::Choose, static_cast<int>(EnvironmentPicker::kNightDistrict));
      g.Environment_locks.emplace_back(lock);
    }
    ++index;
  }
  UiButton& back = Button(m, box, "Back", {0.5f, 0}, {0, 40}, {200, 54}, "BACK", kGrey);
  back.onClick.Add(dialog, &SceneObject::SetActive, false);
  BackOnCancel(back);
  Focus(dialog, *firstChoice);
  g.EnvironmetSelection_Panel = dialog;
  dialog.SetActive(false);
  return dialog;
}

// [SECTION] accessibility: the colour-safe palette, the text size and the fire mode, on a page of
// their own reached from the settings by one button; it shows in the settings box's place
void AccessibilitySettings(Menu& m, SceneObject& settings, SceneObject& settingsBox) {
  UiButton& open = Button(m, settingsBox, "Accessibility", {0.5f, 1}, {kSettingsPagesX, -200}, {320, 64}, "ACCESSIBILITY",
                         kBlue);
  SceneObject& page = kit::Panel(settings, "Accessibility", {0.5f, 0.5f}, {0, 0}, {520, 420}, kPage);
  page.Add<UiModal>();
  kit::Label(page, "Title", {0.5f, 1}, {0, -40}, {480, 50}, "ACCESSIBILITY", 34);
  // Each row: what it sets on the left, its state in words on the right.
  auto row = [&](const char* name, float y, const char* caption) -> std::pair<UiButton&, UiText&> {
    UiButton& b = Button(m, page, name, {0.5f, 1}, {0, y}, {420, 64}, caption, kBlue);
    if (SceneObject* c = b.Owner().FindChild("Caption")) {
      c->Get<UiRect>()->Place({0, 0.5f}, {100, 0}, {180, 40});
      c->Get<UiText>()->fontSize = 24;
      c->Get<UiText>()->overflow = UiText::Overflow::Shrink;
    }
    UiText& state = kit::Label(b.Owner(), "State", {1, 0.5f}, {-100, 0}, {180, 40}, "", 22);
    state.overflow = UiText::Overflow::Shrink;
    state.color = kGold;
    return {b, state};
  };
  auto [palette, paletteState] = row("Palette", -120, "PALETTE");
  auto& colours = palette.Owner().Add<ToggleColourSafe>();
  colours.image = palette.Get<UiImage>();
  colours.state = paletteState;
  palette.onClick.Add(colours, &ToggleColourSafe::Toggle);
  auto [size, sizeState] = row("TextSize", -200, "TEXT SIZE");
  auto& text = size.Owner().Add<ToggleTextSize>();
  text.state = sizeState;
  size.onClick.Add(text, &ToggleTextSize::Step);
  auto [fire, fireState] = row("FireMode", -280, "FIRE MODE");
  auto& mode = fire.Owner().Add<ToggleFireMode>();
  mode.state = fireState;
  fire.onClick.Add(mode, &ToggleFireMode::Toggle);
  UiButton& back = Button(m, page, "Back", {0.5f, 0}, {0, 46}, {200, 54}, "BACK", kGrey);
  BackOnCancel(back);
  Focus(page, palette);
  // In and out: the settings box sleeps meanwhile, its BACK with it, so Escape leaves the page only.
  open.onClick.Add(settingsBox, &SceneObject::SetActive, false);
  open.onClick.Add(page, &SceneObject::SetActive, true);
  back.onClick.Add(page, &SceneObject::SetActive, false);
  back.onClick.Add(settingsBox, &SceneObject::SetActive, true);
  page.SetActive(false);
}

// [SECTION] settings: music, sound, vibration, adverts, reduced shake and flashes
SceneObject& Settings(Menu& m) {
  GameManager& g = *m.game;
  auto& audio = *g.Get<ToggleAudio>();
  // Two columns: the switches on the left, the pages they lead to on the right.
  SceneObject& dialog = Dialog(*m.canvas, "Settings", {860, 580}, {690, 580});
  SceneObject& box = BoxOf(dialog);
  kit::Label(box, "Title", {0.5f, 1}, {0, -40}, {480, 50}, "SETTINGS", 34);
  UiButton& musicButton = Button(m, box, "Music", {0.5f, 1}, {kSettingsSwitchesX, -120}, {320, 64}, "MUSIC", kBlue);
  auto* musicImage = musicButton.Get<UiImage>();
  musicButton.onClick.Add(audio, &ToggleAudio::ToggleMusicAudio, musicImage);
  audio.musicImage = musicImage;
  UiButton& soundButton = Button(m, box, "Sound", {0.5f, 1}, {kSettingsSwitchesX, -200}, {320, 64}, "SOUND", kBlue);
  auto* soundImage = soundButton.Get<UiImage>();
  soundButton.onClick.Add(audio, &ToggleAudio::ToggleSoundAudio, soundImage);
  audio.soundImage = soundImage;
  UiButton& vibration = Button(m, box, "Vibration", {0.5f, 1}, {kSettingsSwitchesX, -280}, {320, 64}, "VIBRATION", kBlue);
  auto& look = vibration.Owner().Add<OpacityChanger>();
  vibration.onClick.Add(g, &GameManager::Vibrations_Toggle);
  vibration.onClick.Add(look, &OpacityChanger::ChangeButtonOpacity);
  UiButton& advertsButton = Button(m, box, "Adverts", {0.5f, 1}, {kSettingsSwitchesX, -360}, {320, 64}, "ADVERTS", kBlue);
  auto& adverts = advertsButton.Owner().Add<ToggleAdverts>();
  adverts.image = advertsButton.Get<UiImage>();
  advertsButton.onClick.Add(adverts, &ToggleAdverts::Toggle);
  UiButton& shakeButton = Button(m, box, "ReducedShake", {0.5f, 1}, {kSettingsSwitchesX, -440}, {320, 64}, "REDUCE SHAKE", kBlue);
  auto& shake = shakeButton.Owner().Add<ToggleReducedShake>();
  shake.image = shakeButton.Get<UiImage>();
  shakeButton.onClick.Add(shake, &ToggleReducedShake::Toggle);
  auto& states = box.Add<SettingsStates>();
  states.audio = audio;
  states.game = g;
  states.advertsSetting = adverts;
  states.shakeSetting = shake;
  Ref<UiText>* labels[] = {&states.music, &states.sound, &states.vibration, &states.adverts, &states.reducedShake};
  const UiButton* buttons[] = {&musicButton, &soundButton, &vibration, &advertsButton, &shakeButton};
  for (int i = 0; i < 5; ++i) *labels[i] = kit::Label(buttons[i]->Owner(), "State", {1, 0.5f}, {-40, 0}, {70, 40}, "ON", 22);
  // The captions make room for the state on the right: a caption grown by the text size shrinks
  // back within its own part of the button rather than run into the state.
  for (const UiButton* b : buttons)
    if (SceneObject* caption = b->Owner().FindChild("Caption")) {
      auto& rect = *caption->Get<UiRect>();
      rect.anchoredPosition = {-30, 0};
      rect.sizeDelta.x = 220;
    }
  ControlsButton(m, dialog, box);
  UiButton& back = Button(m, box, "Back", {0.5f, 0}, {0, 46}, {200, 54}, "BACK", kGrey);
  back.onClick.Add(dialog, &SceneObject::SetActive, false);
  BackOnCancel(back);
  AccessibilitySettings(m, dialog, box);
  Focus(dialog, musicButton);
  BackupPage(m, dialog);
  // Upright, the two columns close in to fit the narrower box.
  for (int i = 0; i < box.ChildCount(); ++i) {
    UiRect* rect = box.Child(i)->Get<UiRect>();
    if (!rect || !box.Child(i)->Get<UiButton>() || rect->anchoredPosition.x == 0) continue;
    const float x = rect->anchoredPosition.x < 0 ? -kSettingsPortraitX : kSettingsPortraitX;
    rect->PlaceInPortrait(rect->anchorMin, {x, rect->anchoredPosition.y}, rect->sizeDelta);
  }
  return dialog;
}

// Both the first focus and the Cancel key are on STAY, so confirming at once or pressing Escape
// again keeps the game open. Quitting takes a deliberate move to the other button.
SceneObject& QuitQuestion(Menu& m) {
  SceneObject& dialog = Dialog(*m.canvas, "QuitQuestion", {520, 260});
  SceneObject& box = BoxOf(dialog);
  kit::Label(box, "Question", {0.5f, 1}, {0, -60}, {480, 50}, "LEAVE BRIXVALE?", 34);
  UiButton& yes = Button(m, box, "Yes", {0.5f, 0}, {-120, 56}, {200, 60}, "QUIT", kRed);
  yes.onClick.Add(yes.Owner().Add<confirmQuit>(), &confirmQuit::Quit);
  UiButton& no = Button(m, box, "No", {0.5f, 0}, {120, 56}, {200, 60}, "STAY", kGreen);
  no.onClick.Add(dialog, &SceneObject::SetActive, false);
  BackOnCancel(no);
  Focus(dialog, no);
  dialog.SetActive(false);
  return dialog;
}

void LoadingPanel(Menu& m) {
  GameManager& g = *m.game;
  SceneObject& panel = kit::FullPanel(*m.canvas, "Loading", Rgb(0.04f, 0.04f, 0.06f, 0.96f));
  panel.Add<UiModal>();  // nothing to press while the street loads
  kit::Label(panel, "Caption", {0.5f, 0.5f}, {0, 40}, {600, 60}, "LOADING THE STREET", 40);
  SceneObject& bar = m.scene->CreateObject("ProgressBar", &panel);
  bar.Add<UiRect>().Place({0.5f, 0.5f}, {0, -30}, {560, 22});
  auto& slider = bar.Add<UiSlider>();
  // The bar only displays progress; the player cannot drag it.
  slider.interactable = false;
  slider.fillColor = kOrange;
  slider.backgroundColor = Rgb(0.15f, 0.15f, 0.18f);
  // The panel and its bar are handed to GameManager, and nothing here shows the panel or moves the
  // bar.
  g.Loading_panel = panel;
  g.Progress_Bar = slider;
  panel.SetActive(false);
}

}  // namespace

// [SECTION] the main panel
void BuildMainPanel(Menu& m) {
  GameManager& g = *m.game;
  ProfileBar(m);
  SceneObject& panel = kit::Panel(*m.canvas, "MainPanel", {0, 0.5f}, {250, -50}, {420, 540}, kPanel);
  kit::Portrait(panel, {0.5f, 0}, {0, kPortraitPanelY}, {420, 540});
  m.panels->menuPanel = panel;
  kit::Label(panel, "Title", {0.5f, 1}, {0, -52}, {400, 70}, "BRIXVALE", 60).color = kOrange;

  SceneObject& picker = StreetPicker(m);
  SceneObject& settings = Settings(m);
  SceneObject& quit = QuitQuestion(m);

  UiButton& play = Button(m, panel, "Play", {0.5f, 1}, {0, -150}, {340, 80}, "PLAY", kGreen);
  play.onClick.Add([game = Ref<GameManager>(g)] {
    if (GameManager* gm = game.Get()) gm->loadScene(run_tuning::kSceneName);
  });
  UiButton& garage = Button(m, panel, "Garage", {0.5f, 1}, {0, -240}, {340, 62}, "GARAGE", kBlue);
  garage.onClick.Add(*m.panels, &MenuManager::OpenVehiclesPanel);
  UiButton& weapons = Button(m, panel, "Weapons", {0.5f, 1}, {0, -312}, {340, 62}, "WEAPONS", kBlue);
  weapons.onClick.Add(*m.panels, &MenuManager::OpenWeaponsPanel);
  UiButton& street = Button(m, panel, "Street", {0.5f, 1}, {-87, -384}, {166, 62}, "STREET", kGrey);
  street.onClick.Add(picker, &SceneObject::SetActive, true);
  UiButton& options = Button(m, panel, "Settings", {0.5f, 1}, {87, -384}, {166, 62}, "SETTINGS", kGrey);
  options.onClick.Add(settings, &SceneObject::SetActive, true);
  UiButton& leave = Button(m, panel, "Quit", {0.5f, 1}, {0, -466}, {340, 56}, "QUIT", kRed);
  leave.onClick.Add(quit, &SceneObject::SetActive, true);
  // Escape on the menu asks to quit, unless a dialog on top takes it.
  auto& key = leave.Owner().Add<Brixvale::ButtonHotkey>();
  key.inputButton = "Cancel";
  for (SceneObject* dialog : {&picker, &settings, &quit}) key.blockedBy.emplace_back(*dialog);
  m.quitKey = &key;
  Focus(panel, play);
  settings.SetActive(false);
  LoadingPanel(m);
}

// [SECTION] first start
void BuildFirstStart(Menu& m) {
  GameManager& g = *m.game;
  SceneObject& canvas = kit::Canvas(*m.scene, "FirstStartCanvas", 10);
  canvas.Get<Canvas>()->minimumSize = {860, 640};  // the profile box, whole at any window shape
  canvas.Add<TextSizeCanvas>().scaleLayout = false;  // laid out to the edge: only the texts grow

  // Consent: what the game keeps, and that it stays here.
  SceneObject& consent = Dialog(canvas, "Consent", {760, 460});
  SceneObject& consentBox = BoxOf(consent);
  kit::Label(consentBox, "Title", {0.5f, 1}, {0, -44}, {700, 50}, "BEFORE YOU DRIVE", 36).color = kOrange;
  const char* lines[] = {"Brixvale keeps your driver name, your choices, coins,",
                         "garage and best distance in a small file on this machine.",
                         "Nothing is sent anywhere. Delete the file to start over."};
  for (int i = 0; i < 3; ++i)
    kit::Label(consentBox, "Text", {0.5f, 1}, {0, -120 - i * 40.0f}, {700, 34}, lines[i], 22);
  UiButton& accept = Button(m, consentBox, "Accept", {0.5f, 0}, {0, 60}, {260, 66}, "ACCEPT", kGreen);
  g.PrivacyPolicy_Panel = consent;
  Focus(consent, accept);

  // The profile: a name, a gender and an avatar, all three needed.
  SceneObject& details = Dialog(canvas, "Details", {820, 600});
  SceneObject& box = BoxOf(details);
  kit::Label(box, "Title", {0.5f, 1}, {0, -40}, {760, 50}, "YOUR DRIVER", 36).color = kOrange;
  g.GamerIDpanel_Display = kit::Label(box, "GamerIdLabel", {0.5f, 1}, {0, -100}, {760, 30}, "DRIVER NAME", 22);
  SceneObject& fieldObject = m.scene->CreateObject("GamerIdField", &box);
  fieldObject.Add<UiRect>().Place({0.5f, 1}, {0, -150}, {520, 56});
  auto& field = fieldObject.Add<UiInputField>();
  field.placeholder = "type a name";
  field.characterLimit = 24;
  field.fontSize = 28;
  g.InputFeild_UI = field;
  g.Gendertext_Display = kit::Label(box, "GenderLabel", {0.5f, 1}, {0, -214}, {760, 30}, "GENDER", 22);
  auto& genders = box.Add<ChoiceGroup>();
  const char* genderNames[] = {"MALE", "FEMALE", "OTHER"};
  for (int i = 0; i < 3; ++i) {
    UiButton& b = Button(m, box, genderNames[i], {0.5f, 1}, {(i - 1) * 200.0f, -262}, {180, 54}, genderNames[i], kGrey);
    b.onClick.Add(g, &GameManager::Gender_select, i);
    genders.choices.emplace_back(b);
  }
  g.Avatartext_Display = kit::Label(box, "AvatarLabel", {0.5f, 1}, {0, -330}, {760, 30}, "AVATAR", 22);
  auto& avatars = box.Add<ChoiceGroup>();
  for (int i = 0; i < 4; ++i) {
    const std::string picture = "avatar_" + std::to_string(i);
    g.avatar_Sprite.push_back(picture);
    UiButton& b = Button(m, box, ("Avatar" + std::to_string(i)).c_str(), {0.5f, 1}, {(i - 1.5f) * 130, -410}, {112, 112},
                         "", kGrey);
    auto& face = *kit::Panel(b.Owner(), "Picture", {0.5f, 0.5f}, {0, 0}, {96, 96}, Rgb(1, 1, 1)).Get<UiImage>();
    face.picture = picture;
    face.raycastTarget = false;
    b.onClick.Add(g, &GameManager::Avatar_Select, i);
    avatars.choices.emplace_back(b);
  }
  UiButton& submit = Button(m, box, "Submit", {0.5f, 0}, {0, 50}, {260, 64}, "START", kGreen);
  submit.onClick.Add(g, &GameManager::submit_details);
  g.Details_Panel = details;
  Focus(details, fieldObject);  // the name first: typing goes straight into it
  details.SetActive(false);
  accept.onClick.Add(consent, &SceneObject::SetActive, false);
  accept.onClick.Add(details, &SceneObject::SetActive, true);

  // Whether the first run shows its driving tips.
  SceneObject& question = Dialog(canvas, "TutorialQuestion", {640, 280});
  SceneObject& qbox = BoxOf(question);
  kit::Label(qbox, "Question", {0.5f, 1}, {0, -56}, {600, 40}, "SHOW THE DRIVING TIPS", 30);
  kit::Label(qbox, "Question2", {0.5f, 1}, {0, -96}, {600, 40}, "IN YOUR FIRST RUN?", 30);
  UiButton& yes = Button(m, qbox, "Yes", {0.5f, 0}, {-130, 56}, {220, 62}, "YES", kGreen);
  yes.onClick.Add(g, &GameManager::ToggleTuitorials, 1);
  yes.onClick.Add(question, &SceneObject::SetActive, false);
  UiButton& no = Button(m, qbox, "No", {0.5f, 0}, {130, 56}, {220, 62}, "NO", kGrey);
  no.onClick.Add(g, &GameManager::ToggleTuitorials, 0);
  no.onClick.Add(question, &SceneObject::SetActive, false);
  g.needTutorialsPanel = question;
  Focus(question, yes);
  question.SetActive(false);
  consent.SetActive(false);  // the menu shows it on a first start
  if (m.quitKey)
    for (SceneObject* dialog : {&consent, &details, &question}) m.quitKey->blockedBy.emplace_back(*dialog);
}

}  // namespace menu_parts
