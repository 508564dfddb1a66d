#include "services/house_ad_stage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/canvas.h"
#include "core/engine.h"
#include "core/event_system.h"
#include "core/input.h"
#include "core/random.h"
#include "core/saved_prefs.h"
#include "core/scene_object.h"
#include "core/ui_button.h"
#include "core/ui_image.h"
#include "core/ui_modal.h"
#include "core/ui_press_guard.h"
#include "core/ui_rect.h"
#include "core/ui_text.h"
#include "progress/player_settings.h"
#include "progress/saved_keys.h"
#include "run/brx_game_controller.h"
#include "services/interstitial_cap.h"

namespace {
// What the card counts down to: the reward, or the close control of an advert nobody asked for.
const char* CountdownFormat(HouseAdStage::CardKind kind) {
  return kind == HouseAdStage::CardKind::Rewarded ? "Reward in %d" : "Close in %d";
}
// The menus' own colours, so that the house adverts look like the game.
constexpr Vec4 kPanel{0.06f, 0.07f, 0.09f, 0.95f};
constexpr Vec4 kCardTint{1, 1, 1, 0.06f};
constexpr Vec4 kOrange{0.95f, 0.45f, 0.15f, 1};
constexpr Vec4 kGold{0.85f, 0.65f, 0.15f, 1};
constexpr Vec4 kGrey{0.32f, 0.33f, 0.37f, 1};
constexpr Vec4 kGreen{0.18f, 0.6f, 0.28f, 1};
constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kFaint{1, 1, 1, 0.55f};
constexpr Vec4 kDim{0.02f, 0.02f, 0.03f, 0.92f};
constexpr Vec4 kTitleSky{0.04f, 0.04f, 0.06f, 0.98f};
constexpr Vec4 kStripBack{0.02f, 0.02f, 0.03f, 1};  // the rest of a banner's strip, beside it

constexpr double kSettingEvery = 0.25;  // seconds between two reads of the adverts setting
constexpr float kClickToastSeconds = 2.5f;
constexpr int kOfferwallRows = 4;
constexpr float kLeastFont = 16;  // canvas units: 12 px at the smallest scale, a 3 : 4 window's
// Upright, a card's box is narrower and taller: its rows keep to this width.
constexpr Vec2 kBoxUpright{680, 640};
constexpr float kRowUpright = 640;

SceneObject& Child(SceneObject& parent, const char* name) { return parent.GetEngine().CreateObject(name, &parent); }

// Panels let the pointer through unless asked otherwise, so decorations such as bands and badges
// don't block the button they lie on.
SceneObject& Panel(SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, Vec4 color,
                   bool takesPointer = false) {
  SceneObject& o = Child(parent, name);
  o.Add<UiRect>().Place(anchor, at, size);
  auto& image = o.Add<UiImage>();
  image.color = color;
  image.raycastTarget = takesPointer;
  return o;
}

UiText& Label(SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, std::string_view text,
              float fontSize, Vec4 color = kWhite, UiText::Align align = UiText::Align::Center) {
  SceneObject& o = Child(parent, name);
  o.Add<UiRect>().Place(anchor, at, size);
  auto& t = o.Add<UiText>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  t.align = align;
  t.overflow = UiText::Overflow::Shrink;
  return t;
}

// A label spanning a share of its parent (anchors min … max).
UiText& SpanLabel(SceneObject& parent, const char* name, Vec2 min, Vec2 max, std::string_view text, float fontSize,
                  Vec4 color, UiText::Align align) {
  // The zero place and size are only placeholders; Stretch then sets the real span.
  UiText& t = Label(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, text, fontSize, color, align);
  t.Get<UiRect>()->Stretch(min, max);
  return t;
}

// A label from x0 to x1 and y0 to y1 of its parent (shares), left and right units in from those edges.
UiText& RowLabel(SceneObject& parent, const char* name, Vec2 x, Vec2 y, float left, float right, std::string_view text,
                 float fontSize, Vec4 color, UiText::Align align) {
  // Here x and y are pairs of shares, from and to, not points. With left 84 and right 8 the label
  // is 92 units narrower than its span and its centre moves 38 to the right, which leaves exactly
  // 84 and 8 free at the two ends.
  UiText& t = Label(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, text, fontSize, color, align);
  auto* r = t.Get<UiRect>();
  r->anchorMin = {x.x, y.x};
  r->anchorMax = {x.y, y.y};
  r->sizeDelta = {-(left + right), 0};
  r->anchoredPosition = {(left - right) * 0.5f, 0};
  return t;
}

// Where a widget sits on a screen taller than wide.
void Upright(SceneObject& o, Vec2 anchor, Vec2 at, Vec2 size) { o.Get<UiRect>()->PlaceInPortrait(anchor, at, size); }
void Upright(UiText& t, Vec2 anchor, Vec2 at, Vec2 size) { Upright(t.Owner(), anchor, at, size); }

UiButton& Button(SceneObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, const char* caption, Vec4 color) {
  SceneObject& o = Panel(parent, name, anchor, at, size, color, true);
  auto& b = o.Add<UiButton>();
  Label(o, "Caption", {0.5f, 0.5f}, {0, 0}, size, caption, size.y * 0.45f);
  return b;
}

void Badge(SceneObject& parent, Vec2 anchor, Vec2 at, float height) {
  SceneObject& badge = Panel(parent, "Badge", anchor, at, {height * 2, height}, kGold);
  Label(badge, "Caption", {0.5f, 0.5f}, {0, 0}, {height * 2, height}, "AD", std::max(kLeastFont, height * 0.7f),
        Vec4{0.08f, 0.06f, 0.02f, 1});
}

std::string_view LineOf(const HouseOffer& offer, bool brief) {
  return brief && !offer.shortLine.empty() ? offer.shortLine : offer.line;
}

const char* Header(HouseAdStage::CardKind kind) {
  switch (kind) {
    case HouseAdStage::CardKind::Rewarded: return "WATCH TO EARN YOUR REWARD";
    case HouseAdStage::CardKind::Offerwall: return "OFFERS";
    default: return "SPONSORED BY BRIXVALE";
  }
}
}  // namespace

