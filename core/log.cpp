/*
 * Keeps the log's process-wide state and delivers finished lines. A line is built in the shared
 * buffer while the one mutex is held, and Emit then counts it if it is an error, echoes it to
 * stderr and copies it to every registered capture before the lock goes.
 */
#include "core/log.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {
// The log is one of the engine's documented single instances.
struct LogState {
  LogState() { buffer.reserve(512); }  // room for any line the frames log: logging in a frame allocates nothing
  std::mutex mutex;
  std::string buffer;
  bool echo = true;
  bool echoInfo = true;
  std::uint64_t errors = 0;
  std::vector<Log::Capture*> captures;
};
LogState& State() {
  // Built at the first call, so logging from another file's static initialiser finds it ready.
  static LogState state;
  return state;
}
}  // namespace

std::mutex& Log::Mutex() { return State().mutex; }
std::string& Log::Buffer() { return State().buffer; }

void Log::SetEcho(bool echo) {
  std::lock_guard lock(Mutex());
  State().echo = echo;
}

void Log::SetEchoInfo(bool echo) {
  std::lock_guard lock(Mutex());
  State().echoInfo = echo;
}

std::uint64_t Log::ErrorCount() {
  std::lock_guard lock(Mutex());
  return State().errors;
}

void Log::ResetErrorCount() {
  std::lock_guard lock(Mutex());
  State().errors = 0;
}

void Log::Append(std::string& out, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void Log::Append(std::string& out, unsigned long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Shortest text that reads back as the same double; a float arrives widened, so 0.1f gives
// 0.10000000149011612.
void Log::Append(std::string& out, double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The caller holds the mutex, which is not recursive: logging from here would deadlock. Errors
// count even with echo off.
void Log::Emit(Level level, const std::string& text) {
  LogState& s = State();
  if (level == Level::Error) ++s.errors;
  if (s.echo && (level == Level::Error || s.echoInfo)) std::fprintf(stderr, "%s%s\n", level == Level::Error ? "[error] " : "", text.c_str());
  for (Capture* c : s.captures) c->lines_.push_back({level, text});
}

Log::Capture::Capture() {
  std::lock_guard lock(Mutex());
  State().captures.push_back(this);
}

Log::Capture::~Capture() {
  std::lock_guard lock(Mutex());
  auto& list = State().captures;
  // Searches by address, so captures may end in any order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Log::Capture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// An empty fragment matches every line.
int Log::Capture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}
