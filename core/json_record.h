// JSON into a record by field name: members of the same name fill the fields, others are ignored,
// missing or mistyped members leave the field as it was.
//
//   struct TimeReply {
//     std::string datetime;
//     static constexpr auto kJsonFields = std::tuple{JsonField{"datetime", &TimeReply::datetime}};
//   };
//   TimeReply reply;
//   if (!FromJson(request->body, reply)) …   // false for text that is not a JSON object
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  bool Parse(std::string_view text);  // a JSON object; false (with a log line) otherwise
  bool Has(std::string_view name) const;  // a member of that name, of any type
  bool Read(std::string_view name, std::string& out) const;
  bool Read(std::string_view name, int& out) const;
  bool Read(std::string_view name, long long& out) const;
  bool Read(std::string_view name, float& out) const;
  bool Read(std::string_view name, double& out) const;
  bool Read(std::string_view name, bool& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

template <class Record, class T> struct JsonField {
  std::string_view name;
  T Record::*member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Record, class T> JsonField(std::string_view, T Record::*) -> JsonField<Record, T>;

template <class Record> bool FromJson(std::string_view text, Record& out) {
  JsonDocument doc;
  if (!doc.Parse(text)) return false;
  std::apply([&](const auto&... field) { (doc.Read(field.name, out.*(field.member)), ...); }, Record::kJsonFields);
  return true;
}
