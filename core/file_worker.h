// FileWorker — file work (reading, writing, copying files) on a worker thread, its result handed
// back on the main thread (step 0 of a frame), so that no frame waits for the disk.
//
//   auto task = engine.Files().Run<bool>([text, path] { return WriteIt(path, text); });
//   co_await Until(task);                     // in a routine
//   if (task->result) ...
//
// Jobs run one after another, in the order they were given. A job must not touch the scene, the
// engine or the saved store: it gets copies of what it needs and returns its result. An exception
// leaving a job is logged and leaves the result as it was default-constructed. The thread starts
// with the first job; destruction runs every job still queued, then stops it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/routine.h"

template <class R> struct FileTask : Pending {
  R result{};  // set by the job; read it once done
};

class FileWorker {
 public:
  FileWorker() = default;
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  // Queues job; the task is done in the first frame after it returned.
  template <class R, class Job> std::shared_ptr<FileTask<R>> Run(Job job) {
    auto task = std::make_shared<FileTask<R>>();
    Queue(task, [task, job = std::move(job)]() mutable { task->result = job(); });
    return task;
  }
  void Poll();                    // engine use: marks finished jobs done
  std::size_t InFlight() const;   // jobs given and not yet marked done
  void WaitIdle();                // waits until every job given so far has run (tests, tools)

 private:
  struct Job {
    std::shared_ptr<Pending> task;
    std::function<void()> work;
  };
  void Queue(std::shared_ptr<Pending> task, std::function<void()> work);
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_, ran_;
  std::deque<Job> queue_;
  std::vector<std::shared_ptr<Pending>> finished_, handing_;  // handing_: the main thread's, in Poll
  std::size_t inFlight_ = 0, running_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};