HouseAdStage::HouseAdStage(const HouseAdSettings& settings, Random& fillDraws, InterstitialCap& cap,
                           const std::vector<HouseOffer>& offers)
    : settings_(settings), fillDraws_(fillDraws), cap_(cap), offers_(offers) {
  queue_.reserve(64);
  due_.reserve(64);
  banners_.reserve(8);
  toasts_.reserve(8);
}

// [SECTION] what the networks share ------------------------------------------------------------

bool HouseAdStage::Fills() {
  // The two ends are settled without a draw, so they don't advance the generator. In between, at
  // 0.9, a draw of 0.42 fills and one of 0.95 does not.
  if (settings_.fill >= 1) return true;
  if (settings_.fill <= 0) return false;
  return fillDraws_.Value() < settings_.fill;
}

bool HouseAdStage::AdvertsOn() const { return PlayerSettings::AdvertsOn(GetEngine().Prefs()); }

bool HouseAdStage::Consented() const { return GetEngine().Prefs().HasKey(SavedKeys::PP_aggred); }

const HouseOffer& HouseAdStage::NextOffer() {
  static const HouseOffer kTitle{"BRIXVALE", "ONE STREET. NO END. NO BRAKES.", ""};
  const SavedPrefs& prefs = GetEngine().Prefs();
  for (std::size_t tried = 0; tried < offers_.size(); ++tried) {
    const HouseOffer& offer = offers_[nextOffer_++ % offers_.size()];
    if (offer.ForSale(prefs)) return offer;
  }
  return kTitle;
}

int HouseAdStage::OffersForSale() const {
  const SavedPrefs& prefs = GetEngine().Prefs();
  return static_cast<int>(std::count_if(offers_.begin(), offers_.end(), [&](const HouseOffer& o) { return o.ForSale(prefs); }));
}

// [SECTION] events -----------------------------------------------------------------------------

void HouseAdStage::Post(float seconds, std::function<void()> event) {
  // An empty function is dropped here, since calling it later would throw.
  if (!event) return;
  const FrameTime& t = GetEngine().Time();
  // Negative, infinite and NaN delays all become 0, which still means a later frame and not this
  // one.
  const double wait = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  queue_.push_back({t.unscaledTime + wait, t.frameCount, nextSeq_++, std::move(event)});
}

