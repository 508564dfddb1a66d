// AutoplayBot in the start menu: the first start, the garages and PLAY (see app/autoplay_bot.h).
#include "app/autoplay_bot.h"

#include <algorithm>

#include "core/engine.h"
#include "core/saved_prefs.h"
#include "core/scene.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_input_field.h"
#include "menu/cool_down_timer.h"
#include "menu/daily_rewards.h"
#include "menu/game_manager.h"
#include "menu/menu_manager.h"
#include "menu/prize_wheel.h"
#include "menu/tutorial_manager.h"
#include "menu/vehicle_selection.h"
#include "menu/weapon_selection.h"
#include "progress/loadout.h"
#include "progress/saved_keys.h"

namespace {
constexpr int kVan = 0;                      // the one vehicle that carries no gun
constexpr std::uint64_t kVisitFrames = 3600;  // a visit that takes longer than a minute gives up and plays
constexpr std::uint64_t kDwellFrames = 65 * 60;  // every third visit waits out the calendar's first fetch

// What the bot reads off a garage: the item shown, prices and ownership keys, the paging arrows.
struct GarageView {
  int shown = 0;
  const std::vector<int>* prices = nullptr;
  const std::vector<std::string>* keys = nullptr;
  SceneObject* buy = nullptr;
  SceneObject* next = nullptr;
  SceneObject* prev = nullptr;
  int Count() const { return prices && keys ? static_cast<int>(std::min(prices->size(), keys->size())) : 0; }
  int Price(int i) const { return (*prices)[static_cast<std::size_t>(i)]; }
  bool Owned(const SavedPrefs& prefs, int i) const {
    return i >= 0 && i < Count() && prefs.GetInt((*keys)[static_cast<std::size_t>(i)]) == 1;
  }
};

SceneObject* OwnerOf(const Ref<UiButton>& button) { return button ? &button->Owner() : nullptr; }

GarageView ViewOf(const VehicleSelection* v) {
  GarageView g;
  if (!v) return g;
  g.shown = v->id;
  g.prices = &v->Vehicle_costs;
  g.keys = &v->Vehicle_Playerprefs;
  g.buy = v->Store_Buy_BT.Get();
  g.next = OwnerOf(v->next);
  g.prev = OwnerOf(v->prev);
  return g;
}

GarageView ViewOf(const WeaponSelection* w) {
  GarageView g;
  if (!w) return g;
  g.shown = w->id;
  g.prices = &w->weapon_costs;
  g.keys = &w->Weapon_Playerprefs;
  g.buy = w->store_Buy_Bt.Get();
  g.next = OwnerOf(w->next);
  g.prev = OwnerOf(w->prev);
  return g;
}

bool Open(const Ref<SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); }
}  // namespace

void AutoplayBot::FindMenu() {
  menu_ = nullptr;
  panels_ = nullptr;
  vehicles_ = nullptr;
  weapons_ = nullptr;
  rewards_ = nullptr;
  spinTimer_ = nullptr;
  wheel_ = nullptr;
  for (const auto& o : engine_.ActiveScene().Objects()) {
    if (auto* g = o->Get<GameManager>(); g && g->inMenu) menu_ = g;
    if (auto* m = o->Get<MenuManager>()) panels_ = m;
    if (auto* v = o->Get<VehicleSelection>(); v && v->inMenu) vehicles_ = v;
    if (auto* w = o->Get<WeaponSelection>(); w && w->inMenu) weapons_ = w;
    if (auto* r = o->Get<DailyRewards>()) rewards_ = r;
    if (auto* t = o->Get<CoolDownTimer>()) spinTimer_ = t;
    if (auto* w = o->Get<PrizeWheel>()) wheel_ = w;
  }
  if (!menu_ || !panels_) return;
  // A new visit: the runs since the last one start again from nought.
  sawMenu_ = true;
  runsSinceMenu_ = 0;
  planned_ = false;
  playPressed_ = false;
  errandCount_ = errandAt_ = 0;
  claimTried_ = false;
  slotTaps_ = {};
  spinTaps_ = 0;
  ++visits_;
}

