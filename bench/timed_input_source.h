// TimedInputSource — hands the engine's input request to another source and times it, so that a
// frame's time can be told apart from the time its input source spent thinking.
#pragma once

#include "core/input.h"

class TimedInputSource : public InputSource {
 public:
  explicit TimedInputSource(InputSource& inner) : inner_(inner) {}
  void Feed(Input& input, std::uint64_t frame) override;
  double TakeMicroseconds();  // spent in Feed since the last take

 private:
  InputSource& inner_;
  double spent_ = 0;
};
