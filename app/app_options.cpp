#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/input.h"
#include "core/time_zone.h"
#include "core/web_client.h"

namespace {
// The whole text must be one finite number. "3s" stops before the end and fails, 1e400 is out of
// range, and "inf" or "nan" parse but fail the finite test. The output may already be written when
// this returns false, so use it only on true.
bool ParseDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc{} && r.ptr == end && std::isfinite(out);
}

// Unsigned parsing takes no minus sign, so "-1" fails, as does a number past 64 bits, instead of
// wrapping round.
bool ParseU64(const std::string& s, std::uint64_t& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc{} && r.ptr == end;
}

// Longer counts of simulated seconds would overflow the frame counts made of them.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;

bool ParseInt(std::string_view s, int& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc{} && r.ptr == end;
}

// "540x720": both sides within what a window can sensibly be.
bool ParseWindowSize(const std::string& s, int& width, int& height) {
  // For "540x720" the x is at 3, giving "540" and "720". "540x" leaves an empty height and
  // "540x720x2" leaves text after the number, so both fail.
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  const std::string_view all = s;
  int w = 0, h = 0;
  if (!ParseInt(all.substr(0, x), w) || !ParseInt(all.substr(x + 1), h)) return false;
  if (w < 160 || h < 160 || w > 7680 || h > 7680) return false;
  // Written only once both sides have passed, so a refused size leaves the caller's values as they
  // were.
  width = w;
  height = h;
  return true;
}

// "2026-12-23T10:00:00" is wall time in the chosen zone; with "Z" or an offset it is an instant.
std::optional<DateTime> ParseClock(const std::string& s) {
  const auto parsed = DateTime::ParseIso8601(s);
  if (!parsed) return std::nullopt;
  const bool instant = s.size() > 19 && s.find_first_of("+-Zz", 19) != std::string::npos;
  return instant ? *parsed : DateTime(parsed->Ticks(), DateTimeKind::Local);
}

// One row per option: the help text and the parser both come from here, so they cannot drift.
struct Option {
  const char* name;
  const char* alias;  // a second name, or nullptr; the help shows only name
  const char* arg;    // the value's placeholder in the help; nullptr: a switch that takes none
  const char* help;   // its help, '\n' between the lines
  bool AppOptions::*on = nullptr;         // a switch: set to true
  std::string AppOptions::*text = nullptr;  // a text that must not be empty, kept as given
  // Any other value: read into the options, or false with the error "NAME takes TAKES, not 'V'"
  // (and ": why", where the reader says more).
  bool (*read)(const std::string& v, AppOptions& o, std::string& why) = nullptr;
  const char* takes = nullptr;
  // The VALUE of prefs set wins over this name (-5 there is a value; so is this option's name).
  bool yieldsToPrefsValue = false;
};

constexpr Option Switch(const char* name, bool AppOptions::*on, const char* help, const char* alias = nullptr) {
  return {name, alias, nullptr, help, on};
}

constexpr Option Text(const char* name, const char* arg, std::string AppOptions::*text, const char* help) {
  return {name, nullptr, arg, help, nullptr, text};
}

constexpr Option Value(const char* name, const char* arg, const char* takes,
                       bool (*read)(const std::string&, AppOptions&, std::string&), const char* help) {
  return {name, nullptr, arg, help, nullptr, nullptr, read, takes};
}

constexpr Option YieldingToPrefsValue(Option opt) {
  opt.yieldsToPrefsValue = true;
  return opt;
}

// A finite number from lo to hi, into out.
template <class T> bool Between(const std::string& v, double lo, double hi, T& out) {
  double d = 0;
  if (!ParseDouble(v, d) || d < lo || d > hi) return false;
  out = static_cast<T>(d);
  return true;
}

bool ReadTap(const std::string& tap, AppOptions& o, std::string& why) {
  const auto at = tap.find('@');
  double seconds = 0;
  if (at == std::string::npos || at == 0 || !Between(tap.substr(at + 1), 0, kMaxSeconds, seconds)) return false;
  const std::string button = tap.substr(0, at);
  if (!Input::IsButton(button)) {  // a name no control reads would press nothing
    why = "there is no button " + button + "; the buttons are ";
    for (std::size_t i = 0; i < Input::kButtons.size(); ++i) why += (i ? ", " : "") + std::string(Input::kButtons[i].name);
    return false;
  }
  o.taps.push_back({button, seconds});
  return true;
}