// Splits the queue in one pass: due events move to due_, the rest close up in place and keep their
// order. Only then are the due ones sorted and called.
void HouseAdStage::RaiseDue() {
  if (queue_.empty()) return;
  const FrameTime& t = GetEngine().Time();
  const double now = t.unscaledTime + 1e-6;  // sixty frames of 1/60 may add up to a hair under a second
  std::size_t kept = 0;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    Queued& q = queue_[i];
    // Both tests are needed: the time test alone would let an event posted with delay 0 earlier in
    // this frame be raised at once.
    if (q.frame < t.frameCount && q.due <= now) {
      due_.push_back(std::move(q));
    } else {
      // Skipped while nothing has been taken out yet, because moving an element onto itself could
      // lose its function.
      if (kept != i) queue_[kept] = std::move(q);
      ++kept;
    }
  }
  queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(kept), queue_.end());
  // Earliest first, same times in posting order. Insertion sort: the batch is small, and it needs no buffer.
  for (std::size_t i = 1; i < due_.size(); ++i)
    for (std::size_t k = i; k > 0 && (due_[k - 1].due > due_[k].due || (due_[k - 1].due == due_[k].due && due_[k - 1].seq > due_[k].seq)); --k)
      std::swap(due_[k - 1], due_[k]);
  // The events run from due_, so a Post made by one of them can grow queue_ without moving the
  // function that is running.
  for (std::size_t i = 0; i < due_.size(); ++i) due_[i].event();  // may post more: they wait in queue_
  due_.clear();
}

// [SECTION] cards ------------------------------------------------------------------------------

bool HouseAdStage::ShowCard(Card card) {
  if (CardShowing()) return false;
  card_ = ShownCard{};
  card_.card = std::move(card);
  card_.shownFrame = GetEngine().FrameCount();
  BuildCard(card_);
  GetEngine().HoldTime();
  GetEngine().GetInput().Hold();
  GetEngine().Audio().DuckMusic(true);  // the advert speaks over the game's music
  card_.holding = true;
  // The card's controls need an event system; a scene without one (the splash) borrows the stage's.
  if (EventSystem* own = ownEvents_.Get(); own && !GetEngine().Events()) own->SetEnabled(true);
  if (card_.card.closeAfter <= 0) ShowClose();
  return true;
}

bool HouseAdStage::CloseShowing() const {
  const SceneObject* close = card_.close.Get();
  return close && close->ActiveSelf();
}

// Closes only when the close control shows, so a press of Cancel or a call during the countdown
// changes nothing and returns false.
bool HouseAdStage::CloseCard() {
  if (!CloseShowing()) return false;
  // Taken out before EndCard, which resets the whole card along with its callbacks. By the time it
  // is raised, the holds are released and another card may be shown.
  std::function<void()> closed = std::move(card_.card.onClosed);
  EndCard();
  if (closed) Post(0, std::move(closed));
  return true;
}

void HouseAdStage::EndCard() {
  if (SceneObject* root = card_.root.Get()) {
    root->SetActive(false);  // its modal lets go of the focus now
    GetEngine().Destroy(*root);
  }
  if (card_.holding) {
    GetEngine().ReleaseTime();
    GetEngine().GetInput().Release();
    GetEngine().Audio().DuckMusic(false);
  }
  if (EventSystem* own = ownEvents_.Get()) own->SetEnabled(false);
  card_ = ShownCard{};
}

void HouseAdStage::ShowClose() {
  if (SceneObject* close = card_.close.Get()) {
    close->SetActive(true);
    // Enter closes the card once it can, even after a press on the advert took the focus.
    if (EventSystem* events = GetEngine().Events()) events->SetSelected(close);
  }
  // The countdown makes way for the close control, which sits at the same edge of the card.
  if (SceneObject* countdown = card_.countdown.Get()) countdown->SetActive(false);
  if (card_.card.kind == CardKind::Rewarded)
    if (SceneObject* header = card_.root.Get() ? card_.root->Find("Box/Kind") : nullptr)
      if (auto* text = header->Get<UiText>()) {
        text->SetText("REWARD EARNED");
        text->color = kGreen;
      }
  // Fills the bar for a card with no countdown as well, where TickCard never moves it from 0.
  if (UiImage* progress = card_.progress.Get()) progress->SetFillAmount(1);
  if (card_.card.onCountdownEnd) Post(0, card_.card.onCountdownEnd);
}

