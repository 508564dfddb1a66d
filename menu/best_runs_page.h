// BestRunsPage — the menu's page of the ten best runs: each run's place, date, distance in metres,
// score, vehicle, weapon, district and how it ended, read from the store each time the page
// opens, and a line of its own while no run is kept. WATCH BEST plays the best run once something
// can play it (watchBest set): until then its button stays hidden.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"

class SceneObject;
class UiButton;
class UiText;
struct BestRun;

class BestRunsPage : public Behaviour {
 public:
  static constexpr int kColumns = 8;  // place, date, metres, score, vehicle, weapon, district, ended
  struct Row {
    Ref<SceneObject> row;  // hidden when the table holds fewer runs
    std::array<Ref<UiText>, kColumns> cells;
  };
  std::vector<Row> rows;          // top to bottom, one per place
  Ref<SceneObject> emptyNote;     // shown while no run is kept
  Ref<UiButton> watchButton;      // shown while watchBest is set and a run is kept
  std::function<void()> watchBest;  // plays the best run
  // Why the best run could not be played (empty: nothing went wrong), shown under the table.
  std::function<const std::string&()> watchRefusal;
  // The refusal was of a file that holds another run than the table's best (progress restored
  // from elsewhere): the page says so rather than that it cannot be played.
  std::function<bool()> watchAnotherRun;
  // The refusal was of a file recorded under other rules (an older or newer tuning of the game).
  std::function<bool()> watchOtherRules;
  Ref<UiText> watchNote;

  void OnEnable() override { Fill(); }
  void OnFrame() override;
  void Fill();        // the rows from the store
  void WatchBest();   // the watch button's click

  // What a row shows of a stored run, column by column.
  static std::array<std::string, kColumns> Cells(int place, const BestRun& run);
  static std::string EndedText(std::string_view cause);  // "damage" → "WRECKED" …
  static constexpr const char* kOtherRulesNote = "THIS REPLAY WAS RECORDED UNDER OTHER RULES";

 private:
  void ShowWatch();
  bool asked_ = false;  // WATCH BEST was pressed since the page opened
};
