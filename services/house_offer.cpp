/*
 * Builds a fixed list of four offers afresh on each call, handed over by value.
 */
#include "services/house_offer.h"

std::vector<HouseOffer> HouseOffer::Defaults() {
  return {
      {"BUGGY", "100000 COINS IN THE GARAGE"},
      {"MINIGUN", "A ROOF GUN THAT NEVER STOPS"},
      {"DAILY REWARDS", "COINS EVERY DAY: CLAIM TODAY'S IN THE MENU"},
      {"SPIN THE WHEEL", "A FREE SPIN EVERY SIX DAYS"},
  };
}