// Runs in one of two modes: while the countdown lasts it only counts, and once the close control
// shows it only listens for Cancel.
void HouseAdStage::TickCard() {
  if (!CardShowing() || GetEngine().FrameCount() == card_.shownFrame) return;
  if (CloseShowing()) {
    Input& in = GetEngine().GetInput();
    // ShowCard put the input on hold for the game; for this scope the stage can still read the
    // Cancel button through that hold.
    const Input::PassThrough through(in);
    if (in.GetButtonDown("Cancel")) CloseCard();
    return;
  }
  // Unscaled time, since the card itself holds the game's time and a scaled countdown would not
  // move.
  card_.elapsed += GetEngine().Time().unscaledDeltaTime;
  const float left = card_.card.closeAfter - card_.elapsed;
  // closeAfter is above 0 here: a card with 0 or less got its close control in ShowCard and
  // returned above.
  if (UiImage* progress = card_.progress.Get()) progress->SetFillAmount(card_.elapsed / card_.card.closeAfter);
  if (UiText* text = card_.countdownText.Get()) {
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; 0 is reached only when the time is
    // up.
    const int number = static_cast<int>(std::ceil(std::max(0.0f, left)));
    // The text is rebuilt only when the whole number changes, not each frame. The start value of
    // -1 matches no countdown number, so the first tick writes it.
    if (number != card_.shownNumber) {
      card_.shownNumber = number;
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, CountdownFormat(card_.card.kind), number);
      text->SetText(buffer);
    }
  }
  if (left <= 0) ShowClose();
}

void HouseAdStage::BuildCard(ShownCard& shown) {
  const CardKind kind = shown.card.kind;
  SceneObject& root = Panel(*cardLayer_, "Card", {0.5f, 0.5f}, {0, 0}, {0, 0}, kind == CardKind::AppOpen ? kTitleSky : kDim, true);
  root.Get<UiRect>()->Stretch();  // the backdrop takes the pointer: nothing behind can be pressed
  auto& modal = root.Add<UiModal>();
  shown.root = root;

  auto onBody = [stage = Ref<HouseAdStage>(this)](const std::string& title) {
    return [stage, title] {
      HouseAdStage* s = stage.Get();
      if (!s || !s->CardShowing()) return;
      if (s->card_.card.onClicked) s->Post(0, s->card_.card.onClicked);
      s->Toast("FIND IT IN THE START MENU", title, kClickToastSeconds);
    };
  };

  SceneObject* frame = &root;
  if (kind == CardKind::AppOpen) {
    // The game's title card.
    Badge(root, {0, 1}, {60, -40}, 40);
    // Upright, a toast spans nearly the whole width of the top: the badge stands over the title.
    Upright(*root.FindChild("Badge"), {0.5f, 0.5f}, {-290, 250}, {80, 40});
    SceneObject& body = Panel(root, "Advert", {0.5f, 0.5f}, {0, 40}, {1000, 260}, Vec4{0}, true);
    Upright(body, {0.5f, 0.5f}, {0, 60}, {680, 300});
    body.Add<UiButton>().onClick.Add(onBody("BRIXVALE"));
    body.Add<UiPressGuard>();  // a tap meant for the game under a card that just came up opens no offer
    Upright(Label(body, "Title", {0.5f, 0.5f}, {0, 40}, {960, 150}, "BRIXVALE", 120, kOrange), {0.5f, 0.5f}, {0, 50},
            {660, 150});
    Upright(Label(body, "Tagline", {0.5f, 0.5f}, {0, -70}, {900, 50}, "ONE STREET. NO END. NO BRAKES.", 30,
                  Vec4{0.9f, 0.88f, 0.82f, 1}),
            {0.5f, 0.5f}, {0, -80}, {660, 50});
    shown.body = body;
  } else {
    SceneObject& box = Panel(root, "Box", {0.5f, 0.5f}, {0, 0}, {820, 520}, kPanel);
    Upright(box, {0.5f, 0.5f}, {0, 0}, kBoxUpright);
    frame = &box;
    Badge(box, {0, 1}, {50, -30}, 32);
    Upright(Label(box, "Kind", {0.5f, 1}, {0, -34}, {560, 32}, Header(kind), 22, kFaint), {0.5f, 1}, {0, -80},
            {kRowUpright, 32});  // under the badge: the row beside it is too narrow
    if (kind == CardKind::Offerwall) {
      const int rows = std::clamp(OffersForSale(), 1, kOfferwallRows);
      for (int i = 0; i < rows; ++i) {
        const HouseOffer& offer = NextOffer();
        SceneObject& row = Panel(box, "Offer", {0.5f, 1}, {0, -112.0f - i * 86.0f}, {740, 74}, kCardTint, true);
        Upright(row, {0.5f, 1}, {0, -150.0f - i * 86.0f}, {kRowUpright, 74});
        row.Add<UiButton>().onClick.Add(onBody(offer.title));
        row.Add<UiPressGuard>();
        SpanLabel(row, "Title", {0.04f, 0.45f}, {0.96f, 1}, offer.title, 28, kOrange, UiText::Align::Left);
        SpanLabel(row, "Line", {0.04f, 0}, {0.96f, 0.5f}, offer.line, 20, kWhite, UiText::Align::Left).overflow =
            UiText::Overflow::Ellipsis;  // never shrunk below a readable size
        if (i == 0) shown.body = row;
      }
    } else {
      const HouseOffer& offer = NextOffer();
      SceneObject& body = Panel(box, "Advert", {0.5f, 0.5f}, {0, 40}, {740, 250}, kCardTint, true);
      Upright(body, {0.5f, 0.5f}, {0, 30}, {kRowUpright, 280});
      body.Add<UiButton>().onClick.Add(onBody(offer.title));
      body.Add<UiPressGuard>();
      Upright(Label(body, "Title", {0.5f, 0.5f}, {0, 36}, {700, 90}, offer.title, 64, kOrange), {0.5f, 0.5f}, {0, 40},
              {kRowUpright - 40, 90});
      Upright(Label(body, "Line", {0.5f, 0.5f}, {0, -44}, {700, 40}, offer.line, 26), {0.5f, 0.5f}, {0, -50},
              {kRowUpright - 40, 40});
      shown.body = body;
      if (kind == CardKind::Rewarded) {
        SceneObject& back = Panel(box, "ProgressBack", {0.5f, 0}, {0, 128}, {740, 10}, Vec4{0, 0, 0, 0.45f});
        Upright(back, {0.5f, 0}, {0, 128}, {kRowUpright, 10});
        SceneObject& fill = Child(back, "Progress");
        fill.Add<UiRect>().Stretch();
        auto& bar = fill.Add<UiImage>();
        bar.color = kOrange;
        bar.raycastTarget = false;
        bar.fillMethod = UiImage::Fill::Horizontal;
        bar.SetFillAmount(0);
        shown.progress = bar;
      }
    }
  }

  UiButton& close = Button(*frame, "Close", {0.5f, 0}, {0, kind == CardKind::AppOpen ? 90.0f : 62.0f}, {240, 64}, "CLOSE", kGrey);
  close.onClick.Add([stage = Ref<HouseAdStage>(this)] {
    if (HouseAdStage* s = stage.Get()) s->CloseCard();
  });
  close.Owner().SetActive(false);
  shown.close = close.Owner();
  modal.firstSelected = close.Owner();
  UiText& countdown = Label(*frame, "Countdown", {0.5f, 0}, {0, 62}, {400, 44}, "", 30, kFaint);
  if (shown.card.closeAfter > 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, CountdownFormat(kind), static_cast<int>(std::ceil(shown.card.closeAfter)));
    countdown.SetText(buffer);
  }
  shown.countdown = countdown.Owner();
  shown.countdownText = countdown;
}

