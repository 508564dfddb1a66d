/*
 * Turns saved progress into a checksummed JSON text and reads such a text back, and works out the
 * folder for the player's copy. On the way out, Take sorts the store's values into those JSON can
 * carry and a list of reasons for the rest, and Encode writes the text. On the way in, Read loads
 * a file and hands it to Decode, which stops at the first fault and returns its reason in problem.
 * Nothing touches the store until Apply, which replaces values and best runs in one batch. No
 * state is kept between calls.
 */
#include "core/prefs_backup.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "core/saved_key_rules.h"
#include "core/utf8.h"

namespace {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // the file's own layout: format first, checksum last
// Part of the compared text: Decode matches the whole string, prefix included.
constexpr const char* kChecksumPrefix = "sha256:";
constexpr int kMaxDepth = 16;

// These names are the file's vocabulary; ValueProblem has to accept the same three, or an exported
// file could not be restored.
const char* TypeOf(const SavedPrefs::Stored& v) {
  return std::holds_alternative<int>(v) ? "int" : std::holds_alternative<float>(v) ? "float" : "string";
}

// Lowercase hex, two digits a byte with the leading zero kept (10 becomes "0a"), as Decode
// compares checksums letter for letter. Empty if OpenSSL cannot compute the digest.
std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// The checksum of content (the file's object without its checksum), over its canonical form.
std::string ChecksumOf(const Json& content) { return kChecksumPrefix + Sha256Hex(content.dump()); }

// A value of the file as it may be shown in a message: not too long.
std::string Shown(const Json& value) {
  // dump() escapes newlines and other control characters, so this stays on one line without the
  // replacing that Quoted does.
  std::string text = value.dump();
  if (Utf8::Count(text) > 60) text = text.substr(0, Utf8::PrefixBytes(text, 60)) + "…";
  return text;
}

// A key or text as it may be quoted in a message: one line, not too long.
std::string Quoted(std::string_view text) {
  const bool cut = Utf8::Count(text) > 60;
  std::string out = "'";
  // The cast matters where char is signed: the bytes of a non-ASCII character would be negative,
  // count as below 0x20 and turn into '?'.
  for (const char c : cut ? text.substr(0, Utf8::PrefixBytes(text, 60)) : text)
    out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return out + (cut ? "…'" : "'");
}

// Returns the rest of a sentence that Decode starts with the quoted key, as in "'SavedCoins' holds
// 3000000000, outside 32 bits". Empty means the value is good and out is set; out may also be set
// when the game's rules object, so test the text first.
std::string ValueProblem(const std::string& key, const std::string& type, const Json& value,
                         const SavedKeyRules& rules, std::optional<SavedPrefs::Stored>& out) {
  if (type == "int") {
    if (!value.is_number_integer()) return "is an int but holds " + Shown(value);
    const auto v = value.get<long long>();
    // An unsigned number past the signed range wraps in v: 18446744073709551615 reads as -1 and
    // would pass the range test below, so it is caught here in its unsigned form.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX))
      return "holds " + Shown(value) + ", outside 32 bits";
    if (v < INT_MIN || v > INT_MAX) return "holds " + Shown(value) + ", outside 32 bits";
    out = static_cast<int>(v);
  } else if (type == "float") {
    // A whole number is welcome here: 5 is read as 5.0f.
    if (!value.is_number()) return "is a float but holds " + Shown(value);
    const double v = value.get<double>();
    // Tested before the cast, since converting a double beyond the float range is undefined; 1e39
    // is refused. The negated form would turn away a NaN as well.
    if (!(std::fabs(v) <= FLT_MAX)) return "holds " + Shown(value) + ", outside the float range";
    out = static_cast<float>(v);
  } else if (type == "string") {
    if (!value.is_string()) return "is a string but holds " + Shown(value);
    out = value.get<std::string>();
  } else {
    return "has the unknown type " + Quoted(type);
  }
  if (std::string rule = rules.Problem(key, *out); !rule.empty()) return "holds " + Shown(value) + ": it " + rule;
  return {};
}

PrefsBackup::Checked Refused(std::string why) {
  PrefsBackup::Checked c;
  c.problem = std::move(why);
  return c;
}
}  // namespace

