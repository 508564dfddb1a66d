/*
 * Builds one JSON line per event, keeps the latest in memory and hands each to the file writer
 * when there is one.
 */
#include "services/local_analytics.h"

#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "core/engine.h"
#include "core/line_appender.h"

LocalAnalytics::LocalAnalytics(Engine& engine, const std::filesystem::path& saveDir) : engine_(engine) {
  if (!saveDir.empty()) file_ = std::make_unique<LineAppender>(saveDir / kFileName);
}

LocalAnalytics::~LocalAnalytics() = default;

void LocalAnalytics::Initialize() { Write("initialize", nullptr); }

void LocalAnalytics::PauseTimer(const std::string& name) { Write("pause_timer", &name); }

void LocalAnalytics::Write(const char* event, const std::string* timer) {
  // ordered_json keeps the keys in this order, where plain json would sort event before time.
  nlohmann::ordered_json line{{"time", engine_.GetClock().UtcNow().ToIso8601()}, {"event", event}};
  if (timer) line["timer"] = *timer;
  // A name that is not valid UTF-8 is written with replacement characters, never refused.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // At 256 lines the oldest goes first, so the 257th event drops the first from memory.
  if (lines_.size() >= kLinesKept) lines_.erase(lines_.begin());
  lines_.push_back(text);
  // Moved last, after lines_ took its copy.
  if (file_) file_->Append(std::move(text));
}

void LocalAnalytics::Flush() {
  if (file_) file_->Flush();
}

std::filesystem::path LocalAnalytics::FilePath() const { return file_ ? file_->Path() : std::filesystem::path(); }