// [SECTION] banners ----------------------------------------------------------------------------

float HouseAdStage::SmartHeight(Vec2 canvas) { return canvas.y > 720 ? 90.0f : 50.0f; }

std::uint64_t HouseAdStage::ShowBanner(Vec2 size, bool top) {
  const std::uint64_t id = nextBanner_++;
  const HouseOffer& offer = NextOffer();
  SceneObject& root = Panel(*bannerLayer_, "Banner", {0.5f, top ? 1.0f : 0.0f}, {0, 0}, size, kPanel);
  root.Get<UiRect>()->pivot = {0.5f, top ? 1.0f : 0.0f};
  SceneObject& band = Panel(root, "Band", {0, 0.5f}, {0, 0}, {4, 0}, kOrange);
  band.Get<UiRect>()->Stretch({0, 0}, {0, 1});
  band.Get<UiRect>()->sizeDelta = {4, 0};
  band.Get<UiRect>()->anchoredPosition = {2, 0};
  const Vec2 canvas = bannerLayer_->Get<Canvas>()->Size();
  const float h = size.y > 0 ? size.y : SmartHeight(canvas);
  const float w = size.x > 0 ? size.x : canvas.x;
  UiText* title;
  UiText* line;
  bool brief = false;
  if (h >= 120) {  // a medium rectangle: the offer stacked
    Badge(root, {0, 1}, {36, -20}, 24);
    title = &SpanLabel(root, "Title", {0.06f, 0.42f}, {0.94f, 0.8f}, offer.title, 40, kOrange, UiText::Align::Center);
    line = &SpanLabel(root, "Line", {0.06f, 0.12f}, {0.94f, 0.42f}, offer.line, 18, kWhite, UiText::Align::Center);
  } else {
    const float badge = std::min(h * 0.5f, 30.0f);
    Badge(root, {0, 0.5f}, {12 + badge, 0}, badge);
    const float left = 24 + badge * 2;
    if (w >= 600) {  // a wide strip: title and line side by side
      // The line is the longer: it takes the larger share.
      title = &RowLabel(root, "Title", {0, 0.4f}, {0, 1}, left, 8, offer.title, h * 0.42f, kOrange, UiText::Align::Left);
      line = &RowLabel(root, "Line", {0.4f, 1}, {0, 1}, 8, 16, offer.line, std::max(kLeastFont, h * 0.32f), kWhite,
                       UiText::Align::Left);
    } else {  // a narrow one: the line's short form under the title, large enough to read on a small screen
      brief = true;
      title = &RowLabel(root, "Title", {0, 1}, {0.5f, 1}, left, 10, offer.title, std::max(kLeastFont, h * 0.4f), kOrange,
                        UiText::Align::Left);
      line = &RowLabel(root, "Line", {0, 1}, {0, 0.5f}, left, 10, LineOf(offer, brief), std::max(kLeastFont, h * 0.34f),
                       kWhite, UiText::Align::Left);
    }
    // A strip's room is its own: a long offer ends in "…" rather than shrinking out of reading.
    title->overflow = line->overflow = UiText::Overflow::Ellipsis;
  }
  banners_.push_back({id, root, size, top, true, brief, &offer, *title, *line});
  root.SetActive(advertsOn_);
  LayOutBanners();
  return id;
}

