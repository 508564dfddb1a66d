// AsyncOperation — a background scene load: progress 0 … 1, done once the new scene took over.
#pragma once

#include "core/routine.h"

struct AsyncOperation : Pending {
  float progress = 0;   // 0 when asked, 0.9 once built, 1 when done
  bool failed = false;  // unknown scene, or replaced by a later load request
  // False holds a built scene back (at progress 0.9) until it is set again: a loading screen can
  // show its bar before the new scene takes over.
  bool allowSceneActivation = true;
};
