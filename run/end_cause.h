// EndCause — how a run ended, the text it is kept as in best-runs rows, replay files, the runs
// tool and the report, and the words the screens show for it.
#pragma once

#include <string_view>

enum class EndCause { None, Damage, Fuel, RoadBlock, Quit };

// "damage", "fuel", "roadblock", "quit"; empty for None.
constexpr std::string_view EndCauseName(EndCause cause) {
  switch (cause) {
    case EndCause::Damage: return "damage";
    case EndCause::Fuel: return "fuel";
    case EndCause::RoadBlock: return "roadblock";
    case EndCause::Quit: return "quit";
    case EndCause::None: break;
  }
  return "";
}

// How a player reads it: "WRECKED", "OUT OF FUEL", "ROAD BLOCK", "QUIT"; empty for None.
constexpr std::string_view EndCauseWords(EndCause cause) {
  switch (cause) {
    case EndCause::Damage: return "WRECKED";
    case EndCause::Fuel: return "OUT OF FUEL";
    case EndCause::RoadBlock: return "ROAD BLOCK";
    case EndCause::Quit: return "QUIT";
    case EndCause::None: break;
  }
  return "";
}

// The cause a text names; None for one the game does not write (a later version's, an edited row).
constexpr EndCause EndCauseOf(std::string_view name) {
  for (EndCause c : {EndCause::Damage, EndCause::Fuel, EndCause::RoadBlock, EndCause::Quit})
    if (EndCauseName(c) == name) return c;
  return EndCause::None;
}

// The causes a game over can have, in the report's order.
inline constexpr EndCause kGameOverCauses[] = {EndCause::Damage, EndCause::Fuel, EndCause::RoadBlock};