// Keeps the network's wish apart from the adverts setting; a strip is active only when both agree.
// A show made while adverts are off is remembered and takes effect later.
void HouseAdStage::SetBannerShown(std::uint64_t id, bool shown) {
  for (Banner& b : banners_)
    if (b.id == id && b.shown != shown) {
      b.shown = shown;
      if (SceneObject* root = b.root.Get()) root->SetActive(shown && advertsOn_);
      LayOutBanners();
    }
}

void HouseAdStage::RemoveBanner(std::uint64_t id) {
  for (Banner& b : banners_)
    if (b.id == id)
      if (SceneObject* root = b.root.Get()) GetEngine().Destroy(*root);
  // Erased before the layout, so the removed strip leaves no gap among those that remain. An
  // unknown id removes nothing.
  std::erase_if(banners_, [id](const Banner& b) { return b.id == id; });
  LayOutBanners();
}

SceneObject* HouseAdStage::BannerObject(std::uint64_t id) const {
  for (const Banner& b : banners_)
    if (b.id == id) return b.root.Get();
  return nullptr;
}

bool HouseAdStage::BannerVisible(std::uint64_t id) const {
  const SceneObject* root = BannerObject(id);
  return root && root->ActiveInHierarchy();
}

// Each edge's banners one above the other, in the order they came; a smart banner spans the width.
void HouseAdStage::LayOutBanners() {
  const auto* canvas = bannerLayer_ ? bannerLayer_->Get<Canvas>() : nullptr;
  if (!canvas) return;
  laidOutFor_ = canvas->Size();
  const float smartHeight = SmartHeight(laidOutFor_);
  float offset[2] = {0, 0};
  for (const Banner& b : banners_) {
    SceneObject* root = b.root.Get();
    if (!root || !root->ActiveSelf()) continue;
    auto* rect = root->Get<UiRect>();
    const float edge = b.top ? 1.0f : 0.0f;
    const bool smart = b.size.x <= 0;
    const float height = smart ? smartHeight : b.size.y;
    rect->anchorMin = {smart ? 0.0f : 0.5f, edge};
    rect->anchorMax = {smart ? 1.0f : 0.5f, edge};
    rect->sizeDelta = {smart ? 0.0f : b.size.x, height};
    float& used = offset[b.top ? 1 : 0];
    rect->anchoredPosition = {0, b.top ? -used : used};
    used += height;
  }
  topBanners_ = offset[1];
  // Each edge's banners take a strip of the whole width: the game lays out in the rest.
  const float edges[2] = {0, 1};
  for (int i = 0; i < 2; ++i)
    if (SceneObject* back = stripBacks_[i].Get()) {
      back->SetActive(offset[i] > 0);
      auto* rect = back->Get<UiRect>();
      rect->anchorMin = {0, edges[i]};
      rect->anchorMax = {1, edges[i]};
      rect->pivot = {0.5f, edges[i]};
      rect->sizeDelta = {0, offset[i]};
    }
  const float scale = canvas->ScaleFactor();
  GetEngine().SetReservedStrips({offset[0] * scale, offset[1] * scale});
  LayOutToasts();  // below the banners at the top
}

