/*
 * Turns a recorded run into one string of bytes and back. Encode writes a magic, a version, the
 * state the run began from and how it ended, then four counted lists, and closes with a checksum
 * over all of it. Decode reads the fields in that same order, so a field added to one must be
 * added to the other at the same place, under a higher version. It judges in layers: magic,
 * version, checksum, structure, then the values themselves, and a ReplayFile comes out only when
 * each layer has passed.
 */
#include "core/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/frame_time.h"

namespace {

// From lo to hi; NaN is in no range.
bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

// A saved value's text as SavedPrefs::ForEach writes it: a whole 32-bit int, a finite float.
bool Readable(std::uint8_t type, const std::string& text) {
  const char* end = text.data() + text.size();
  // from_chars must use up the whole text: "12" passes, while "12 " and "1.5" stop early, an empty
  // text has no digits, and a number too big for an int reports an error.
  if (type == 0) {
    int v = 0;
    const auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc{} && r.ptr == end;
  }
  if (type == 1) {
    float v = 0;
    const auto r = std::from_chars(text.data(), end, v);
    // from_chars also accepts "inf" and "nan", hence the test for a finite value.
    return r.ec == std::errc{} && r.ptr == end && std::isfinite(v);
  }
  return type == 2;
}

// "damage", "fuel", "roadblock", "quit", or empty: a short word.
bool CauseWord(const std::string& cause) {
  if (cause.size() > 16) return false;
  for (char c : cause)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// What the tape records of each kind: a button by its path, or the advert's reward by its kind.
const char* EventProblem(const ReplayFile::Event& e) {
  if (e.path.empty()) return "an event on no object";
  if (e.kind != ReplayFile::EventKind::NamedCall)
    return e.op.empty() && e.number == 0 ? nullptr : "a button event carrying a call";
  if (e.op != ReplayFile::kRewardCall) return "a named call the game never records";
  // Within turns NaN away, and the comparison with floor turns away a fraction such as 0.5.
  if (!Within(e.number, 0, ReplayFile::kRewardKinds - 1) || e.number != std::floor(e.number))
    return "an advert's reward of an unknown kind";
  return nullptr;
}

// 64-bit FNV-1a. The bytes are taken as unsigned, since a signed char of 0x80 or more would spread
// its sign over the upper bits of h. A change to the constants or to the order of the two steps
// would make replays already saved fail their checksum.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  // The argument's type sets the width in the file, which is why bools, enums and list sizes are
  // cast at the call. Fields go in one at a time, so a struct's padding bytes never reach the
  // file.
  template <class T>
  void Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<char>(raw[i]));  // little-endian hosts
  }
  void Text(std::string_view s) {
    Put(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
  }

 private:
  std::string& out_;
};