// [SECTION] back up

PrefsBackup::Snapshot PrefsBackup::Take(const SavedPrefs& prefs) {
  Snapshot s;
  std::vector<std::pair<std::string, std::string>> unreadable;
  for (SavedPrefs::Entry& e : prefs.Values(&unreadable)) {
    const std::string* text = std::get_if<std::string>(&e.value);
    const float* f = std::get_if<float>(&e.value);
    // Encode depends on these tests: dump() throws on text that is not UTF-8, and writes a NaN or
    // infinity as null, which Decode would then refuse as a float.
    if (!Utf8::Valid(e.key))
      s.leftOut.push_back("the key " + Quoted(e.key) + " is not UTF-8 text; it is left out");
    else if (text && !Utf8::Valid(*text))
      s.leftOut.push_back(Quoted(e.key) + " holds text that is not UTF-8; it is left out");
    else if (f && !std::isfinite(*f))
      s.leftOut.push_back(Quoted(e.key) + " holds a float that is not a number; it is left out");
    else
      s.values.push_back(std::move(e));
  }
  for (const auto& [key, what] : unreadable)
    s.leftOut.push_back(Quoted(key) + " is unreadable (it holds " + what + "); it is left out");
  for (const BestRun& run : prefs.BestRunRows()) {
    if (Utf8::Valid(run.date) && Utf8::Valid(run.vehicle) && Utf8::Valid(run.weapon) && Utf8::Valid(run.district) &&
        Utf8::Valid(run.cause))
      s.bestRuns.push_back(run);
    else
      s.leftOut.push_back("best run " + std::to_string(s.bestRuns.size() + 1) + " holds text that is not UTF-8; it is left out");
  }
  return s;
}

std::string PrefsBackup::Encode(const std::vector<SavedPrefs::Entry>& values, const std::vector<BestRun>& bestRuns) {
  OrderedJson file;
  file["format"] = kFormat;
  file["version"] = kVersion;
  // ordered_json keeps its members in a vector, so this reference holds only until the next member
  // is added: the loop must be done with list before "bestRuns" goes in.
  OrderedJson& list = file["values"] = OrderedJson::array();
  for (const SavedPrefs::Entry& e : values) {
    OrderedJson item;
    item["key"] = e.key;
    item["type"] = TypeOf(e.value);
    // A float widens to a double without rounding and is written with that double's digits: 0.1f
    // becomes 0.10000000149011612, which Decode's cast turns back into the same float.
    std::visit([&](const auto& v) { item["value"] = v; }, e.value);
    list.push_back(std::move(item));
  }
  OrderedJson& runs = file["bestRuns"] = OrderedJson::array();
  for (const BestRun& r : bestRuns)
    runs.push_back({{"date", r.date}, {"distance", r.distance}, {"score", r.score}, {"vehicle", r.vehicle},
                    {"weapon", r.weapon}, {"district", r.district}, {"cause", r.cause}});
  // Parsing into the plain Json type sorts the members by name, giving the form Decode hashes
  // whatever order they are written in. It has to run before "checksum" is a member.
  file["checksum"] = ChecksumOf(Json::parse(file.dump()));
  // The indentation is for readers; Decode hashes its own compact dump, so white space between
  // members does not count.
  return file.dump(2) + "\n";
}

// [SECTION] restore