// The strips follow the window at once: the game's layout reads them in this frame.
void HouseAdStage::FollowWindow() {
  const auto* canvas = bannerLayer_ ? bannerLayer_->Get<Canvas>() : nullptr;
  if (canvas && canvas->Size() != laidOutFor_) LayOutBanners();
}

void HouseAdStage::CheckAdvertsSetting() {
  const double now = GetEngine().Time().unscaledTime;
  if (now < nextSettingCheck_) return;
  nextSettingCheck_ = now + kSettingEvery;
  CheckBannerOffers();
  const bool on = AdvertsOn();
  if (on == advertsOn_) return;
  advertsOn_ = on;
  for (const Banner& b : banners_)
    if (SceneObject* root = b.root.Get()) root->SetActive(b.shown && advertsOn_);
  LayOutBanners();
}

void HouseAdStage::CheckBannerOffers() {
  const SavedPrefs& prefs = GetEngine().Prefs();
  for (Banner& b : banners_) {
    if (b.offer->ForSale(prefs)) continue;
    b.offer = &NextOffer();
    if (UiText* t = b.title.Get()) t->SetText(b.offer->title);
    if (UiText* t = b.line.Get()) t->SetText(LineOf(*b.offer, b.brief));
  }
}

// [SECTION] toasts and notices -----------------------------------------------------------------

void HouseAdStage::Toast(std::string_view title, std::string_view line, float seconds) {
  SceneObject& root = Panel(*toastLayer_, "Toast", {0.5f, 1}, {0, 0}, {640, 84}, kPanel);
  root.Get<UiRect>()->pivot = {0.5f, 1};
  Panel(root, "Band", {0, 0.5f}, {3, 0}, {6, 84}, kOrange);
  // Replaces the shrinking that Label sets up: long text is cut short and keeps its size.
  SpanLabel(root, "Title", {0.04f, 0.5f}, {0.97f, 0.95f}, title, 26, kOrange, UiText::Align::Left).overflow = UiText::Overflow::Ellipsis;
  SpanLabel(root, "Line", {0.04f, 0.05f}, {0.97f, 0.5f}, line, 20, kWhite, UiText::Align::Left).overflow = UiText::Overflow::Ellipsis;
  // A time that is not finite becomes 0, so the toast goes at the next tick and doesn't stay for
  // good.
  toasts_.push_back({root, std::isfinite(seconds) ? seconds : 0, {}});
  LayOutToasts();
}

// Each toast is 84 high and the step is 96, a gap of 12. With 140 units of banners at the top, the
// first goes to -156 and the second to -252.
void HouseAdStage::LayOutToasts() {
  float y = -topBanners_ - 16;
  for (const Timed& t : toasts_)
    if (SceneObject* root = t.root.Get()) {
      root->Get<UiRect>()->anchoredPosition = {0, y};
      y -= 96;
    }
}

SceneObject* HouseAdStage::ToastObject(int index) const {
  return index >= 0 && index < ToastCount() ? toasts_[static_cast<std::size_t>(index)].root.Get() : nullptr;
}

// There is one notice at a time. A new one replaces the old at once, and the old one's onGone is
// still posted, so whoever waits for it is not left waiting.
void HouseAdStage::Notice(std::string_view text, float seconds, std::function<void()> onGone) {
  if (SceneObject* old = notice_.root.Get()) {
    GetEngine().Destroy(*old);
    if (notice_.onGone) Post(0, std::move(notice_.onGone));
  }
  SceneObject& root = Panel(*cardLayer_, "Notice", {0.5f, 0.5f}, {0, 0}, {560, 130}, kPanel);
  Panel(root, "Band", {0.5f, 1}, {0, -3}, {560, 6}, kOrange);
  Label(root, "Text", {0.5f, 0.5f}, {0, 0}, {520, 60}, text, 32);
  notice_ = {root, std::isfinite(seconds) ? seconds : 0, std::move(onGone)};
}

