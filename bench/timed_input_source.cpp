/*
 * Wraps another input source and adds up the wall time of its Feed calls until TakeMicroseconds
 * reads and clears the sum.
 */
#include "bench/timed_input_source.h"

#include <chrono>

void TimedInputSource::Feed(Input& input, std::uint64_t frame) {
  const auto t0 = std::chrono::steady_clock::now();
  inner_.Feed(input, frame);
  const auto t1 = std::chrono::steady_clock::now();
  spent_ += std::chrono::duration<double, std::micro>(t1 - t0).count();
}

double TimedInputSource::TakeMicroseconds() {
  const double s = spent_;
  spent_ = 0;
  return s;
}
