/*
 * Composes the game's music as notes on a SynthTrack, from tables of sections that give chords,
 * layers and figures. Write finds the piece and runs a Writer through it bar by bar; each layer
 * set in the section adds its part, and Freq turns scale degrees into frequencies. Melody and
 * bells roll dice seeded from the tables, so a piece comes out the same each time. The length
 * functions read the same tables, so they match the bars written. The sting has its own function
 * and no sections.
 */
#include "platform/sdl/music_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/sdl/synth_track.h"

namespace {

using Wave = SynthTrack::Wave;

enum Layer : unsigned {
  kPad = 1u << 0, kBass = 1u << 1, kArp = 1u << 2, kLead = 1u << 3,
  kBell = 1u << 4, kKick = 1u << 5, kSnare = 1u << 6, kHat = 1u << 7,
};
constexpr unsigned kDrums = kKick | kSnare | kHat;

using Scale = std::array<int, 7>;
// Semitones of the seven degrees above the root; the two scales differ only in the second, 2
// against 1.
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kPhrygian{0, 1, 3, 5, 7, 8, 10};

// Chords are scale degrees (0 the tonic's triad); a section plays them a bar each, in turn.
struct Section {
  // Write indexes chords by bar % 8: a shorter section needs only its first entries, and a longer
  // one would repeat them.
  int bars;
  std::array<int, 8> chords;
  unsigned layers;
  int figure;          // which bass, arpeggio and drum figures it starts on
  std::uint32_t seed;  // its melody
  int key = 0;         // semitones up from the piece's key: a later section may lift the tune
};

enum class Groove { Calm, Drive, HalfTime };

struct Piece {
  std::string_view name;
  float bpm;
  float root;  // Hz of degree 0 in the bass octave
  Scale scale;
  Groove groove;
  std::span<const Section> sections;  // the first is the intro
};

// [SECTION] the pieces
constexpr Section kMenuSections[] = {
    {4, {0, 5, 2, 6}, kPad | kBell, 0, 11},
    {8, {0, 5, 2, 6, 0, 5, 3, 4}, kPad | kBass | kArp, 0, 12},
    {8, {3, 0, 5, 6, 3, 0, 4, 4}, kPad | kBass | kArp | kLead | kHat, 1, 13},
    {4, {5, 2, 6, 0}, kPad | kBell, 2, 14},
    {8, {0, 6, 5, 6, 0, 6, 3, 4}, kPad | kBass | kArp | kLead | kKick | kHat, 2, 15, 2},
    {8, {5, 3, 0, 4, 5, 3, 6, 6}, kPad | kBass | kLead | kBell | kKick, 1, 16},
};
constexpr Section kDaySections[] = {
    {4, {0, 0, 5, 6}, kBass | kKick | kHat, 0, 21},
    {8, {0, 5, 2, 6, 0, 5, 3, 4}, kBass | kArp | kDrums, 0, 22},
    {8, {3, 0, 5, 6, 3, 0, 4, 4}, kBass | kArp | kLead | kDrums, 1, 23},
    {8, {5, 6, 0, 0, 5, 6, 2, 4}, kPad | kBass | kLead | kDrums, 2, 24},
    {4, {5, 2, 6, 0}, kPad | kArp, 1, 25},
    {8, {0, 6, 5, 6, 0, 6, 3, 4}, kPad | kBass | kArp | kLead | kDrums, 2, 26, 2},
    {8, {3, 4, 5, 6, 3, 4, 2, 4}, kPad | kBass | kArp | kLead | kDrums, 3, 27, 2},
    {6, {4, 2, 5, 3, 6, 4}, kBass | kArp | kKick | kHat, 3, 28},
};
constexpr Section kNightSections[] = {
    {4, {0, 0, 1, 0}, kPad | kBell, 0, 31},
    {8, {0, 1, 0, 6, 0, 1, 5, 6}, kPad | kBass | kKick | kHat, 0, 32},
    {8, {0, 5, 6, 0, 3, 1, 6, 0}, kPad | kBass | kArp | kLead | kKick | kHat, 1, 33},
    {4, {5, 6, 1, 0}, kPad | kBell, 2, 34},
    {8, {3, 1, 0, 6, 3, 1, 5, 4}, kBass | kArp | kLead | kDrums, 2, 35},
    {8, {0, 1, 5, 6, 0, 6, 1, 0}, kPad | kBass | kArp | kLead | kDrums, 0, 36, 1},
    {4, {5, 6, 1, 1}, kPad | kBass | kBell | kKick, 1, 37, 1},
};
constexpr Section kBedSections[] = {
    {8, {0, 5, 3, 4, 0, 5, 6, 4}, kPad | kBell, 0, 41},
};
// Knows, Loops, the lengths and Write look pieces up here by name, so an entry is all that a new
// looping piece needs beyond its sections.
constexpr Piece kPieces[] = {
    {"MenuMusic", 88, 55.0f, kMinor, Groove::Calm, kMenuSections},
    {"Music", 124, 41.2f, kMinor, Groove::Drive, kDaySections},
    {"NightMusic", 100, 36.7f, kPhrygian, Groove::HalfTime, kNightSections},
    {"GameOverBed", 72, 49.0f, kMinor, Groove::Calm, kBedSections},
};
constexpr std::string_view kSting = "GameOverSting";
constexpr float kStingSeconds = 2.4f;

const Piece* Find(std::string_view name) {
  for (const Piece& p : kPieces)
    if (p.name == name) return &p;
  return nullptr;
}

// Four beats: at 100 bpm a bar is 2.4 s, so NightMusic's 44 bars last 105.6 s.
float Bar(const Piece& p) { return 4 * 60 / p.bpm; }

int Bars(std::span<const Section> sections) {
  int bars = 0;
  for (const Section& s : sections) bars += s.bars;
  return bars;
}

// A small deterministic generator for the melodies: the same piece on every start.
struct Dice {
  std::uint32_t state;
  explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  int Roll(int sides) {
    // Unsigned overflow wraps, which serves as the generator's modulus. The low bits of such a
    // sequence repeat quickly, so the roll takes the upper 16.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(sides));
  }
};

// [SECTION] the writing
class Writer {
 public:
  Writer(const Piece& piece, SynthTrack& track) : p_(piece), t_(track), beat_(60 / piece.bpm) {}

