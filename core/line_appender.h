// LineAppender — appends lines of text to a file on a worker thread, so that no frame waits for
// the disk.
//
//   LineAppender log(saveDir / "analytics.jsonl");
//   log.Append(R"({"event": "initialize"})");   // queued; written soon after, in order
//
// Each line gets its end of line. The folder is created and the file opened for appending at the
// first line. Destruction writes every line still queued, then stops the worker. A file that cannot
// be opened or written costs one error line in the log; the lines after it are dropped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

class LineAppender {
 public:
  explicit LineAppender(std::filesystem::path path);
  ~LineAppender();
  LineAppender(const LineAppender&) = delete;
  LineAppender& operator=(const LineAppender&) = delete;

  void Append(std::string line);  // never blocks on the file
  void Flush();                   // waits until every line appended so far is written (tests, tools)
  const std::filesystem::path& Path() const { return path_; }

 private:
  void Run();

  const std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::deque<std::string> queue_;
  std::uint64_t appended_ = 0, done_ = 0;  // lines handed in, lines the worker has finished with
  bool stopping_ = false;
  std::thread worker_;
};
