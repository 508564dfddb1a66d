// mix_level — levels of a mix captured by SDL's disk audio driver (SDL_AUDIODRIVER=disk).
//
//   mix_level FILE FORMAT [FROM TO] [--per-second] [--repeat]
//
// FORMAT is the sample format the game opened the mixer with: s16 (S16LE) or f32 (F32LE), stereo
// at 44.1 kHz. FROM and TO are seconds into the file (default: the whole file). Prints
//   BENCH mix from=… to=… peak_dbfs=… clipped_share=… rms_dbfs=…
// where a clipped sample is one at or beyond full scale; --per-second adds one line per second.
// --repeat looks for a loop in the window: how like itself the mix is some seconds on,
//   BENCH mix_repeat lag=8 levels_corr=… wave_corr=… most_wave_corr=… at_lag=…
// levels_corr is the correlation of the per-second RMS levels with themselves 8 s on, wave_corr
// that of the waveform (its left channel) with itself 8 s on, and most_wave_corr the most that the
// waveform is like itself at any lag from 2 s to half the window, in hundredths of a second. A
// loop of L seconds scores near 1 at lag L.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

struct Levels {
  double peak = 0, sumSquares = 0;
  std::size_t samples = 0, clipped = 0;
  void Add(double v) {
    const double a = std::fabs(v);
    peak = std::max(peak, a);
    sumSquares += v * v;
    clipped += a >= 1.0;
    ++samples;
  }
};

double Dbfs(double v) { return v > 0 ? 20 * std::log10(v) : -999; }

void Print(const char* what, double from, double to, const Levels& l) {
  const double rms = l.samples ? std::sqrt(l.sumSquares / static_cast<double>(l.samples)) : 0;
  const double share = l.samples ? static_cast<double>(l.clipped) / static_cast<double>(l.samples) : 0;
  std::printf("BENCH %s from=%.1f to=%.1f peak_dbfs=%.1f clipped_share=%.4f rms_dbfs=%.1f\n", what, from, to,
              Dbfs(l.peak), share, Dbfs(rms));
}

// Samples as −1 … 1 (full scale at ±1; a 16-bit −32768 reads as −1 too).
std::vector<double> Read(const std::string& path, bool f32) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<double> out;
  const std::size_t width = f32 ? 4 : 2;
  out.reserve(bytes.size() / width);
  for (std::size_t i = 0; i + width <= bytes.size(); i += width) {
    if (f32) {
      float v;
      std::memcpy(&v, &bytes[i], 4);
      out.push_back(v);
    } else {
      std::int16_t v;
      std::memcpy(&v, &bytes[i], 2);
      out.push_back(v >= 0 ? v / 32767.0 : v / 32768.0);
    }
  }
  return out;
}

double Correlation(const std::vector<double>& v, std::size_t lag) {
  if (lag >= v.size()) return 0;
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i + lag < v.size(); ++i) {
    ab += v[i] * v[i + lag];
    aa += v[i] * v[i];
    bb += v[i + lag] * v[i + lag];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

void PrintRepeat(const std::vector<double>& samples, std::size_t first, std::size_t last) {
  constexpr int kDown = 16;  // the waveform read at 2.7 kHz: its body, where a loop shows
  std::vector<double> levels, wave;
  for (std::size_t at = first; at + kRate * kChannels <= last; at += kRate * kChannels) {
    double squares = 0;
    for (std::size_t i = at; i < at + kRate * kChannels; ++i) squares += samples[i] * samples[i];
    levels.push_back(std::sqrt(squares / (kRate * kChannels)));
  }
  double mean = 0;
  for (double l : levels) mean += l;
  for (double& l : levels) l -= mean / static_cast<double>(std::max<std::size_t>(1, levels.size()));
  for (std::size_t i = first; i + kDown * kChannels <= last; i += kDown * kChannels) {
    double sum = 0;
    for (std::size_t k = 0; k < kDown; ++k) sum += samples[i + k * kChannels];
    wave.push_back(sum / kDown);
  }
  const double perSecond = static_cast<double>(kRate) / kDown;
  double most = 0, mostLag = 0;
  for (double lag = 2; lag <= static_cast<double>(wave.size()) / perSecond / 2; lag += 0.01) {
    const double c = Correlation(wave, static_cast<std::size_t>(std::lround(lag * perSecond)));
    if (c > most) {
      most = c;
      mostLag = lag;
    }
  }
  std::printf("BENCH mix_repeat lag=8 levels_corr=%.2f wave_corr=%.2f most_wave_corr=%.2f at_lag=%.2f\n",
              Correlation(levels, 8), Correlation(wave, static_cast<std::size_t>(std::lround(8 * perSecond))), most, mostLag);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[2], "s16") != 0 && std::strcmp(argv[2], "f32") != 0)) {
    std::fprintf(stderr, "usage: mix_level FILE s16|f32 [FROM TO] [--per-second] [--repeat]\n");
    return 2;
  }
  const std::vector<double> samples = Read(argv[1], std::strcmp(argv[2], "f32") == 0);
  if (samples.empty()) {
    std::fprintf(stderr, "mix_level: no samples in %s\n", argv[1]);
    return 1;
  }
  const double seconds = static_cast<double>(samples.size()) / (kRate * kChannels);
  double from = 0, to = seconds;
  bool perSecond = false, repeat = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--per-second") == 0) {
      perSecond = true;
    } else if (std::strcmp(argv[i], "--repeat") == 0) {
      repeat = true;
    } else if (i + 1 < argc) {
      from = std::atof(argv[i]);
      to = std::atof(argv[i + 1]);
      ++i;
    }
  }
  to = std::min(to, seconds);
  if (!(from >= 0 && from < to)) {
    std::fprintf(stderr, "mix_level: window %.1f … %.1f is outside the %.1f s captured\n", from, to, seconds);
    return 1;
  }
  const auto index = [](double t) { return static_cast<std::size_t>(t * kRate) * kChannels; };
  if (perSecond)
    for (double t = from; t < to; t += 1) {
      Levels second;
      for (std::size_t i = index(t); i < std::min(index(std::min(t + 1, to)), samples.size()); ++i) second.Add(samples[i]);
      Print("mix_second", t, std::min(t + 1, to), second);
    }
  Levels all;
  for (std::size_t i = index(from); i < std::min(index(to), samples.size()); ++i) all.Add(samples[i]);
  Print("mix", from, to, all);
  if (repeat) PrintRepeat(samples, index(from), std::min(index(to), samples.size()));
  return 0;
}