  void Write() {
    float at = 0;
    // Where the first melody bar starts from; LeadBar's result then carries over, also across
    // sections that have no lead.
    int lastDegree = 9;
    for (const Section& s : p_.sections) {
      key_ = s.key;
      // An 8-bar section with figure 1 plays figure 1 in bars 0 to 3 and figure 2 in bars 4 to 7.
      for (int bar = 0; bar < s.bars; ++bar) {
        // The second half of a section turns its figures over; its last bar fills into the next.
        const int figure = s.figure + (bar >= s.bars / 2 && s.bars >= 4 ? 1 : 0);
        const int chord = s.chords[static_cast<std::size_t>(bar % 8)];
        const bool last = bar == s.bars - 1;
        if (s.layers & kPad) PadBar(at, chord);
        if (s.layers & kBass) BassBar(at, chord, figure);
        if (s.layers & kArp) ArpBar(at, chord, figure);
        // Each bar has its own seed, 13 * 131 + 2 = 1705 for bar 2 of seed 13, so extra rolls in
        // one bar do not shift the next bar's; only the ending degree links them.
        if (s.layers & kLead) lastDegree = LeadBar(at, chord, s.seed * 131u + static_cast<std::uint32_t>(bar), lastDegree);
        if (s.layers & kBell) BellBar(at, chord, s.seed * 97u + static_cast<std::uint32_t>(bar));
        DrumBar(at, s.layers, figure, last);
        at += 4 * beat_;
      }
    }
  }

