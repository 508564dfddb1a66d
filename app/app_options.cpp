/*
 * Turns the command line into one options value, or into no value plus an error text. Parse walks
 * the arguments once, left to right: switches set a flag, options with a value take the next
 * argument and check it through the small parsers above, and plain words collect as a command. The
 * first bad argument ends the walk, so nothing half-read reaches the caller. Two checks wait until
 * the loop is done because they depend on the whole line: the default play time for a screenshot
 * and the name of the command.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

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

// A value that must not be empty (an empty path or name would quietly mean the default).
bool NonEmpty(const char* v, const char* name, std::string& error) {
  if (*v) return true;
  error = std::string(name) + " needs a value that is not empty";
  return false;
}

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
  // The date and time take 19 characters, so the search starts behind them and the hyphens of the
  // date are not mistaken for an offset. "2026-12-23T10:00:00+02:00" has its sign at 19 and is an
  // instant; a fraction such as ".5" alone stays wall time.
  const bool instant = s.size() > 19 && s.find_first_of("+-Zz", 19) != std::string::npos;
  return instant ? *parsed : DateTime(parsed->Ticks(), DateTimeKind::Local);
}
}  // namespace

// The limits named here are written by hand, so a changed check in Parse needs its line here
// changed too.
const char* AppOptions::Usage() {
  return "usage: brixvale [options]\n"
         "       brixvale prefs list | get KEY | set KEY TYPE VALUE   (TYPE: int, float or string)\n"
         "       brixvale runs    the ten best runs, best first, one line each: place, date, distance,\n"
         "                        score, vehicle, weapon, district, how it ended (tab-separated)\n"
         "       brixvale prefs export FILE | import FILE   back up saved progress to FILE, or restore it\n"
         "\n"
         "  --headless        no window and no sound\n"
         "  --autoplay        a bot plays: the first start, the garages, and the runs (steers, rams,\n"
         "                    shoots, revives, collects)\n"
         "  --report FILE     write a JSON report of what happened\n"
         "  --replay FILE     play a recorded run (replays/last or replays/best in the save folder);\n"
         "                    with --headless and --report, the report of the run as it was played\n"
         "  --verbose         echo the game's log lines in headless play\n"
         "  --screenshot FILE a PNG of the window after --seconds S of play\n"
         "  --debug-shapes    draw the level-design aids (edges, rays, measures) in the window from the\n"
         "                    start; F4 toggles them while playing\n"
         "  --window WxH      open the window at this size (for example 540x720), to look at other shapes\n"
         "  --bench-render S  the bot drives S seconds of the run as fast as the window draws; prints BENCH render\n"
         "  --tap BUTTON@S    press a named button (Submit, Cancel, Pause) after S seconds of play; repeatable\n"
         "  --seconds S       play S seconds of simulated time (at most a year), then quit\n"
         "  --seed N          seed of the game's random generator (default: a new one each launch)\n"
         "  --save-dir DIR    where saved progress lives (default: the user's data directory)\n"
         "  --scene NAME      start in this scene instead of the first one\n"
         "  --time-server URL the daily rewards' web time service, as scheme://host[:port] (for example\n"
         "                    http://127.0.0.1:8080); headless play asks none unless one is given\n"
         "  --clock TIME      a simulated local clock from TIME (2026-12-23T10:00:00), moving with play\n"
         "  --time-zone ZONE  the local time zone, as Area/City (Europe/Berlin)\n"
         "  --ad-fill F       share of house advert loads that succeed, 0 to 1 (default 0.9): 0 fails\n"
         "                    every load, 1 fills every one\n"
         "  --ad-delay S      seconds a house advert load takes (default 1)\n"
         "  --version         the game's version\n"
         "  --start-distance M  developers: runs show the street and light of M units along (later\n"
         "                    districts, nightfall) from their start; play itself is unchanged\n"
         "  --help            this text\n";
}

std::optional<AppOptions> AppOptions::Parse(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  // Moves the loop's own index on, so the value is not read again as an argument. It takes
  // whatever comes next, even with a leading dash: "--seconds -5" yields "-5", which the range
  // check then refuses.
  auto value = [&](int& i, const char* name) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(name) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--debug-shapes") {
      o.debugShapes = true;
    } else if (a == "--replay") {
      const char* v = value(i, "--replay");
      // The null test must come first: NonEmpty reads the first character, and each of the two
      // failures has already set its own error.
      if (!v || !NonEmpty(v, "--replay", error)) return std::nullopt;
      o.replay = v;
    } else if (a == "--report") {
      const char* v = value(i, "--report");
      if (!v || !NonEmpty(v, "--report", error)) return std::nullopt;
      o.report = v;
    } else if (a == "--screenshot") {
      const char* v = value(i, "--screenshot");
      if (!v || !NonEmpty(v, "--screenshot", error)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--tap") {
      const char* v = value(i, "--tap");
      if (!v) return std::nullopt;
      const std::string tap = v;
      const auto at = tap.find('@');
      double seconds = 0;
      if (at == std::string::npos || at == 0 || !ParseDouble(tap.substr(at + 1), seconds) || seconds < 0 ||
          seconds > kMaxSeconds) {
        error = "--tap takes BUTTON@SECONDS, not '" + tap + "'";
        return std::nullopt;
      }
      o.taps.push_back({tap.substr(0, at), seconds});
    } else if (a == "--window") {
      const char* v = value(i, "--window");
      if (!v) return std::nullopt;
      if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window takes WIDTHxHEIGHT from 160x160 to 7680x7680, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--bench-render") {
      const char* v = value(i, "--bench-render");
      if (!v) return std::nullopt;
      if (!ParseDouble(v, o.benchRender) || o.benchRender < 0 || o.benchRender > 3600) {
        error = "--bench-render takes a number of seconds from 0 to 3600, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--help" || a == "-h") {
      // Only a flag: the walk goes on, so a bad argument after it still fails the parse.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--seconds") {
      const char* v = value(i, "--seconds");
      if (!v) return std::nullopt;
      // The message spells out kMaxSeconds, 365 x 24 x 3600 = 31536000, so the two must change
      // together.
      if (!ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
        error = "--seconds takes a number of seconds from 0 to 31536000 (a year), not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      const char* v = value(i, "--seed");
      if (!v) return std::nullopt;
      std::uint64_t seed = 0;
      if (!ParseU64(v, seed)) {
        error = "--seed takes a whole number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--save-dir") {
      const char* v = value(i, "--save-dir");
      if (!v || !NonEmpty(v, "--save-dir", error)) return std::nullopt;
      o.saveDir = v;
    } else if (a == "--scene") {
      const char* v = value(i, "--scene");
      if (!v || !NonEmpty(v, "--scene", error)) return std::nullopt;
      o.scene = v;
    } else if (a == "--time-server") {
      const char* v = value(i, "--time-server");
      if (!v) return std::nullopt;
      std::string why;
      const auto base = WebClient::BaseAddress(v, &why);
      if (!base) {
        error = "--time-server takes http(s)://host[:port], not '" + std::string(v) + "': " + why;
        return std::nullopt;
      }
      // Keeps the address as BaseAddress returned it, not the text that was typed.
      o.timeServer = *base;
    } else if (a == "--clock") {
      const char* v = value(i, "--clock");
      if (!v) return std::nullopt;
      o.clock = ParseClock(v);
      if (!o.clock) {
        error = "--clock takes a date and time such as 2026-12-23T10:00:00, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--time-zone") {
      const char* v = value(i, "--time-zone");
      if (!v) return std::nullopt;
      // The lookup only proves that the zone exists; the name is what gets stored.
      if (!TimeZone::Named(v)) {
        error = "--time-zone takes a zone of the time-zone database such as Europe/Berlin, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.timeZone = v;
    } else if (a == "--ad-fill") {
      const char* v = value(i, "--ad-fill");
      if (!v) return std::nullopt;
      double fill = 0;
      if (!ParseDouble(v, fill) || fill < 0 || fill > 1) {
        error = "--ad-fill takes a share from 0 to 1, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      // Narrowed to float only after the range test was made on the full double.
      o.adFill = static_cast<float>(fill);
    } else if (a == "--ad-delay") {
      const char* v = value(i, "--ad-delay");
      if (!v) return std::nullopt;
      double delay = 0;
      if (!ParseDouble(v, delay) || delay < 0 || delay > 3600) {
        error = "--ad-delay takes a number of seconds from 0 to 3600, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.adDelay = static_cast<float>(delay);
    } else if (o.command.size() == 4 && o.command[0] == "prefs" && o.command[1] == "set") {
      // Four words so far are prefs, set, KEY and TYPE, so this one is VALUE. The branch has to
      // stand before the unknown-option test, which would refuse "-5" for its dash.
      o.command.push_back(a);  // the VALUE of prefs set, as given: -5 and -2.5 are values, not options
    } else if (a == "--start-distance") {
      const char* v = value(i, "--start-distance");
      if (!v) return std::nullopt;
      double metres = 0;
      if (!ParseDouble(v, metres) || metres < 0 || metres > 1e6) {
        error = "--start-distance takes a distance from 0 to 1000000, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.startDistance = static_cast<float>(metres);
    } else if (!a.empty() && a[0] == '-') {
      // A lone "-" ends here as well, while an empty argument counts as a command word.
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      o.command.push_back(a);
    }
  }
  // Negative input was refused above, so a negative value here means --seconds was not given; an
  // explicit 0 stays 0.
  if (!o.screenshot.empty() && o.seconds < 0) o.seconds = 3;  // a screenshot needs a moment of play
  // Only the first word is checked; how many words follow and what they say is not judged here.
  if (!o.command.empty() && o.command[0] != "prefs" && o.command[0] != "runs") {
    error = "unknown command " + o.command[0];
    return std::nullopt;
  }
  return o;
}