bool ReadSeed(const std::string& v, AppOptions& o, std::string&) {
  std::uint64_t seed = 0;
  if (!ParseU64(v, seed)) return false;
  o.seed = seed;
  return true;
}

bool ReadTimeServer(const std::string& v, AppOptions& o, std::string& why) {
  const auto base = WebClient::BaseAddress(v, &why);
  if (!base) return false;
  o.timeServer = *base;
  return true;
}

bool ReadTimeZone(const std::string& v, AppOptions& o, std::string&) {
  if (!TimeZone::Named(v)) return false;
  o.timeZone = v;
  return true;
}

// In the order of the help text.
const Option kOptions[] = {
    Switch("--headless", &AppOptions::headless, "no window and no sound"),
    Switch("--autoplay", &AppOptions::autoplay,
           "a bot plays: the first start, the garages, and the runs (steers, rams,\n"
           "shoots, revives, collects)"),
    Value("--bot-skill", "SKILL", "novice, careful or expert",
          [](const std::string& v, AppOptions& o, std::string&) {
            const auto skill = BotSkillNamed(v);
            if (skill) o.botSkill = *skill;
            return skill.has_value();
          },
          "the bot plays as a novice (late, sometimes wrong, seldom revives), a careful\n"
          "player (the default; revives once with score) or an expert (revives twice\n"
          "with score, then once by advert)"),
    Text("--report", "FILE", &AppOptions::report, "write a JSON report of what happened"),
    Text("--replay", "FILE", &AppOptions::replay,
         "play a recorded run (replays/last or replays/best in the save folder);\n"
         "with --headless and --report, the report of the run as it was played"),
    Switch("--verbose", &AppOptions::verbose, "echo the game's log lines in headless play"),
    Text("--screenshot", "FILE", &AppOptions::screenshot, "a PNG of the window after --seconds S of play"),
    Switch("--debug-shapes", &AppOptions::debugShapes,
           "draw the level-design aids (edges, rays, measures) in the window from the\n"
           "start; F4 toggles them while playing"),
    Value("--window", "WxH", "WIDTHxHEIGHT from 160x160 to 7680x7680",
          [](const std::string& v, AppOptions& o, std::string&) { return ParseWindowSize(v, o.windowWidth, o.windowHeight); },
          "open the window at this size (for example 540x720), to look at other shapes"),
    Value("--check-layout", "WxH", "WIDTHxHEIGHT from 160x160 to 7680x7680",
          [](const std::string& v, AppOptions& o, std::string&) {
            return ParseWindowSize(v, o.checkLayoutWidth, o.checkLayoutHeight);
          },
          "build every screen and page headless at this size and each text size; print\n"
          "one line per layout problem, then LAYOUT screens=N problems=P (exit 1 if P > 0)"),
    Value("--bench-render", "S", "a number of seconds from 0 to 3600",
          [](const std::string& v, AppOptions& o, std::string&) { return Between(v, 0, 3600, o.benchRender); },
          "the bot drives S seconds of the run as fast as the window draws; prints BENCH render"),
    Value("--tap", "BUTTON@S", "BUTTON@SECONDS", ReadTap,
          "press a named button (Submit, Cancel, Pause, Jump, Fire1, Fire2, Fire3)\n"
          "after S seconds of play; repeatable"),
    Value("--seconds", "S", "a number of seconds from 0 to 31536000 (a year)",
          [](const std::string& v, AppOptions& o, std::string&) { return Between(v, 0, kMaxSeconds, o.seconds); },
          "play S seconds of simulated time (at most a year), then quit"),
    Value("--seed", "N", "a whole number", ReadSeed,
          "seed of the game's random generator (default: a new one each launch)"),
    Text("--save-dir", "DIR", &AppOptions::saveDir, "where saved progress lives (default: the user's data directory)"),
    Text("--scene", "NAME", &AppOptions::scene, "start in this scene instead of the first one"),
    Value("--time-server", "URL", "http(s)://host[:port]", ReadTimeServer,
          "the daily rewards' web time service, as scheme://host[:port] (for example\n"
          "http://127.0.0.1:8080); headless play asks none unless one is given"),
    Value("--clock", "TIME", "a date and time such as 2026-12-23T10:00:00",
          [](const std::string& v, AppOptions& o, std::string&) { return (o.clock = ParseClock(v)).has_value(); },
          "a simulated local clock from TIME (2026-12-23T10:00:00), moving with play"),
    Value("--time-zone", "ZONE", "a zone of the time-zone database such as Europe/Berlin", ReadTimeZone,
          "the local time zone, as Area/City (Europe/Berlin)"),
    Value("--ad-fill", "F", "a share from 0 to 1",
          [](const std::string& v, AppOptions& o, std::string&) { return Between(v, 0, 1, o.adFill); },
          "share of house advert loads that succeed, 0 to 1 (default 0.9): 0 fails\n"
          "every load, 1 fills every one"),
    Value("--ad-delay", "S", "a number of seconds from 0 to 3600",
          [](const std::string& v, AppOptions& o, std::string&) { return Between(v, 0, 3600, o.adDelay); },
          "seconds a house advert load takes (default 1)"),
    Switch("--version", &AppOptions::version, "the game's version"),
    // prefs set KEY TYPE --start-distance stores the name as text, as it always has.
    YieldingToPrefsValue(Value("--start-distance", "M", "a distance from 0 to 1000000",
                               [](const std::string& v, AppOptions& o, std::string&) { return Between(v, 0, 1e6, o.startDistance); },
                               "developers: runs show the street and light of M units along (later\n"
                               "districts, nightfall) from their start; play itself is unchanged")),
    Switch("--help", &AppOptions::help, "this text", "-h"),
};