 private:
  // A scale degree (any integer, 7 an octave up) in an octave above the bass.
  float Freq(int degree, int octave) const {
    // The remainder of a negative number is negative or 0 in C++, hence the second step: degree -1
    // gives d = 6, an octave down. Degree 9 in octave 3 of the minor scale, with key 0, gives 3 +
    // 12 * (1 + 3) = 51 semitones, about 1046.5 Hz over a root of 55.
    const int d = ((degree % 7) + 7) % 7;
    const int semitones = p_.scale[static_cast<std::size_t>(d)] + 12 * ((degree - d) / 7 + octave) + key_;
    return p_.root * std::pow(2.0f, static_cast<float>(semitones) / 12);
  }
  float Beat(float bar, float beats) const { return bar + beats * beat_; }

  void PadBar(float at, int chord) {
    const float length = 4 * beat_ + 0.15f;  // each chord breathes into the next
    // Every second degree from the chord's own makes its triad; the line after adds the root an
    // octave lower.
    for (int tone : {0, 2, 4}) t_.Pad(at, length, Freq(chord + tone, 2), 0.05f);
    t_.Pad(at, length, Freq(chord, 1), 0.04f, 0.04f);
  }

  void BassBar(float at, int chord, int figure) {
    const float root = Freq(chord, 0), fifth = Freq(chord + 4, 0), octave = Freq(chord, 1);
    struct Hit {
      float beat, length;
      int which;  // 0 root, 1 fifth, 2 octave
    };
    static constexpr Hit kFigures[4][8] = {
        {{0, 1.9f, 0}, {2, 1.9f, 0}},
        {{0, 0.45f, 0}, {0.5f, 0.45f, 2}, {1, 0.45f, 0}, {1.5f, 0.45f, 2}, {2, 0.45f, 0}, {2.5f, 0.45f, 2}, {3, 0.45f, 1}, {3.5f, 0.45f, 2}},
        {{0, 1.4f, 0}, {1.5f, 0.45f, 0}, {2, 0.9f, 1}, {3.5f, 0.45f, 2}},
        {{0, 0.7f, 0}, {0.75f, 0.7f, 0}, {1.5f, 0.45f, 1}, {2, 0.7f, 0}, {2.75f, 0.45f, 2}, {3.25f, 0.7f, 1}},
    };
    const float pick[3] = {root, fifth, octave};
    for (const Hit& h : kFigures[figure % 4]) {
      // A row with fewer than eight hits is filled up with zeros, so a length of 0 means no hit.
      if (h.length <= 0) continue;
      const float f = pick[h.which];
      t_.Note(Beat(at, h.beat), h.length * beat_, f, 0.22f, Wave::Triangle, 0.005f, 0.03f, 1.5f);
      t_.Note(Beat(at, h.beat), h.length * beat_, f, 0.05f, Wave::Saw, 0.005f, 0.03f, 4);
    }
  }

  void ArpBar(float at, int chord, int figure) {
    static constexpr int kPatterns[4][8] = {
        {0, 2, 4, 7, 4, 2, 0, 2}, {0, 4, 2, 7, 0, 4, 2, 9}, {7, 4, 2, 0, 2, 4, 7, 9}, {0, 7, 2, 9, 4, 7, 2, 4}};
    const bool sixteenths = p_.groove == Groove::Drive && figure % 2 == 1;
    const int steps = sixteenths ? 16 : 8;
    const float step = 4 * beat_ / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      const int degree = chord + kPatterns[figure % 4][i % 8];
      t_.Note(at + static_cast<float>(i) * step, step * 0.9f, Freq(degree, 3), 0.06f, Wave::Triangle, 0.003f, 0.02f, 7);
    }
  }

