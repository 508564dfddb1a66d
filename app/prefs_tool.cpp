#include "app/prefs_tool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/log.h"
#include "core/saved_prefs.h"

namespace {
int Usage(const char* why) {
  std::fprintf(stderr, "brixvale prefs: %s\n\n%s", why, AppOptions::Usage());
  return 2;
}

template <class T> bool ParseWhole(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc{} && r.ptr == end;
}
}  // namespace

int PrefsTool::Run(const AppOptions& options) {
  const auto& c = options.command;  // c[0] == "prefs"
  if (c.size() < 2) return Usage("say list, get or set");
  SavedPrefs prefs;
  prefs.Open(options.saveDir.empty() ? SavedPrefs::DefaultDir() : std::filesystem::path(options.saveDir));
  if (prefs.InUse()) return 1;  // the store said why: the game is running on it

  const std::string& verb = c[1];
  if (verb == "list" && c.size() == 2) {
    prefs.ForEach([](const std::string& key, SavedPrefs::Type type, const std::string& text) {
      std::printf("%s %s %s\n", key.c_str(), SavedPrefs::TypeName(type), text.c_str());
    });
    return 0;
  }
  if (verb == "get" && c.size() == 3) {
    bool found = false;
    prefs.ForEach([&](const std::string& key, SavedPrefs::Type, const std::string& text) {
      if (key != c[2]) return;
      std::printf("%s\n", text.c_str());
      found = true;
    });
    if (!found) std::fprintf(stderr, "brixvale prefs: no key '%s'\n", c[2].c_str());
    return found ? 0 : 1;
  }
  if (verb == "set" && c.size() == 5) {
    const std::string &key = c[2], &type = c[3], &value = c[4];
    if (key.empty()) return Usage("the key is empty");
    if (type == "int") {
      int v;
      if (!ParseWhole(value, v)) return Usage(("not a 32-bit integer: " + value).c_str());
      prefs.SetInt(key, v);
    } else if (type == "float") {
      float v;
      if (!ParseWhole(value, v) || !std::isfinite(v)) return Usage(("not a finite number: " + value).c_str());
      prefs.SetFloat(key, v);
    } else if (type == "string") {
      prefs.SetString(key, value);
    } else {
      return Usage(("TYPE is int, float or string, not " + type).c_str());
    }
    return prefs.Persistent() ? 0 : 1;
  }
  return Usage("say list, get KEY or set KEY TYPE VALUE");
}
