/*
 * Hands lines from callers to one worker through a queue under a mutex. Append queues and wakes;
 * Run takes the whole queue, writes it unlocked, then adds the batch to done_, which Flush waits
 * on.
 */
#include "core/line_appender.h"

#include <fstream>
#include <system_error>

#include "core/log.h"

// worker_ is declared last, so the mutex and queue exist before Run starts.
LineAppender::LineAppender(std::filesystem::path path) : path_(std::move(path)), worker_([this] { Run(); }) {}

LineAppender::~LineAppender() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void LineAppender::Append(std::string line) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(line));
    ++appended_;
  }
  wake_.notify_one();
}

void LineAppender::Flush() {
  std::unique_lock lock(mutex_);
  // Fixed on entry: lines appended during the wait do not prolong it.
  const std::uint64_t target = appended_;
  written_.wait(lock, [&] { return done_ >= target; });
}

void LineAppender::Run() {
  std::ofstream out;
  bool failed = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    std::deque<std::string> batch;
    // Emptying the queue in one swap lets callers append while the batch is written.
    batch.swap(queue_);
    lock.unlock();
    if (!failed && !out.is_open()) {
      std::error_code ec;
      if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
      out.open(path_, std::ios::app | std::ios::binary);
      if (!out) {
        failed = true;
        Log::Error("cannot open ", path_.string(), " for writing; its lines are dropped");
      }
    }
    if (!failed) {
      for (const std::string& line : batch) out << line << '\n';
      if (!out.flush()) {
        failed = true;
        Log::Error("cannot write to ", path_.string(), "; its lines are dropped");
      }
    }
    lock.lock();
    // Dropped lines count as well, or Flush would never return after a failure.
    done_ += batch.size();
    written_.notify_all();
  }
}