  // A bar of melody: a rhythm from a small book, pitches walking the scale from where the last
  // bar ended, landing on the chord on the strong beats. Returns the degree it ended on.
  int LeadBar(float at, int chord, std::uint32_t seed, int degree) {
    struct Step {
      float beat, length;
    };
    static constexpr Step kRhythms[6][6] = {
        {{0, 1}, {1, 0.5f}, {1.5f, 0.5f}, {2, 2}},
        {{0, 1.5f}, {1.5f, 0.5f}, {2, 1}, {3, 1}},
        {{0.5f, 0.5f}, {1, 0.5f}, {1.5f, 1.5f}, {3, 0.5f}, {3.5f, 0.5f}},
        {{0, 3}, {3, 1}},
        {{0, 0.5f}, {0.5f, 0.5f}, {1, 1}, {2, 0.5f}, {2.5f, 0.5f}, {3, 1}},
        {{0, 2}, {2.5f, 0.5f}, {3, 1}},
    };
    Dice dice(seed);
    // A rhythm ends at its first zero length, and beats it leaves uncovered are rests. The third
    // one has no note on beat 0 or 2, so its bar moves by random steps alone.
    const Step* rhythm = kRhythms[dice.Roll(6)];
    for (int i = 0; i < 6 && rhythm[i].length > 0; ++i) {
      const bool strong = rhythm[i].beat == 0 || rhythm[i].beat == 2;
      if (strong) {
        // Starts farther off than any candidate, so the first one replaces it. Ties keep the lower
        // tone: chord 6 from degree 9 finds 8 and 10 equally near and takes 8.
        int best = degree + 100;  // the chord tone nearest to where the tune is
        for (int octave = -7; octave <= 14; octave += 7)
          for (int tone : {0, 2, 4})
            if (std::abs(chord + octave + tone - degree) < std::abs(best - degree)) best = chord + octave + tone;
        degree = best;
      } else {
        degree += dice.Roll(5) - 2;
      }
      // Keeps the walk from drifting out of range over many bars, since the degree is carried on.
      degree = std::clamp(degree, 5, 16);
      const float start = Beat(at, rhythm[i].beat), length = rhythm[i].length * beat_;
      const Wave wave = p_.groove == Groove::Drive ? Wave::Square : Wave::Triangle;
      t_.Note(start, length * 0.95f, Freq(degree, 3), wave == Wave::Square ? 0.035f : 0.09f, wave, 0.01f, 0.06f, 0.8f);
      // A copy about 5 cents sharp, which beats slowly against the first note.
      t_.Note(start, length * 0.95f, Freq(degree, 3) * 1.003f, 0.03f, Wave::Sine, 0.02f, 0.06f, 0.8f);
    }
    return degree;
  }

  void BellBar(float at, int chord, std::uint32_t seed) {
    Dice dice(seed);
    // Each roll moves the state on, so adding or reordering one changes the rest of the bar.
    const int notes = 1 + dice.Roll(3);
    for (int i = 0; i < notes; ++i) {
      const float beat = static_cast<float>(dice.Roll(8)) * 0.5f;
      const int degree = chord + 2 * dice.Roll(4);
      const float f = Freq(degree, 4);
      t_.Note(Beat(at, beat), 1.6f, f, 0.05f, Wave::Sine, 0.002f, 0.1f, 3);
      t_.Note(Beat(at, beat), 0.8f, f * 2.76f, 0.015f, Wave::Sine, 0.002f, 0.05f, 6);  // the bell's bright partial
    }
  }

