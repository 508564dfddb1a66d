// BotSkill — the kind of player the autoplay bot plays as (--bot-skill).
#pragma once

#include <optional>
#include <string_view>

enum class BotSkill { Novice, Careful, Expert };

// "novice", "careful", "expert"; nothing for another name.
constexpr std::optional<BotSkill> BotSkillNamed(std::string_view name) {
  if (name == "novice") return BotSkill::Novice;
  if (name == "careful") return BotSkill::Careful;
  if (name == "expert") return BotSkill::Expert;
  return std::nullopt;
}
