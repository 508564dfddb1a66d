/*
 * Runs a coin wheel whose outcome is settled before anything moves. Spin draws a segment, commits
 * the timer start and the coins together, and only then works out a path of angles; OnFrame walks
 * the needle along it and Stop ends it on the drawn segment. Settle takes the same end early. Show
 * turns each angle into pictures and ticks.
 */
#include "menu/prize_wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/audio_player.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_image.h"
#include "core/ui_text.h"
#include "menu/cool_down_timer.h"
#include "menu/game_manager.h"
#include "progress/coin_bank.h"

int PrizeWheel::Prize() const {
  if (prizeIndex_ < 0 || prizeIndex_ >= static_cast<int>(prizes.size())) return 0;
  return prizes[static_cast<std::size_t>(prizeIndex_)];
}

int PrizeWheel::SegmentAt(float angle) const {
  const int n = static_cast<int>(prizes.size());
  if (n == 0) return -1;
  const float turn = angle - 360 * std::floor(angle / 360);
  // With 8 prizes a segment is 45 degrees: -10 wraps to 350 and gives 7. The clamp catches a wrap
  // that rounds up to 360, which would index one past the end.
  return std::clamp(static_cast<int>(turn / (360.0f / static_cast<float>(n))), 0, n - 1);
}

void PrizeWheel::Play(const AudioClip* clip) {
  if (AudioPlayer* s = sound.Get(); s && clip) s->PlayOneShot(*clip);
}

void PrizeWheel::Show(float angle) {
  angle_ = angle;
  const int segment = SegmentAt(angle);
  if (segment != shownSegment_) {
    // Silent for the first segment ever shown and for the final Show, as Stop clears spinning_
    // before it.
    if (shownSegment_ >= 0 && spinning_) Play(tickSound);
    shownSegment_ = segment;
    if (UiImage* l = lit.Get(); l && segment >= 0 && segment < static_cast<int>(litPictures.size()))
      l->picture = litPictures[static_cast<std::size_t>(segment)];
  }
  if (const int count = static_cast<int>(needlePictures.size()); count > 0) {
    const float step = 360.0f / static_cast<float>(count);
    // The remainder brings the last half step back to picture 0: with 36 pictures, 356 degrees
    // rounds to 36, then 0.
    const int k = static_cast<int>(std::lround((angle - 360 * std::floor(angle / 360)) / step)) % count;
    if (k != shownNeedle_) {
      shownNeedle_ = k;
      if (UiImage* n = needle.Get()) n->picture = needlePictures[static_cast<std::size_t>(k)];  // same length: no allocation
    }
  }
}

void PrizeWheel::Spin() {
  CoolDownTimer* t = timer.Get();
  if (!t || !t->Ready() || spinning_) {
    Log::Info("the spin is not ready");
    return;
  }
  if (prizes.empty()) {
    Log::Error("the prize wheel has no segments: no spin");
    return;
  }
  SavedPrefs& prefs = GetEngine().Prefs();
  if (!CoinBank(prefs).Readable()) {
    Log::Error("the spin's prize could not be stored: nothing changed, the spin stays ready");
    return;
  }
  const int drawn = Rng().Range(0, static_cast<int>(prizes.size()));
  const int coins = prizes[static_cast<std::size_t>(drawn)];
  // Kept because Start_Timer runs before the commit, and a refused commit needs the earlier time
  // back.
  const std::uint64_t before = t->lastspintime;
  {
    SavedPrefs::Batch spin(prefs);
    t->Start_Timer();
    CoinBank(prefs).Add(coins);
    if (!spin.Commit()) {
      t->UndoStart(before, true);
      Log::Error("the spin could not be stored: nothing changed, the spin stays ready");
      return;
    }
  }
  if (GameManager* g = game.Get()) g->CurrentCoins();
  prizeIndex_ = drawn;
  Log::Info("spin won ", coins, " coins");
  const float segment = 360.0f / static_cast<float>(prizes.size());
  from_ = angle_ - 360 * std::floor(angle_ / 360);
  // Aims at the segment's middle: 8 prizes, drawn 2 and 4 turns give 1440 + 112.5 = 1552.5. At
  // least one whole turn keeps to_ above from_, so the needle never runs backwards.
  to_ = static_cast<float>(std::max(1, turns)) * 360 + (static_cast<float>(drawn) + 0.5f) * segment;
  elapsed_ = 0;
  spinning_ = true;
  if (UiText* r = result.Get()) r->SetText("GOOD LUCK!");
  if (SceneObject* d = dialog.Get()) d->SetActive(true);
  Show(from_);
}

void PrizeWheel::OnFrame() {
  if (!spinning_) return;
  elapsed_ += Time().deltaTime;
  const float u = spinSeconds > 0 ? std::min(1.0f, elapsed_ / spinSeconds) : 1.0f;
  const float eased = 1 - (1 - u) * (1 - u) * (1 - u);  // fast at first, slowing to a stop
  Show(from_ + (to_ - from_) * eased);
  if (u >= 1) Stop();
}

void PrizeWheel::Settle() {
  if (spinning_) Stop();
}

void PrizeWheel::Stop() {
  spinning_ = false;
  Show(to_);
  // Back within one turn, since Show has just set angle_ to the full to_.
  angle_ = to_ - 360 * std::floor(to_ / 360);
  Play(winSound);
  const int n = std::snprintf(text_, sizeof text_, "YOU WON %d COINS", Prize());
  if (UiText* r = result.Get(); r && n > 0) r->SetText(std::string_view(text_, static_cast<std::size_t>(n)));
}
