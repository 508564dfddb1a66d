/*
 * Parses text into one JSON value kept behind a pointer, so the JSON library stays out of the
 * header. Each Read looks its member up through Member, tests the type and writes to out just on
 * success, which lets defaults survive. The int and float reads go through the long long and
 * double ones, then check the narrower range.
 */
#include "core/json_record.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "core/log.h"

struct JsonDocument::Impl {
  nlohmann::json value;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting impl_ needs the complete Impl.
JsonDocument::~JsonDocument() = default;

bool JsonDocument::Parse(std::string_view text) {
  // The last argument turns exceptions off: a syntax error gives a discarded value instead.
  impl_->value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (impl_->value.is_discarded() || !impl_->value.is_object()) {
    Log::Info("JSON reply is not an object (", text.size(), " bytes); ignored");
    // After a failed parse the members of an earlier document are gone, and lookups find nothing.
    impl_->value = nlohmann::json::object();
    return false;
  }
  return true;
}

namespace {
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
  // The pointer aims into the document, so it holds only until the next Parse.
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

bool JsonDocument::Has(std::string_view name) const { return Member(impl_->value, name) != nullptr; }

bool JsonDocument::Read(std::string_view name, std::string& out) const {
  const auto* m = Member(impl_->value, name);
  if (!m || !m->is_string()) return false;
  out = m->get<std::string>();
  return true;
}

bool JsonDocument::Read(std::string_view name, long long& out) const {
  const auto* m = Member(impl_->value, name);
  if (!m) return false;
  // An unsigned member counts as an integer too: it is tested first, or 2^63 would read negative.
  if (m->is_number_unsigned()) {
    if (m->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    out = static_cast<long long>(m->get<unsigned long long>());
    return true;
  }
  if (m->is_number_integer()) {
    out = m->get<long long>();
    return true;
  }
  // A number written with a fraction, such as 1.0, is no integer and ends here.
  return false;
}

bool JsonDocument::Read(std::string_view name, int& out) const {
  long long v;
  // The lookup comes first, since v is unset when it fails. 3000000000 fits v but not an int, so
  // out keeps its value.
  if (!Read(name, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

bool JsonDocument::Read(std::string_view name, double& out) const {
  const auto* m = Member(impl_->value, name);
  // Integers pass too: 3 reads as 3.0.
  if (!m || !m->is_number()) return false;
  out = m->get<double>();
  return true;
}

bool JsonDocument::Read(std::string_view name, float& out) const {
  double v;
  // Beyond a float's range the number is out of this field's range, as for an int.
  if (!Read(name, v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(v);
  return true;
}

bool JsonDocument::Read(std::string_view name, bool& out) const {
  const auto* m = Member(impl_->value, name);
  if (!m || !m->is_boolean()) return false;
  out = m->get<bool>();
  return true;
}