// Every read is checked against what is left: a short or lying file fails, never reads past.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  template <class T>
  bool Get(T& value) {
    // at_ never passes the end, so the subtraction cannot wrap. A failed read leaves value as it
    // was and the position where it stood.
    if (in_.size() - at_ < sizeof(T)) return Fail();
    std::memcpy(&value, in_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool Text(std::string& s) {
    std::uint32_t n = 0;
    if (!Get(n) || in_.size() - at_ < n) return Fail();
    s.assign(in_.data() + at_, n);
    at_ += n;
    return true;
  }
  // A count of items of at least minBytes each, no more than the bytes left can hold.
  bool Count(std::uint32_t& n, std::size_t minBytes) {
    if (!Get(n)) return false;
    // Checked before the caller resizes a list, so a false count cannot ask for gigabytes. With
    // 100 bytes left and items of at least 9, a count of 11 passes (99) and 12 fails (108). The
    // product is taken in 64 bits because it can exceed 32.
    if (static_cast<std::uint64_t>(n) * minBytes > in_.size() - at_) return Fail();
    return true;
  }
  bool Done() const { return at_ == in_.size(); }
  bool Failed() const { return failed_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace

std::uint64_t ReplayFile::Checksum(std::string_view bytes) { return Fnv1a(bytes); }

// Empty when the rules match and the replay may play. The bracket opened in either message is
// closed by plays: rules 3 against 5 gives "(rules 3; this game plays rules 5)".
std::string ReplayFile::RulesRefusal(std::int32_t fileRules, std::int32_t rules) {
  const std::string plays = "; this game plays rules " + std::to_string(rules) + ")";
  if (fileRules == kNoRules) return "it was recorded under other rules (it names none" + plays;
  if (fileRules != rules) return "it was recorded under other rules (rules " + std::to_string(fileRules) + plays;
  return {};
}

std::uint32_t ReplayFile::FrameCount() const {
  std::uint64_t n = 0;
  // A Step stands for a stretch of frames, so the lengths are summed, not the entries; the sum is
  // 64-bit and is capped on return, not wrapped.
  for (const Step& s : steps) n += s.frames;
  return n > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(n);
}

std::string ReplayFile::Encode() const {
  std::string out;
  out.reserve(256 + prefs.size() * 32 + steps.size() * 9 + controls.size() * 17 + events.size() * 48);
  out.append(kMagic);
  Writer w(out);
  // Decode reads the version as 16 bits, so kVersion's type has to be that wide.
  w.Put(kVersion);
  w.Put(rules);
  w.Put(seed);
  w.Put(time);
  w.Put(unscaledTime);
  w.Put(fixedTime);
  w.Put(physicsCarry);
  w.Put(fixedDelta);
  w.Put(timeScale);
  w.Put(gameTimeScale);
  w.Put(deltaTime);
  w.Put(unscaledDeltaTime);
  w.Put(score);
  w.Put(distance);
  w.Text(cause);
  w.Put(vehicle);
  w.Put(weapon);
  w.Put(static_cast<std::uint32_t>(prefs.size()));
  for (const Pref& p : prefs) {
    w.Text(p.key);
    w.Put(p.type);
    w.Text(p.text);
  }
  w.Put(static_cast<std::uint32_t>(steps.size()));
  for (const Step& s : steps) {
    w.Put(s.seconds);
    w.Put(static_cast<std::uint8_t>(s.held));
    w.Put(s.frames);
  }
  w.Put(static_cast<std::uint32_t>(controls.size()));
  for (const Controls& c : controls) {
    w.Put(c.held);
    w.Put(c.down);
    w.Put(static_cast<std::uint8_t>(c.submitTaken));
    w.Put(c.axisRaw);
    w.Put(c.axis);
    w.Put(c.frames);
  }
  w.Put(static_cast<std::uint32_t>(events.size()));
  for (const Event& e : events) {
    w.Put(e.frame);
    w.Put(static_cast<std::uint8_t>(e.kind));
    w.Text(e.path);
    w.Text(e.op);
    w.Put(e.number);
  }
  // The sum is worked out before Put appends it, so it covers everything ahead of it and not
  // itself.
  w.Put(Fnv1a(out));
  return out;
}

std::optional<ReplayFile> ReplayFile::Decode(std::string_view bytes, std::string& why) {
  auto refuse = [&](const char* what) -> std::optional<ReplayFile> {
    why = what;
    return std::nullopt;
  };
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) return refuse("not a replay file");
  // The version is read ahead of the checksum, so a file from a newer game is reported as newer
  // even if its later bytes are laid out differently.
  Reader head(bytes.substr(kMagic.size()));
  std::uint16_t version = 0;
  if (!head.Get(version)) return refuse("the file is cut short");
  if (version > kVersion)
    return refuse("the replay comes from a newer version of the game");
  if (version == 0) return refuse("the replay's version is unknown");
  // Keeps the subtraction below from wrapping, and leaves body long enough for the substr that
  // skips magic and version.
  if (bytes.size() < kMagic.size() + sizeof version + sizeof(std::uint64_t)) return refuse("the file is cut short");
  const std::string_view body = bytes.substr(0, bytes.size() - sizeof(std::uint64_t));
  std::uint64_t sum = 0;
  std::memcpy(&sum, bytes.data() + body.size(), sizeof sum);
  if (sum != Fnv1a(body)) return refuse("the file is damaged (its checksum does not match)");

  ReplayFile f;
  Reader r(body.substr(kMagic.size() + sizeof version));
  // A bad value is only noted here until the structure is known to be sound, as a cut-off read
  // could leave a field looking wrong. A later problem replaces an earlier one.
  std::string bad;
  // Version 1 has no rules field, so f.rules keeps its default. Results of the reads are not
  // tested singly: r remembers a failure, and Failed() is asked once after the last list.
  if (version >= 2) r.Get(f.rules);
  r.Get(f.seed);
  r.Get(f.time);
  r.Get(f.unscaledTime);
  r.Get(f.fixedTime);
  r.Get(f.physicsCarry);
  r.Get(f.fixedDelta);
  r.Get(f.timeScale);
  r.Get(f.gameTimeScale);
  r.Get(f.deltaTime);
  r.Get(f.unscaledDeltaTime);
  r.Get(f.score);
  r.Get(f.distance);
  r.Text(f.cause);
  r.Get(f.vehicle);
  r.Get(f.weapon);
  std::uint32_t n = 0;
  // The least a pref takes is 9 bytes: two 4-byte text lengths and its type.
  if (r.Count(n, 9)) {
    f.prefs.resize(n);
    for (Pref& p : f.prefs) {
      r.Text(p.key);
      r.Get(p.type);
      r.Text(p.text);
      if (p.type > 2) bad = "a saved value of an unknown type";
      else if (!Readable(p.type, p.text)) bad = "a saved value the store could not hold";
    }
  }
  if (r.Count(n, 9)) {
    f.steps.resize(n);
    for (Step& s : f.steps) {
      std::uint8_t held = 0;
      r.Get(s.seconds);
      r.Get(held);
      r.Get(s.frames);
      s.held = held != 0;
      if (held > 1) bad = "a frame's time hold is neither on nor off";
      if (!Within(s.seconds, 0, FrameTime::kLongestRealStep)) bad = "a frame's time step out of range";
      if (s.frames == 0) bad = "a stretch of no frames";
    }
  }
  if (r.Count(n, 17)) {
    f.controls.resize(n);
    for (Controls& c : f.controls) {
      std::uint8_t taken = 0;
      r.Get(c.held);
      r.Get(c.down);
      r.Get(taken);
      r.Get(c.axisRaw);
      r.Get(c.axis);
      r.Get(c.frames);
      c.submitTaken = taken != 0;
      if (taken > 1) bad = "a frame's Submit is neither taken nor free";
      if (!Within(c.axisRaw, -1, 1) || !Within(c.axis, -1, 1)) bad = "a steering value out of range";
      // Only the lowest kButtons bits may be set: were kButtons 3, a mask of 7 would pass and 8
      // would not.
      if ((c.held | c.down) >> kButtons) bad = "a button the game does not record";
      if (c.frames == 0) bad = "a stretch of no frames";
    }
  }
  if (r.Count(n, 17)) {
    f.events.resize(n);
    std::uint32_t last = 0;
    for (Event& e : f.events) {
      std::uint8_t kind = 0;
      r.Get(e.frame);
      r.Get(kind);
      r.Text(e.path);
      r.Text(e.op);
      r.Get(e.number);
      // Equal frames are allowed, as one frame can hold several events. This order is what lets
      // the check on events.back() below speak for the whole list.
      if (e.frame < last) bad = "events out of order";
      last = e.frame;
      e.kind = static_cast<EventKind>(kind);
      if (kind >= static_cast<std::uint8_t>(EventKind::Count))
        bad = "an event of an unknown kind";
      else if (const char* problem = EventProblem(e))
        bad = problem;
    }
  }
  if (r.Failed()) return refuse("the file is cut short");
  if (!r.Done()) return refuse("the file has bytes after its end");
  if (!bad.empty()) {
    why = bad;
    return std::nullopt;
  }
  std::uint64_t stepFrames = 0, controlFrames = 0;
  for (const Step& s : f.steps) stepFrames += s.frames;
  for (const Controls& c : f.controls) controlFrames += c.frames;
  // The two lists may split the run differently, but must cover the same total: steps of 3 and 2
  // frames match one control stretch of 5.
  if (stepFrames != controlFrames) return refuse("its time steps and controls cover different frames");
  if (stepFrames == 0) return refuse("the replay holds no frames");
  if (stepFrames > kMostFrames) return refuse("more frames than a run is kept for");
  // Frames count from 0, so in a run of 5 the last an event can name is 4.
  if (!f.events.empty() && f.events.back().frame >= stepFrames) return refuse("an event after the last frame");
  // Put as a negated range so that NaN, which fails both comparisons, is refused.
  if (!(f.fixedDelta > FrameTime::kShortestFixedStep && f.fixedDelta < FrameTime::kLongestFixedStep))
    return refuse("a physics step out of range");
  // The clocks as a run finds them: the physics left less than a step over, one frame's time.
  if (!Within(f.time, 0, kLatestClock) || !Within(f.unscaledTime, 0, kLatestClock) || !Within(f.fixedTime, 0, kLatestClock))
    return refuse("a clock out of range");
  // The upper end is excluded, since a carry equal to fixedDelta would be a whole step still owed:
  // at 0.02, a carry of 0.019 passes and 0.02 does not. A hair below zero is let through.
  if (!Within(f.physicsCarry, -1e-6, f.fixedDelta) || f.physicsCarry == f.fixedDelta)
    return refuse("physics time carried over out of range");
  if (!Within(f.deltaTime, 0, FrameTime::kLongestFrame) || !Within(f.unscaledDeltaTime, 0, FrameTime::kLongestRealStep))
    return refuse("the first frame's time step out of range");
  // timeScale is either stopped at 0 or equal to gameTimeScale; NaN equals neither and is refused.
  if (!Within(f.gameTimeScale, 0, FrameTime::kLargestTimeScale) || !(f.timeScale == 0 || f.timeScale == f.gameTimeScale))
    return refuse("a time scale out of range");
  if (!std::isfinite(f.distance) || !CauseWord(f.cause) || f.vehicle < 0 || f.weapon < -1)
    return refuse("an end of the run the game never writes");
  return f;
}
