// Spawn — one entry of the spawner's lists: which pool kind, how likely, how much extra gap.
#pragma once

#include <string>

#include "core/object_template.h"

namespace Brixvale::Types {

struct Spawn {
  std::string spawnName;                       // pool kind to request
  const ObjectTemplate* spawnObject = nullptr; // kept with the entry; not used by the spawner
  int spawnChance = 1;                         // weight in the pick list; 0 = never
  int spawnGap = 0;                            // extra distance after this entry spawns
};

}  // namespace Brixvale::Types