PrefsBackup::Checked PrefsBackup::Decode(std::string_view text, const SavedKeyRules& rules) {
  // A progress file is three levels deep; writing out a far deeper one (for the checksum) would
  // recurse that deep.
  int deepest = 0;
  // The callback keeps everything and only records the depth: the root is 0 and the members of a
  // value are at 3. The final false turns exceptions off, so bad JSON comes back as a discarded
  // value.
  Json file = Json::parse(text, [&](int depth, Json::parse_event_t, Json&) {
    deepest = std::max(deepest, depth);
    return true;
  }, false);
  if (file.is_discarded()) return Refused("it is not JSON (damaged or cut short)");
  if (deepest > kMaxDepth) return Refused("it is not a progress file (it nests " + std::to_string(deepest) + " levels deep)");
  if (!file.is_object() || !file.contains("format")) return Refused("it is not a progress file (it has no format name)");
  if (file["format"] != kFormat) return Refused("it is not a Brixvale progress file (its format is " + Shown(file["format"]) + ")");
  if (!file.contains("version") || !file["version"].is_number_integer()) return Refused("its version is missing");
  const Json& v = file["version"];
  // Clamped so that a huge unsigned version counts as newer instead of wrapping to a negative one.
  const long long version = v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX ? LLONG_MAX : v.get<long long>();
  // Judged before the checksum and the layout, so that a file from a newer game is reported as
  // such even if those have changed.
  if (version > kVersion)
    return Refused("it was written by a newer version of the game (file version " + Shown(file["version"]) +
                   "; this game reads version " + std::to_string(kVersion) + ")");
  if (version < 1) return Refused("its version " + std::to_string(version) + " is not one the game ever wrote");
  if (!file.contains("checksum") || !file["checksum"].is_string()) return Refused("it has no checksum");
  // Copied out first, because the erase destroys the member, and the hash must cover the object
  // without it.
  const std::string checksum = file["checksum"].get<std::string>();
  file.erase("checksum");
  if (checksum != ChecksumOf(file))
    return Refused("its checksum does not match its contents: the file was changed or damaged");
  if (!file.contains("values") || !file["values"].is_array()) return Refused("it holds no list of values");

  Checked c;
  std::set<std::string, std::less<>> seen;
  std::size_t n = 0;
  for (const Json& item : file["values"]) {
    ++n;
    // The contains() tests must come first: on a const Json, [] with a missing key is undefined.
    if (!item.is_object() || !item.contains("key") || !item.contains("type") || !item.contains("value") ||
        !item["key"].is_string() || !item["type"].is_string())
      return Refused("value " + std::to_string(n) + " is not a key, a type and a value");
    const std::string key = item["key"].get<std::string>();
    if (key.empty()) return Refused("value " + std::to_string(n) + " has an empty key");
    if (!seen.insert(key).second) return Refused(Quoted(key) + " appears twice");
    std::optional<SavedPrefs::Stored> value;
    if (std::string why = ValueProblem(key, item["type"].get<std::string>(), item["value"], rules, value); !why.empty())
      return Refused(Quoted(key) + " " + why);
    // ValueProblem returned no text, so value is set.
    c.values.push_back({key, std::move(*value)});
  }
  if (file.contains("bestRuns")) {
    if (!file["bestRuns"].is_array()) return Refused("its best runs are not a list");
    n = 0;
    for (const Json& item : file["bestRuns"]) {
      ++n;
      const std::string which = "best run " + std::to_string(n);
      if (!item.is_object()) return Refused(which + " is not a run");
      BestRun run;
      // Each name is paired with the field of run it fills, so one check serves all the text
      // fields.
      for (auto [name, field] : {std::pair{"date", &run.date}, std::pair{"vehicle", &run.vehicle},
                                 std::pair{"weapon", &run.weapon}, std::pair{"district", &run.district},
                                 std::pair{"cause", &run.cause}}) {
        if (!item.contains(name) || !item[name].is_string()) return Refused(which + " has no text for its " + name);
        *field = item[name].get<std::string>();
      }
      if (!item.contains("score") || !item["score"].is_number_integer()) return Refused(which + " has no score");
      const Json& points = item["score"];
      // The same clamp as for the version: a huge score stays huge and fails the range test
      // instead of wrapping into it.
      const long long score = points.is_number_unsigned() && points.get<unsigned long long>() > LLONG_MAX
                                  ? LLONG_MAX
                                  : points.get<long long>();
      if (score < INT_MIN || score > INT_MAX) return Refused(which + "'s score is not a 32-bit integer");
      run.score = static_cast<int>(score);
      if (!item.contains("distance") || !item["distance"].is_number()) return Refused(which + " has no distance");
      const double distance = item["distance"].get<double>();
      if (!(std::fabs(distance) <= FLT_MAX)) return Refused(which + "'s distance is not a float");
      run.distance = static_cast<float>(distance);
      if (std::string why; !BestRuns::Fit(run, why)) return Refused(which + ": " + why);
      c.bestRuns.push_back(std::move(run));
    }
  }
  return c;
}