constexpr const char* kCommands =
    "usage: brixvale [options]\n"
    "       brixvale prefs list | get KEY | set KEY TYPE VALUE   (TYPE: int, float or string)\n"
    "       brixvale runs    the ten best runs, best first, one line each: place, date, distance,\n"
    "                        score, vehicle, weapon, district, how it ended (tab-separated)\n"
    "       brixvale prefs export FILE | import FILE   back up saved progress to FILE, or restore it\n"
    "\n";

// Names and placeholders take this many columns; a longer one keeps two spaces before its help.
constexpr std::size_t kNameColumn = 18;

std::string BuildUsage() {
  const std::string indent(2 + kNameColumn, ' ');
  std::string text = kCommands;
  for (const Option& opt : kOptions) {
    std::string left = opt.name;
    if (opt.arg) left += std::string(" ") + opt.arg;
    left.append(left.size() < kNameColumn ? kNameColumn - left.size() : 2, ' ');
    text += "  " + left;
    for (const char* c = opt.help; *c; ++c) {
      text += *c;
      if (*c == '\n') text += indent;
    }
    text += '\n';
  }
  return text;
}

const Option* Find(const std::string& a) {
  for (const Option& opt : kOptions)
    if (a == opt.name || (opt.alias && a == opt.alias)) return &opt;
  return nullptr;
}

// One option and, unless it is a switch, the value after it at argv[i + 1].
bool Apply(const Option& opt, int argc, const char* const* argv, int& i, AppOptions& o, std::string& error) {
  if (opt.on) {
    o.*opt.on = true;
    return true;
  }
  if (i + 1 >= argc) {
    error = std::string(opt.name) + " needs a value";
    return false;
  }
  const std::string v = argv[++i];
  if (opt.text) {
    if (v.empty()) {
      error = std::string(opt.name) + " needs a value that is not empty";  // an empty one would quietly mean the default
      return false;
    }
    o.*opt.text = v;
    return true;
  }
  std::string why;
  if (opt.read(v, o, why)) return true;
  error = std::string(opt.name) + " takes " + opt.takes + ", not '" + v + "'";
  if (!why.empty()) error += ": " + why;
  return false;
}

// prefs set KEY TYPE has come: the next word is its VALUE, whatever it looks like.
bool AtPrefsValue(const AppOptions& o) {
  return o.command.size() == 4 && o.command[0] == "prefs" && o.command[1] == "set";
}
}  // namespace

const char* AppOptions::Usage() {
  static const std::string text = BuildUsage();
  return text.c_str();
}

std::optional<AppOptions> AppOptions::Parse(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Option* opt = Find(a);
    if (opt && !(opt->yieldsToPrefsValue && AtPrefsValue(o))) {
      if (!Apply(*opt, argc, argv, i, o, error)) return std::nullopt;
    } else if (AtPrefsValue(o)) {
      o.command.push_back(a);  // -5 and -2.5 are values there, not options
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      o.command.push_back(a);
    }
  }
  if (!o.screenshot.empty() && o.seconds < 0) o.seconds = 3;  // a screenshot needs a moment of play
  if (!o.command.empty() && o.command[0] != "prefs" && o.command[0] != "runs") {
    error = "unknown command " + o.command[0];
    return std::nullopt;
  }
  return o;
}
