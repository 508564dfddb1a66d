/*
 * Runs jobs on one lazily started thread and hands their completion back to the thread that calls
 * Poll. One mutex guards the queue, the counters and the finished list; the work itself and the
 * setting of done happen outside it. WaitIdle waits only for the jobs to run, so a task still
 * reads as not done until the next Poll.
 */
#include "core/file_worker.h"

#include <exception>

#include "core/log.h"

FileWorker::~FileWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void FileWorker::Queue(std::shared_ptr<Pending> task, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(task), std::move(work)});
    ++inFlight_;
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

void FileWorker::Poll() {
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;  // every frame: nothing made, nothing freed
    // handing_ was left empty by the last Poll, so the swap hands both vectors' storage back and
    // forth.
    handing_.swap(finished_);
    inFlight_ -= handing_.size();
  }
  for (auto& task : handing_) task->done = true;
  handing_.clear();
}

std::size_t FileWorker::InFlight() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

void FileWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  ran_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
}

void FileWorker::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and every job has run
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    try {
      job.work();
    } catch (const std::exception& e) {
      Log::Error("file work failed: ", e.what());
    } catch (...) {
      Log::Error("file work failed");
    }
    job.work = nullptr;  // what it captured goes here, off the main thread
    lock.lock();
    --running_;
    finished_.push_back(std::move(job.task));
    // The task is already in finished_ here, so a Poll after WaitIdle finds it.
    ran_.notify_all();
  }
}
