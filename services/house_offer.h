// HouseOffer — one of the game's own things a house advert shows: a vehicle or weapon of the
// garage with its price, the daily reward, the spin.
#pragma once

#include <string>
#include <vector>

struct HouseOffer {
  std::string title;  // big: "BUGGY"
  std::string line;   // under it: "100000 COINS IN THE GARAGE"
  static std::vector<HouseOffer> Defaults();  // a few of the game's things, for a set built without the garage's tables
};