// A reward that waits is claimed, a ready spin spun; their dialogs are closed again after.
bool AutoplayBot::PlayRewards(Input& input, std::uint64_t frame, SceneObject& main) {
  if (PrizeWheel* wheel = wheel_.Get(); wheel && Open(wheel->dialog)) {
    if (!wheel->Spinning()) TapWhenReady(input, wheel->dialog.Get(), "Box/Ok", frame);
    return true;
  }
  if (DailyRewards* r = rewards_.Get(); r && Open(r->DailyReward_panel)) {
    if (Open(r->rewardPopup_panel)) return true;  // it closes by itself
    for (std::size_t slot = 0; slot < r->Reward_Claim_BT.size() && slot < slotTaps_.size(); ++slot)
      if (r->Claimable(static_cast<int>(slot)) && slotTaps_[slot] < kRewardTaps) {
        if (TapWhenReady(input, r->Reward_Claim_BT[slot].Get(), frame)) ++slotTaps_[slot];
        return true;
      }
    TapWhenReady(input, r->DailyReward_panel.Get(), "Box/Back", frame);
    return true;
  }
  if (const DailyRewards* r = rewards_.Get(); r && r->ClaimWaiting() && !claimTried_) {
    claimTried_ = true;
    TapWhenReady(input, &main, "Daily", frame);
    return true;
  }
  if (const CoolDownTimer* t = spinTimer_.Get(); t && t->Ready() && spinTaps_ < kRewardTaps) {
    if (TapWhenReady(input, &main, "Spin", frame)) ++spinTaps_;
    return true;
  }
  return false;
}

// The cheapest item it can afford and does not own is bought; then it drives what it bought, an
// armed vehicle once it has a weapon, and a weapon it owns.
void AutoplayBot::PlanVisit() {
  const SavedPrefs& prefs = engine_.Prefs();
  const int coins = prefs.GetInt(SavedKeys::SavedCoins, 0);
  const GarageView views[2] = {ViewOf(vehicles_.Get()), ViewOf(weapons_.Get())};
  struct Pick {
    int garage = -1, index = -1, price = INT_MAX;
  } buy, wanted;
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < views[g].Count(); ++i)
      if (!views[g].Owned(prefs, i) && views[g].Price(i) <= coins && views[g].Price(i) < buy.price) buy = {g, i, views[g].Price(i)};
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < views[g].Count(); ++i)
      if (!views[g].Owned(prefs, i) && !(g == buy.garage && i == buy.index) && views[g].Price(i) < wanted.price)
        wanted = {g, i, views[g].Price(i)};
  cheapestWanted_ = wanted.price;

  // The dearest owned item of a garage (the dearer, the stronger), counting what is bought now.
  auto dearestOwned = [&](int g, bool armedOnly) {
    int best = -1;
    for (int i = 0; i < views[g].Count(); ++i) {
      if (armedOnly && i == kVan) continue;
      if (!views[g].Owned(prefs, i) && !(g == buy.garage && i == buy.index)) continue;
      if (best < 0 || views[g].Price(i) >= views[g].Price(best)) best = i;
    }
    return best;
  };
  const bool armed = dearestOwned(1, false) >= 0;
  int select[2] = {-1, -1};
  for (int g = 0; g < 2; ++g)
    if (g == buy.garage) select[g] = buy.index;
  if (select[0] < 0 && armed && Loadout::Vehicle(prefs) == kVan) select[0] = dearestOwned(0, true);
  if (select[1] < 0 && armed &&
      (prefs.GetInt(SavedKeys::WeaponSelected) != 1 || !views[1].Owned(prefs, Loadout::Weapon(prefs))))
    select[1] = dearestOwned(1, false);

  errandCount_ = errandAt_ = 0;
  const int first = buy.garage >= 0 ? buy.garage : 0;
  for (int g : {first, 1 - first})
    if (select[g] >= 0)
      errands_[errandCount_++] = {g == 0 ? Garage::Vehicles : Garage::Weapons, select[g], g == buy.garage, true};
}

