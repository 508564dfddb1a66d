// EndCause — how a run ended, and the text it is kept as in best-runs rows, replay files, the runs
// tool and the report.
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

// The cause a text names; None for one the game does not write (a later version's, an edited row).
constexpr EndCause EndCauseOf(std::string_view name) {
  for (EndCause c : {EndCause::Damage, EndCause::Fuel, EndCause::RoadBlock, EndCause::Quit})
    if (EndCauseName(c) == name) return c;
  return EndCause::None;
}

// The causes a game over can have, in the report's order.
inline constexpr EndCause kGameOverCauses[] = {EndCause::Damage, EndCause::Fuel, EndCause::RoadBlock};
