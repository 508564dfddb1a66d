// EventCounters — counts of named game events (spawns, contacts, bounces…), for run reports and
// the developer overlay. Counting a name seen before allocates nothing.
//
//   GetEngine().Counters().Add("spawns", spawnName);
//   GetEngine().Counters().Add("edge_bounces");
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class EventCounters {
 public:
  void Add(std::string_view name, long long amount = 1);                          // a plain count
  void Add(std::string_view group, std::string_view name, long long amount = 1);  // a count in a group
  // Makes a name known at zero, so that counting it later allocates nothing; call before play.
  void Declare(std::string_view name) { Add(name, 0); }
  void Declare(std::string_view group, std::string_view name) { Add(group, name, 0); }
  long long Get(std::string_view name) const;
  long long Get(std::string_view group, std::string_view name) const;
  long long GroupTotal(std::string_view group) const;
  // Each name of a group, in name order (declared ones too, at zero).
  void ForEach(std::string_view group, const std::function<void(const std::string&, long long)>& visit) const;
  void Clear();

 private:
  std::map<std::string, long long, std::less<>> plain_;
  std::map<std::string, std::map<std::string, long long, std::less<>>, std::less<>> groups_;
};
