// Median and 99th percentile of per-frame timings, for the BENCH lines.
#pragma once

#include <algorithm>
#include <vector>

struct FrameStats {
  double median = 0, p99 = 0;
  static FrameStats Of(std::vector<double>&& samples) {
    FrameStats s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.median = samples[samples.size() / 2];
    s.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return s;
  }
};
