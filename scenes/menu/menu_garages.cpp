// The two garages of the start menu: their panels (name, price, stats, paging, buy,
// select, back) and the showroom stages with the same vehicle and weapon models the run uses.
#include <algorithm>
#include <cstdio>

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "menu/affordable_tint.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "menu/owned_only_control.h"
#include "menu/stage_for_panels.h"
#include "menu/turntable.h"
#include "menu/vehicle_selection.h"
#include "menu/vehicle_stats.h"
#include "menu/weapon_selection.h"
#include "menu/weapon_showcase.h"
#include "progress/loadout.h"
#include "run/brx_player.h"
#include "run/brx_select_button.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/sounds.h"

using kit::Rgb;
using Mesh = MeshRenderer::Mesh;
using namespace run_tuning;

namespace menu_parts {

namespace {

constexpr Vec3 kStage{2.9f, 0, 0.4f};  // right of the panels, in front of the camera
constexpr float kPortraitGarageY = 290;  // upright: the panel's middle over the bottom edge

// One row of a stats panel: caption, bar and the number at its end.
struct StatRow {
  UiImage* bar;
  UiText* value;
};
StatRow Stat(SceneObject& panel, const char* caption, float y) {
  kit::Label(panel, caption, {0, 1}, {90, y}, {150, 26}, caption, 18, UiText::Align::Left);
  UiImage& bar = kit::Bar(panel, std::string(caption) + "Bar", {0, 1}, {250, y}, {160, 14}, kOrange);
  UiText& value = kit::Label(panel, std::string(caption) + "Value", {0, 1}, {365, y}, {60, 26}, "0", 18);
  return {&bar, &value};
}

void Badge(SceneObject& parent, const char* name, const char* caption, Vec2 at, Vec4 color, Ref<SceneObject>& out) {
  SceneObject& badge = kit::Panel(parent, name, {0.5f, 1}, at, {200, 34}, color);
  badge.Get<UiImage>()->raycastTarget = false;
  kit::Label(badge, "Caption", {0.5f, 0.5f}, {0, 0}, {200, 34}, caption, 18);
  out = badge;
}

// The panel frame both garages share: title, name, price, paging, buy, select, badge, back.
struct GaragePanel {
  SceneObject* panel;
  UiText* name;
  UiText* price;
  UiButton* prev;
  UiButton* next;
  UiButton* buy;
  UiButton* select;
  UiButton* back;
  SceneObject* shortOfCoins;
};
GaragePanel Frame(Menu& m, const char* name, const char* title) {
  GaragePanel g{};
  SceneObject& panel = kit::Panel(*m.canvas, name, {0, 0.5f}, {250, -50}, {420, 540}, kPanel);
  kit::Portrait(panel, {0.5f, 0}, {0, kPortraitGarageY}, {420, 540});  // the stage above it
  g.panel = &panel;
  kit::Label(panel, "Title", {0.5f, 1}, {0, -40}, {400, 44}, title, 34).color = kOrange;
  g.name = &kit::Label(panel, "Name", {0.5f, 1}, {0, -92}, {400, 46}, "", 36);
  g.price = &kit::Label(panel, "Price", {0.5f, 1}, {0, -130}, {400, 34}, "", 26);
  g.price->color = kGold;
  // Under the price, where the SELECTED badge of an owned item goes: why a BUY would do nothing.
  UiText& note = kit::Label(panel, "ShortOfCoins", {0.5f, 1}, {0, -170}, {400, 26}, "NOT ENOUGH COINS", 18);
  note.color = Rgb(0.9f, 0.3f, 0.25f);  // the price's own colour while too dear
  note.Owner().SetActive(false);
  g.shortOfCoins = &note.Owner();
  // The arrows belong to the garage but sit by the stage: they come and go with the panel.
  SceneObject& arrows = m.scene->CreateObject(std::string(name) + "Arrows", m.canvas);
  g.prev = &Button(m, arrows, "Prev", {0.5f, 0}, {90, 70}, {90, 70}, "<", kGrey);
  g.next = &Button(m, arrows, "Next", {0.5f, 0}, {470, 70}, {90, 70}, ">", kGrey);
  // Upright, either side of the stage, just above the panel.
  const float arrowsY = kPortraitGarageY + 270 + 55;
  kit::Portrait(*g.prev, {0, 0}, {60, arrowsY}, {90, 70});
  kit::Portrait(*g.next, {1, 0}, {-60, arrowsY}, {90, 70});
  auto& show = m.scene->CreateObject(std::string(name) + "ArrowStage").Add<StageForPanels>();
  show.stage = arrows;
  show.panels.emplace_back(panel);
  g.buy = &Button(m, panel, "Buy", {0.5f, 0}, {0, 150}, {340, 62}, "BUY", kGold);
  g.select = &Button(m, panel, "Select", {0.5f, 0}, {0, 150}, {340, 62}, "SELECT", kGreen);
  g.back = &Button(m, panel, "Back", {0.5f, 0}, {0, 50}, {340, 56}, "BACK", kGrey);
  g.back->onClick.Add(*m.panels, &MenuManager::OpenMenuPanel);
  BackOnCancel(*g.back);
  return g;
}

void PurchaseSound(EventHook& hook, Menu& m) {
  hook.Add([sound = Ref<AudioPlayer>(m.game->onBuy.Get())] {
    if (AudioPlayer* s = sound.Get()) s->Play();
  });
}

// [SECTION] the vehicle garage
void VehicleGarage(Menu& m, SceneObject& garages) {
  GaragePanel f = Frame(m, "VehiclePanel", "GARAGE");
  m.panels->vehiclePanel = *f.panel;
  auto& garage = garages.Add<VehicleSelection>();
  garage.inMenu = true;
  garage.gameManager = *m.game;
  garage.vechicleSelection_panel = *f.panel;
  garage.Name_display = *f.name;
  garage.cost_display = *f.price;
  garage.next = *f.next;
  garage.prev = *f.prev;
  garage.Store_Buy_BT = f.buy->Owner();
  f.buy->onClick.Add(garage, &VehicleSelection::Buy_Vehicle);
  auto& dear = garages.Add<AffordableTint>();
  dear.price = *f.price;
  dear.vehicles = garage;
  dear.buy = f.buy->Owner();
  dear.shortOfCoins = f.shortOfCoins;
  f.select->onClick.Add(garage, &VehicleSelection::SelectVehicleFromArray);
  PurchaseSound(garage.OnBuyAudio, m);
  auto& owned = garages.Add<OwnedOnlyControl>();
  owned.control = f.select->Owner();
  owned.vehicles = garage;
  Ref<SceneObject> badge;
  Badge(*f.panel, "SelectedBadge", "SELECTED", {0, -170}, kGreen, badge);
  garage.selectedPanel = badge;
  badge->SetActive(false);

  // The stage: every vehicle of the garage on one turntable, built by the run's own code.
  SceneObject& stage = m.scene->CreateObject("VehicleStage");
  stage.SetPosition(kStage);
  kit::Shape(stage, "Plinth", Mesh::Cylinder, {0, 0.05f, 0}, {5.2f, 0.1f, 5.2f}, Rgb(0.3f, 0.3f, 0.33f));
  SceneObject& table = m.scene->CreateObject("Turntable", &stage);
  table.SetLocalEulerAngles({0, 210, 0});
  table.Add<Turntable>();
  for (int i = 0; i < 6; ++i) {
    const VehicleTuning& v = kVehicles[i];
    SceneObject& car = m.scene->CreateObject(v.name, &table);
    car.SetLocalPosition({0, 0.1f, 0});
    auto& player = run_parts::AddTunedPlayer(car, i);
    SceneObject& body = m.scene->CreateObject("Body", &car);
    std::vector<Ref<SceneObject>> wheels;
    run_parts::BuildVehicleLook(body, i, wheels);
    garage.vehicles.emplace_back(car);

    // Its stats panel, read from the same tuning when it shows.
    SceneObject& specs = kit::Panel(*f.panel, std::string(v.name) + "Specs", {0.5f, 1}, {0, -268}, {400, 150}, kCard);
    auto& reader = specs.Add<VehicleStats>();
    reader.player = player;
    // Each bar full at the garage's best of that stat.
    float tops[] = {0, 0, 0, 0};
    for (const VehicleTuning& t : kVehicles) {
      tops[0] = std::max(tops[0], t.health);
      tops[1] = std::max(tops[1], t.fuel);
      tops[2] = std::max(tops[2], t.speed);
      tops[3] = std::max(tops[3], t.turnRange);
    }
    const char* captions[] = {"HEALTH", "FUEL", "SPEED", "TURNING"};
    for (int s = 0; s < 4; ++s) {
      const StatRow row = Stat(specs, captions[s], -24 - s * 34.0f);
      reader.stats.push_back({*row.bar, *row.value, tops[s]});
    }
    garage.vehicles_specs.emplace_back(specs);
  }
  auto& show = garages.Add<StageForPanels>();
  show.stage = stage;
  show.panels = {m.panels->menuPanel, m.panels->vehiclePanel};
  f.panel->Add<Brixvale::BRXSelectButton>().selectedButton = f.next->Owner();
  // Leaving the garage, the stand shows the vehicle the runs will use, not the last one paged to.
  f.back->onClick.Add([g = Ref<VehicleSelection>(garage)] {
    if (VehicleSelection* v = g.Get()) {
      v->id = Loadout::Vehicle(v->GetEngine().Prefs());
      v->SwitchVehicles(v->id);
    }
  });
}

// [SECTION] the weapon garage
void WeaponGarage(Menu& m, SceneObject& garages) {
  GaragePanel f = Frame(m, "WeaponPanel", "WEAPONS");
  m.panels->weaponsPanel = *f.panel;
  auto& garage = garages.Add<WeaponSelection>();
  garage.inMenu = true;
  garage.gameManager = *m.game;
  garage.name_display = *f.name;
  garage.cost_display = *f.price;
  garage.next = *f.next;
  garage.prev = *f.prev;
  garage.store_Buy_Bt = f.buy->Owner();
  f.buy->onClick.Add(garage, &WeaponSelection::Buy_Weapon);
  auto& dear = garages.Add<AffordableTint>();
  dear.price = *f.price;
  dear.weapons = garage;
  dear.buy = f.buy->Owner();
  dear.shortOfCoins = f.shortOfCoins;
  f.select->onClick.Add(garage, &WeaponSelection::SelectWeaponFromArray);
  PurchaseSound(garage.OnBuyCall, m);
  auto& owned = garages.Add<OwnedOnlyControl>();
  owned.control = f.select->Owner();
  owned.weapons = garage;
  Ref<SceneObject> badge;
  Badge(*f.panel, "SelectedBadge", "SELECTED", {0, -170}, kGreen, badge);
  garage.selectedPanel = badge;
  badge->SetActive(false);
  UiText& hint = kit::Label(*f.panel, "NoGunHint", {0.5f, 0}, {0, 16}, {400, 22}, "the van carries no gun: pick a car in the garage", 14);
  hint.color = Rgb(1, 1, 1, 0.55f);

  // The stage: the weapon models on the roof of the vehicle the player drives, or on a stand.
  SceneObject& stage = m.scene->CreateObject("WeaponStage");
  stage.SetPosition(kStage);
  kit::Shape(stage, "Plinth", Mesh::Cylinder, {0, 0.05f, 0}, {5.2f, 0.1f, 5.2f}, Rgb(0.3f, 0.3f, 0.33f));
  SceneObject& table = m.scene->CreateObject("Turntable", &stage);
  table.SetLocalEulerAngles({0, 150, 0});
  table.Add<Turntable>().degreesPerSecond = 18;
  auto& showcase = stage.Add<WeaponShowcase>();
  showcase.noGunHint = hint.Owner();
  for (int i = 0; i < 6; ++i) {
    SceneObject& look = m.scene->CreateObject(std::string(kVehicles[i].name) + "Look", &table);
    look.SetLocalPosition({0, 0.1f, 0});
    std::vector<Ref<SceneObject>> wheels;
    run_parts::BuildVehicleLook(look, i, wheels);
    showcase.vehicleLooks.emplace_back(look);
    // Where the run mounts the gun: on the roof, a little back (see the run's armoury).
    showcase.roofMounts.push_back({0, 0.1f + kVehicles[i].size.y + 0.45f + 0.18f, -0.15f});
  }
  SceneObject& stand = m.scene->CreateObject("Stand", &table);
  kit::Shape(stand, "Post", Mesh::Cylinder, {0, 0.55f, 0}, {0.3f, 1.0f, 0.3f}, Rgb(0.4f, 0.4f, 0.44f));
  kit::Box(stand, "Top", {0, 1.05f, 0}, {0.7f, 0.06f, 0.7f}, Rgb(0.45f, 0.45f, 0.5f));
  showcase.stand = stand;
  SceneObject& mount = m.scene->CreateObject("Mount", &table);
  mount.SetLocalScale(Vec3{1.6f});  // the guns read small next to a whole vehicle
  showcase.mount = mount;
  for (int i = 0; i < 5; ++i) {
    const WeaponTuning& w = kWeapons[i];
    garage.weapons.emplace_back(run_parts::BuildWeaponModel(mount, i));
    SceneObject& specs = kit::Panel(*f.panel, std::string(w.name) + "Specs", {0.5f, 1}, {0, -268}, {400, 150}, kCard);
    const struct {
      const char* caption;
      float value, top;
      const char* format;
    } rows[] = {{"AMMO", static_cast<float>(w.ammo), 260, "%.0f"},
                {"SHOTS/S", 1 / w.fireRate, 10, "%.1f"},
                {"COOL-DOWN", w.coolDown, 6, "%.0fs"},  // a full bar is the shortest wait
                {"BLAST", w.burstRadius, 2.2f, "%.1f"}};
    for (int s = 0; s < 4; ++s) {
      const StatRow row = Stat(specs, rows[s].caption, -24 - s * 34.0f);
      const float share = rows[s].value / rows[s].top;
      row.bar->SetFillAmount(s == 2 ? 1.15f - share : share);
      char text[16];
      std::snprintf(text, sizeof text, rows[s].format, rows[s].value);
      row.value->SetText(text);
    }
    garage.weapons_specs.emplace_back(specs);
  }
  auto& show = garages.Add<StageForPanels>();
  show.stage = stage;
  show.panels = {m.panels->weaponsPanel};
  f.panel->Add<Brixvale::BRXSelectButton>().selectedButton = f.next->Owner();
}

}  // namespace

void BuildGarages(Menu& m) {
  SceneObject& garages = m.scene->CreateObject("Garages");
  VehicleGarage(m, garages);
  WeaponGarage(m, garages);
  m.panels->vehiclePanel->SetActive(false);
  m.panels->weaponsPanel->SetActive(false);
}

}  // namespace menu_parts