void HouseAdStage::TickTimed() {
  const float dt = GetEngine().Time().unscaledDeltaTime;
  bool gone = false;
  for (Timed& t : toasts_) {
    t.left -= dt;
    // Also catches a toast whose object was destroyed elsewhere, which would otherwise keep its
    // entry until its time ran out.
    if (t.left <= 0 || !t.root) {
      if (SceneObject* root = t.root.Get()) GetEngine().Destroy(*root);
      // The empty Ref marks the entry for the erase below; removing it here would upset the loop.
      t.root.Reset();
      gone = true;
    }
  }
  if (gone) {
    std::erase_if(toasts_, [](const Timed& t) { return !t.root; });
    LayOutToasts();
  }
  if (SceneObject* root = notice_.root.Get()) {
    notice_.left -= dt;
    if (notice_.left <= 0) {
      GetEngine().Destroy(*root);
      // Posted before the reset on the next line, which would drop the callback.
      if (notice_.onGone) Post(0, std::move(notice_.onGone));
      notice_ = {};
    }
  }
}

// [SECTION] life -------------------------------------------------------------------------------

SceneObject& HouseAdStage::Layer(const char* name, int order) {
  SceneObject& o = Child(Owner(), name);
  auto& canvas = o.Add<Canvas>();
  canvas.sortOrder = order;
  canvas.matchWidthOrHeight = 1;  // the short side, as the game's canvases: upright too
  canvas.keepsClearOfStrips = false;  // the stage draws in the strips, and its cards over everything
  o.Add<UiRect>().Stretch();
  return o;
}

void HouseAdStage::OnCreate() {
  bannerLayer_ = Layer("Banners", kBannerOrder);
  for (Ref<SceneObject>& back : stripBacks_) {  // made first: they draw under the banners
    SceneObject& o = Panel(*bannerLayer_, "StripBack", {0.5f, 0}, {0, 0}, {0, 0}, kStripBack);
    o.SetActive(false);
    back = o;
  }
  cardLayer_ = Layer("Cards", kCardOrder);
  // The title card's words and a card's box, whole on any window: scaled down rather than cut off.
  cardLayer_->Get<Canvas>()->minimumSize = {1040, 600};
  cardLayer_->Get<Canvas>()->portraitMinimumSize = {720, kBoxUpright.y + 40};
  toastLayer_ = Layer("Toasts", kToastOrder);
  auto& events = Owner().Add<EventSystem>();
  events.SetEnabled(false);
  ownEvents_ = events;
  advertsOn_ = AdvertsOn();
  nextSettingCheck_ = GetEngine().Time().unscaledTime + kSettingEvery;
}

void HouseAdStage::OnFrame() {
  const Brixvale::BRXGameController* run = Brixvale::BRXGameController::instance.Get();
  cap_.Advance(Time().deltaTime, run ? run->Owner().Id() : 0);
  RaiseDue();
  TickCard();
  TickTimed();
  CheckAdvertsSetting();
  FollowWindow();
}

void HouseAdStage::OnAppPause(bool paused) {
  if (onAppPause) onAppPause(paused);
}

void HouseAdStage::Shutdown() {
  SetEnabled(false);  // what it shared with its owner is gone: no more frames until it is freed
  queue_.clear();
  onAppPause = {};
  card_.card = Card{};
  EndCard();
  for (const Banner& b : banners_)
    if (SceneObject* root = b.root.Get()) GetEngine().Destroy(*root);
  banners_.clear();
  GetEngine().SetReservedStrips({});
  for (const Timed& t : toasts_)
    if (SceneObject* root = t.root.Get()) GetEngine().Destroy(*root);
  toasts_.clear();
  if (SceneObject* root = notice_.root.Get()) GetEngine().Destroy(*root);
  notice_ = {};
}

void HouseAdStage::OnDestroy() {
  // Going with the game: nothing more is raised, and the game gets its time and keys back.
  queue_.clear();
  if (card_.holding) {
    GetEngine().ReleaseTime();
    GetEngine().GetInput().Release();
    GetEngine().Audio().DuckMusic(false);
  }
  card_ = ShownCard{};
  notice_ = {};
  onAppPause = {};
  GetEngine().SetReservedStrips({});  // its banners go with it
}
