/*
 * One worker thread takes jobs from a queue in the order they were added, and drops the lock while
 * it touches the disk or runs a caller's function. Callers therefore hold the mutex only to add a
 * job. queued_ and done_ count jobs over the whole life of the object, which is what Flush
 * compares.
 */
#include "core/async_file_writer.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/log.h"

// The thread starts at once and uses the mutex and queue, so worker_ must stay the last member
// declared.
AsyncFileWriter::AsyncFileWriter() : worker_([this] { Run(); }) {}

AsyncFileWriter::~AsyncFileWriter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so that the worker cannot miss it between testing its condition and
    // going to sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void AsyncFileWriter::Write(std::filesystem::path path, std::string bytes, Test replaceIf) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(path), std::move(bytes), std::move(replaceIf), {}, 0});
    ++queued_;
  }
  wake_.notify_one();
}

void AsyncFileWriter::Read(std::filesystem::path path, std::uintmax_t largest, Then then) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(path), {}, {}, std::move(then), largest});
    ++queued_;
  }
  wake_.notify_one();
}

void AsyncFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  // With 5 jobs queued and 3 done, this waits for two more; jobs added later do not prolong it.
  // Calling it from a function run on the worker would wait forever.
  const std::uint64_t target = queued_;
  written_.wait(lock, [&] { return done_ >= target; });
}

bool AsyncFileWriter::WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

void AsyncFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    if (job.then) {
      std::error_code ec;
      const auto size = std::filesystem::file_size(job.path, ec);
      std::ifstream in;
      if (!ec && size <= job.largest) in.open(job.path, std::ios::binary);
      job.then(in ? std::optional<std::string>(std::string(std::istreambuf_iterator<char>(in), {})) : std::nullopt);
      lock.lock();
      ++done_;
      written_.notify_all();
      continue;
    }
    bool replace = true;
    if (job.replaceIf) {
      std::ifstream in(job.path, std::ios::binary);
      const std::string current = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
      replace = job.replaceIf(current);
    }
    if (replace && !WriteWhole(job.path, job.bytes)) Log::Error("cannot write ", job.path.string());
    lock.lock();
    // Counted for refused and failed writes as well; otherwise Flush would never return.
    ++done_;
    written_.notify_all();
  }
}