  void DrumBar(float at, unsigned layers, int figure, bool fill) {
    const bool drive = p_.groove == Groove::Drive, half = p_.groove == Groove::HalfTime;
    if (layers & kKick) {
      // Beats of each figure's kick; the drive's keeps the floor, the others' the first beat.
      static constexpr float kDrive[4][5] = {{0, 1, 2, 3, -1}, {0, 1, 2, 2.5f, 3}, {0, 0.75f, 2, 2.5f, -1}, {0, 1, 1.5f, 3, 3.5f}};
      static constexpr float kCalm[4][5] = {{0, 2, -1, -1, -1}, {0, 2.5f, -1, -1, -1}, {0, 1.5f, 2, -1, -1}, {0, 3.5f, -1, -1, -1}};
      static constexpr float kHalf[4][5] = {{0, -1, -1, -1, -1}, {0, 2.5f, -1, -1, -1}, {0, 0.75f, 3.5f, -1, -1}, {0, 1.5f, -1, -1, -1}};
      const auto& beats = drive ? kDrive[figure % 4] : half ? kHalf[figure % 4] : kCalm[figure % 4];
      // -1 marks an unused place, as 0 is a real beat, the first of the bar.
      for (float b : beats)
        if (b >= 0) t_.Kick(Beat(at, b), b == 0 ? 0.3f : 0.24f, std::pow(2.0f, static_cast<float>(key_) / 12));  // tuned to the key
    }
    if (layers & kSnare) {
      if (fill) {
        // Eight hits a quarter of a beat apart over the last two beats, rising from 0.08 to 0.22.
        for (int i = 0; i < 8; ++i) t_.Snare(Beat(at, 2 + static_cast<float>(i) * 0.25f), 0.08f + 0.02f * static_cast<float>(i));
        // The half-time groove's usual snare falls on beat 2, where the fill already starts, so it
        // gets no extra hit.
        if (!half) t_.Snare(Beat(at, 1), 0.2f);
      } else if (half) {
        t_.Snare(Beat(at, 2), 0.22f);
      } else {
        t_.Snare(Beat(at, 1), 0.2f);
        t_.Snare(Beat(at, 3), 0.2f);
      }
    }
    if (layers & kHat) {
      const bool busy = drive && figure % 2 == 1;
      const int steps = busy ? 16 : 8;
      for (int i = 0; i < steps; ++i) {
        const float beat = static_cast<float>(i) * 4 / static_cast<float>(steps);
        // With eight steps to the bar these are steps 2 and 6, on beats 1 and 3.
        const bool open = !busy && i % 4 == 2 && figure % 2 == 0;
        t_.Hat(Beat(at, beat), i % 2 == 0 ? 0.05f : 0.035f, open ? 0.2f : 0.05f);
      }
    }
  }

  const ::Piece& p_;
  SynthTrack& t_;
  float beat_;
  int key_ = 0;
};

void Sting(SynthTrack& t) {
  // A falling minor figure over a low boom, the last chord left ringing.
  const float notes[] = {392, 311.1f, 261.6f, 196};
  // Notes start at 0, 0.22, 0.44 and 0.66 s; the boom and the chord follow at 0.88, the next step.
  for (int i = 0; i < 4; ++i)
    t.Note(static_cast<float>(i) * 0.22f, 0.3f, notes[i], 0.12f, Wave::Triangle, 0.005f, 0.05f, 2);
  t.Kick(0.88f, 0.6f);
  // The chord is given 1.5 s, which ends at 2.38, just inside kStingSeconds.
  for (float f : {98.0f, 116.5f, 146.8f, 196.0f}) t.Pad(0.88f, kStingSeconds - 0.9f, f, 0.08f, 0.05f);
}

}  // namespace

bool MusicScore::Knows(std::string_view name) { return Find(name) || name == kSting; }

bool MusicScore::Loops(std::string_view name) { return Find(name) != nullptr; }

float MusicScore::Seconds(std::string_view name) {
  // The sting has no Piece, so it is tested before Find; an unknown name gives 0.
  if (name == kSting) return kStingSeconds;
  const ::Piece* p = Find(name);
  return p ? Bar(*p) * static_cast<float>(Bars(p->sections)) : 0;
}

// NightMusic's four intro bars give 9.6 s; the sting and unknown names give 0.
float MusicScore::IntroSeconds(std::string_view name) {
  const ::Piece* p = Find(name);
  // A piece of one section is all body: it loops from its start.
  return p && p->sections.size() > 1 ? Bar(*p) * static_cast<float>(p->sections.front().bars) : 0;
}

float MusicScore::BarSeconds(std::string_view name) {
  const ::Piece* p = Find(name);
  return p ? Bar(*p) : 0;
}

// An unknown name leaves the track untouched.
void MusicScore::Write(std::string_view name, SynthTrack& track) {
  if (name == kSting) return Sting(track);
  if (const ::Piece* p = Find(name)) Writer(*p, track).Write();
}