PrefsBackup::Checked PrefsBackup::Read(const std::filesystem::path& file, const SavedKeyRules& rules) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return Refused("there is no such file");
  // Comes before the open, which on a named pipe could wait for a writer.
  if (!std::filesystem::is_regular_file(status)) return Refused("it is not a file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return Refused("it cannot be read: " + ec.message());
  // Checked before the buffer of that size is allocated.
  if (size > kMaxFileBytes) return Refused("it is far larger than any progress file (" + std::to_string(size) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that shrank since its size was taken gives a short read and is refused. An empty one
  // reads without error, and Decode refuses it as not JSON.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size())))
    return Refused("it cannot be read");
  return Decode(text, rules);
}

std::optional<std::filesystem::path> PrefsBackup::KeepCurrent(const std::filesystem::path& storeFile, std::string& error) {
  return SavedPrefs::KeepCopy(storeFile, kCopyLabel, error);
}

bool PrefsBackup::Apply(SavedPrefs& prefs, const std::vector<SavedPrefs::Entry>& values,
                        const std::vector<BestRun>& bestRuns) {
  std::string why;
  // Checked here as well as in Decode, since a caller may pass rows that never went through it.
  for (const BestRun& run : bestRuns)
    if (!BestRuns::Fit(run, why)) return false;  // refused before anything changes
  SavedPrefs::Batch all(prefs);
  // Each joins the one batch: a failure of either undoes both.
  const bool stored = prefs.ReplaceAll(values) && prefs.ReplaceBestRuns(bestRuns);
  // Commit() stands first so that it runs even when a replacement failed; the other way round, a
  // false stored would skip it.
  return all.Commit() && stored;
}

// [SECTION] where the player's copy goes

std::filesystem::path PrefsBackup::DocumentsDir() {
  const char* homeVar = std::getenv("HOME");
  const std::filesystem::path home = homeVar && *homeVar ? homeVar : "";
  // A relative path is ignored, here and in XDG_CONFIG_HOME below.
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d == '/') return d;
  // The desktop's own choice: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path dirs =
      (config && *config == '/' ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(dirs);
  // Without a home folder no line is read, so "$HOME/" is not resolved against an empty path.
  for (std::string line; !home.empty() && std::getline(in, line);) {
    constexpr std::string_view kEntry = "XDG_DOCUMENTS_DIR=\"";
    // The length test keeps the opening quote from passing as the closing one: a line that ends
    // right after it would make the length below wrap.
    if (line.rfind(kEntry, 0) != 0 || line.size() < kEntry.size() + 1 || line.back() != '"') continue;
    const std::string value = line.substr(kEntry.size(), line.size() - kEntry.size() - 1);
    // Drops all six characters of "$HOME/", slash included: joining "/Documents" to home would
    // give "/Documents" alone.
    if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
    if (!value.empty() && value[0] == '/') return value;
  }
  return (home.empty() ? std::filesystem::current_path() : home) / "Documents";
}
