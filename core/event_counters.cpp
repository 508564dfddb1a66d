/*
 * Keeps running totals in two separate maps, one by name and one by group and then name, so a
 * plain count never shows up in a group. Adding creates what is missing, while the reads insert
 * nothing and give 0 for unknown names.
 */
#include "core/event_counters.h"

void EventCounters::Add(std::string_view name, long long amount) {
  auto it = plain_.find(name);
  // The key string is built only for a new name; the find above compares the view directly through
  // std::less<>.
  if (it == plain_.end()) it = plain_.emplace(std::string(name), 0).first;
  it->second += amount;
}

void EventCounters::Add(std::string_view group, std::string_view name, long long amount) {
  auto g = groups_.find(group);
  if (g == groups_.end()) g = groups_.emplace(std::string(group), std::map<std::string, long long, std::less<>>{}).first;
  auto it = g->second.find(name);
  if (it == g->second.end()) it = g->second.emplace(std::string(name), 0).first;
  it->second += amount;
}

long long EventCounters::Get(std::string_view name) const {
  auto it = plain_.find(name);
  return it == plain_.end() ? 0 : it->second;
}

long long EventCounters::Get(std::string_view group, std::string_view name) const {
  auto g = groups_.find(group);
  if (g == groups_.end()) return 0;
  auto it = g->second.find(name);
  return it == g->second.end() ? 0 : it->second;
}

long long EventCounters::GroupTotal(std::string_view group) const {
  auto g = groups_.find(group);
  long long total = 0;
  if (g != groups_.end())
    for (const auto& [name, n] : g->second) total += n;
  return total;
}

// Walks the live map, so visit must not call Clear.
void EventCounters::ForEach(std::string_view group, const std::function<void(const std::string&, long long)>& visit) const {
  auto g = groups_.find(group);
  if (g == groups_.end()) return;
  for (const auto& [name, n] : g->second) visit(name, n);
}

// Declared names go too, so the next count of each allocates again.
void EventCounters::Clear() {
  plain_.clear();
  groups_.clear();
}
