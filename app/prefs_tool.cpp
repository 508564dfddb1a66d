#include "app/prefs_tool.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/log.h"
#include "core/prefs_backup.h"
#include "core/saved_prefs.h"
#include "core/whole_file.h"
#include "progress/saved_keys.h"

namespace {
// Why nothing can be stored in prefs, in words; empty when something can.
std::string Unstorable(const SavedPrefs& prefs) {
  if (prefs.Persistent()) return {};
  if (prefs.ReadOnly()) return "the saved progress cannot be written: " + prefs.Unwritable();
  if (prefs.Newer()) return "the saved progress is of a newer version of the game, which this one leaves as it is";
  return "the saved progress could not be opened";
}

int Usage(const char* why) {
  std::fprintf(stderr, "brixvale prefs: %s\n\n%s", why, AppOptions::Usage());
  return 2;
}

// Succeeds only if from_chars consumes the whole text: "12" gives 12, while "12x", " 12", "+12"
// and an empty text are refused. A number too large for T is refused through r.ec.
template <class T> bool ParseWhole(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc{} && r.ptr == end;
}

// A finite number within the float range. Read as a double first, so that a value too small for a
// float (1e-50) rounds to the nearest float (0, or a denormal) instead of being refused.
bool ParseFloat(const std::string& s, float& out) {
  double d;
  // from_chars also reads "inf" and "nan", hence the finite test. The range test has to come
  // before the cast, since converting a double beyond the float range is undefined; 1e39 stops
  // here.
  if (!ParseWhole(s, d) || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

}  // namespace

int PrefsTool::Run(const AppOptions& options) {
  const auto& c = options.command;  // c[0] == "prefs"
  if (c.size() < 2) return Usage("say list, get or set");
  SavedPrefs prefs;
  prefs.SetKeyRules(&SavedKeys::Rules());
  prefs.Open(options.saveDir.empty() ? SavedPrefs::DefaultDir() : std::filesystem::path(options.saveDir));
  if (prefs.InUse()) return 1;  // the store said why: the game is running on it

  const std::string& verb = c[1];
  // What the store holds cannot be told when it was not read: no list is an empty one.
  if ((verb == "list" || verb == "get") && !prefs.Loaded()) {
    std::fprintf(stderr, "brixvale prefs %s: the saved progress could not be read\n", verb.c_str());
    return 1;
  }
  if (verb == "list" && c.size() == 2) {
    prefs.ForEach([](const std::string& key, SavedPrefs::Type type, const std::string& text) {
      std::printf("%s %s %s\n", OneLine(key).c_str(), SavedPrefs::TypeName(type), OneLine(text).c_str());
    });
    return 0;
  }
  if (verb == "get" && c.size() == 3) {
    bool found = false;
    prefs.ForEach([&](const std::string& key, SavedPrefs::Type, const std::string& text) {
      if (key != c[2]) return;
      std::printf("%s\n", OneLine(text).c_str());
      found = true;
    });
    if (!found) std::fprintf(stderr, "brixvale prefs: no key '%s'\n", OneLine(c[2]).c_str());
    return found ? 0 : 1;
  }
  if (verb == "set" && c.size() == 5) {
    const std::string &key = c[2], &type = c[3], &value = c[4];
    if (key.empty()) return Usage("the key is empty");
    const std::uint64_t commitsBefore = prefs.Commits();
    if (type == "int") {
      int v;
      if (!ParseWhole(value, v)) return Usage(("not a 32-bit integer: " + OneLine(value)).c_str());
      prefs.SetInt(key, v);
    } else if (type == "float") {
      float v;
      if (!ParseFloat(value, v)) return Usage(("not a finite number in the float range: " + OneLine(value)).c_str());
      prefs.SetFloat(key, v);
    } else if (type == "string") {
      prefs.SetString(key, value);
    } else {
      return Usage(("TYPE is int, float or string, not " + type).c_str());
    }
    if (const std::string why = Unstorable(prefs); !why.empty()) {
      std::fprintf(stderr, "brixvale prefs set: %s; nothing was stored\n", why.c_str());
      return 1;
    }
    if (prefs.Commits() == commitsBefore) {  // the store said why (a full disk, a failing file)
      std::fprintf(stderr, "brixvale prefs set: '%s' could not be stored\n", OneLine(key).c_str());
      return 1;
    }
    return 0;
  }
  if (verb == "export" && c.size() == 3) return Export(prefs, c[2]);
  if (verb == "import" && c.size() == 3) return Import(prefs, c[2]);
  return Usage("say list, get KEY, set KEY TYPE VALUE, export FILE or import FILE");
}

int PrefsTool::Export(const SavedPrefs& prefs, const std::string& file) {
  if (!prefs.Loaded() || prefs.Newer()) {
    std::fprintf(stderr, "brixvale prefs export: %s; no file was written\n",
                 prefs.Newer() ? "the saved progress is of a newer version of the game" : "the saved progress could not be read");
    return 1;
  }
  const PrefsBackup::Snapshot snapshot = PrefsBackup::Take(prefs);
  for (const std::string& line : snapshot.leftOut) std::fprintf(stderr, "brixvale prefs export: %s\n", line.c_str());
  std::string error;
  if (!WholeFile::Write(file, PrefsBackup::Encode(snapshot), error)) {
    std::fprintf(stderr, "brixvale prefs export: %s\n", error.c_str());
    return 1;
  }
  std::printf("exported %zu values and %zu best runs to %s\n", snapshot.values.size(), snapshot.bestRuns.size(), file.c_str());
  return 0;
}

int PrefsTool::Import(SavedPrefs& prefs, const std::string& file) {
  auto refuse = [&](const std::string& why) {
    std::fprintf(stderr, "brixvale prefs import: %s: %s; nothing was changed\n", OneLine(file).c_str(), why.c_str());
    return 1;
  };
  if (const std::string why = Unstorable(prefs); !why.empty()) return refuse(why);
  const PrefsBackup::Checked checked = PrefsBackup::Read(file, SavedKeys::Rules());
  if (!checked.problem.empty()) return refuse(checked.problem);
  std::string error;
  const auto copy = PrefsBackup::KeepCurrent(prefs.FilePath(), error);
  if (!copy) return refuse(error);
  if (!PrefsBackup::Apply(prefs, checked))
    return refuse("the new values could not be stored (the copy of the progress before is " + copy->string() + ")");
  std::printf("restored %zu values and %zu best runs from %s; the progress before is kept in %s\n", checked.values.size(),
              checked.bestRuns.size(), file.c_str(), copy->c_str());
  return 0;
}

// Keys and values as one line each: a backslash, a line break or another control character in
// them is written as an escape, so no value can fake a line of its own.
std::string PrefsTool::OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass the "below
    // 0x20" test. As unsigned it is 195, so UTF-8 text is copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    // Escaping the backslash keeps the output unambiguous: a stored backslash followed by n prints
    // as two backslashes and n, a real line break as one backslash and n.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}
