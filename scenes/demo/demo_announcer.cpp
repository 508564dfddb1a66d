/*
 * On start it counts one more run in the saved preferences, then sets off a routine, a delayed
 * call and a repeating call, which run side by side and leave their results in the public fields.
 */
#include "scenes/demo/demo_announcer.h"

#include <climits>
#include <optional>

#include "core/engine.h"
#include "core/log.h"
#include "core/saved_prefs.h"
#include "progress/saved_keys.h"

void DemoAnnouncer::OnStart() {
  SavedPrefs& prefs = GetEngine().Prefs();
  if (const std::optional<int> before = prefs.IntToChange(SavedKeys::DemoRuns)) {
    // A count of 4 becomes 5; at INT_MAX it stays, as adding one would overflow.
    const int runs = *before < INT_MAX ? *before + 1 : *before;
    prefs.SetInt(SavedKeys::DemoRuns, runs);
    Log::Info("demo: run number ", runs, " in this save");
  }
  StartRoutine(Countdown(1));
  Invoke("Announce", announceAfter);
  InvokeRepeating("Tick", 1, 1);
}

Routine DemoAnnouncer::Countdown(float seconds) {
  co_await WaitSeconds(seconds);
  Log::Info("routine: ", seconds, " s of play passed at t=", Time().time);
  co_await NextFrame();
  routineDone = true;
}

void DemoAnnouncer::Announce() {
  announced = true;
  Log::Info("delayed call: Announce ran at t=", Time().time);
}

void DemoAnnouncer::Tick() { ++ticks; }