void AutoplayBot::PlayMenu(Input& input, std::uint64_t frame) {
  if (engine_.ScenesLoaded() != scenesSeen_) {
    scenesSeen_ = engine_.ScenesLoaded();
    FindMenu();
  }
  GameManager* game = menu_.Get();
  MenuManager* panels = panels_.Get();
  if (!game || !panels || frame < nextClickFrame_) return;  // start-up, boot, or a pause between taps
  if (PlayFirstStart(input, frame, *game) || Open(game->Loading_panel)) return;

  SceneObject* main = panels->menuPanel.Get();
  SceneObject* canvas = main ? main->Parent() : nullptr;
  if (!canvas) return;
  // Dialogs it never opens on purpose are closed again.
  if (Open(game->EnvironmetSelection_Panel)) {
    TapWhenReady(input, game->EnvironmetSelection_Panel.Get(), "Box/Back", frame);
    return;
  }
  if (PlayRewards(input, frame, *main)) return;
  for (const char* close : {"Settings/Box/Back", "QuitQuestion/Box/No"})
    if (SceneObject* button = canvas->Find(close); button && button->ActiveInHierarchy()) {
      TapWhenReady(input, button, frame);
      return;
    }

  if (!planned_) {
    PlanVisit();
    planned_ = true;
    visitStart_ = frame;
  }
  const bool late = frame - visitStart_ > kVisitFrames;
  Errand* errand = errandAt_ < errandCount_ && !late ? &errands_[errandAt_] : nullptr;
  struct {
    SceneObject* panel;
    Garage garage;
  } const garages[] = {{panels->vehiclePanel.Get(), Garage::Vehicles}, {panels->weaponsPanel.Get(), Garage::Weapons}};
  for (const auto& g : garages) {
    if (!g.panel || !g.panel->ActiveInHierarchy()) continue;
    if (errand && errand->garage == g.garage)
      PlayGarage(input, frame, *g.panel, *errand);
    else
      TapWhenReady(input, g.panel, "Back", frame);
    return;
  }
  if (!main->ActiveInHierarchy()) return;
  if (errand)
    TapWhenReady(input, main, errand->garage == Garage::Vehicles ? "Garage" : "Weapons", frame);
  else if (visits_ % 3 == 1 && frame - visitStart_ < kDwellFrames)
    return;  // a player looking round the menu, as long as the calendar needs to fetch the day
  else if (!playPressed_ && TapWhenReady(input, main, "Play", frame))
    playPressed_ = true;
}

// True while a first-start panel is open.
bool AutoplayBot::PlayFirstStart(Input& input, std::uint64_t frame, GameManager& game) {
  if (Open(game.PrivacyPolicy_Panel)) {
    TapWhenReady(input, game.PrivacyPolicy_Panel.Get(), "Box/Accept", frame);
    return true;
  }
  if (Open(game.needTutorialsPanel)) {
    TapWhenReady(input, game.needTutorialsPanel.Get(), "Box/Yes", frame);  // the tips, as a new player would
    return true;
  }
  SceneObject* details = game.Details_Panel.Get();
  if (!details || !details->ActiveInHierarchy()) return false;
  UiInputField* field = game.InputFeild_UI.Get();
  if (field && field->Text().empty()) {
    if (field->Focused()) {
      input.TypeText(kDriverName);
      nextClickFrame_ = frame + 20;
    } else {
      TapWhenReady(input, &field->Owner(), frame);
    }
  } else if (game.gender_val == 0) {
    TapWhenReady(input, details, "Box/FEMALE", frame);
  } else if (game.Avatar_val == 0) {
    TapWhenReady(input, details, "Box/Avatar2", frame);
  } else {
    TapWhenReady(input, details, "Box/Submit", frame);
  }
  return true;
}

// Pages to the item, buys it, selects it, and goes back; each press once, whatever came of it.
void AutoplayBot::PlayGarage(Input& input, std::uint64_t frame, SceneObject& panel, Errand& errand) {
  const GarageView g = errand.garage == Garage::Vehicles ? ViewOf(vehicles_.Get()) : ViewOf(weapons_.Get());
  const SavedPrefs& prefs = engine_.Prefs();
  const int count = g.Count();
  if (count > 0 && g.shown != errand.index) {
    const int ahead = ((errand.index - g.shown) % count + count) % count;  // presses of NEXT
    TapWhenReady(input, ahead <= count - ahead ? g.next : g.prev, frame);
    return;
  }
  if (errand.buy) {
    errand.buy = false;
    if (!g.Owned(prefs, errand.index) && TapWhenReady(input, g.buy, frame)) return;
  }
  if (errand.select) {
    errand.select = false;
    if (g.Owned(prefs, errand.index) && TapWhenReady(input, &panel, "Select", frame)) return;
  }
  if (TapWhenReady(input, &panel, "Back", frame)) ++errandAt_;
}

// The driving tips page by page to their close, as a new player reads them.
bool AutoplayBot::PlayTutorial(Input& input, std::uint64_t frame) {
  const TutorialManager* tutorial = tutorial_.Get();
  if (!tutorial || !Open(tutorial->wholeUI)) return false;
  const bool last = tutorial->panelID + 1 >= static_cast<int>(tutorial->arrayOfPanels.size());
  TapWhenReady(input, tutorial->wholeUI.Get(), last ? "Box/Close" : "Box/Next", frame);
  return true;
}
