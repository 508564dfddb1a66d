// AsyncFileWriter — writes (and reads) whole files on a worker thread, so that no frame waits for
// the disk.
//
//   AsyncFileWriter files;
//   files.Write(dir / "last", bytes);                        // queued; written soon after, in order
//   files.Write(dir / "best", bytes, [](const std::string& old) { return Better(old); });
//
// Each file is written next to its place and moved over it, so that a reader never sees half of
// one. The folder is created when needed. With a test, the file's current contents (empty when
// there is none) are read on the worker and the file is replaced only when the test says so.
// A file that cannot be written costs one error line in the log. Read hands a file's bytes (none
// when it cannot be read) to a function on the worker, in order with the writes queued before it.
// Destruction writes everything still queued, then stops the worker.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class AsyncFileWriter {
 public:
  using Test = std::function<bool(const std::string& current)>;
  AsyncFileWriter();
  ~AsyncFileWriter();
  AsyncFileWriter(const AsyncFileWriter&) = delete;
  AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

  using Then = std::function<void(std::optional<std::string> bytes)>;  // runs on the worker
  void Write(std::filesystem::path path, std::string bytes, Test replaceIf = {});  // never blocks on the file
  void Read(std::filesystem::path path, std::uintmax_t largest, Then then);     // larger files read as none
  void Flush();  // waits until every file queued so far is written (tests, tools, leaving)
  // Written at once on the calling thread (tools that have no frame to keep).
  static bool WriteWhole(const std::filesystem::path& path, const std::string& bytes);

 private:
  struct Job {
    std::filesystem::path path;
    std::string bytes;
    Test replaceIf;
    Then then;  // a read
    std::uintmax_t largest = 0;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::deque<Job> queue_;
  std::uint64_t queued_ = 0, done_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};
