// FileWorker: jobs run off the main thread, in order, and are handed back done in a frame, to a
// routine waiting on them; a job that throws is logged and still completes; every queued job runs
// before the worker goes.
#include "tests/test_support.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include "core/file_worker.h"

namespace {

class Waiter : public Behaviour {
 public:
  std::shared_ptr<FileTask<int>> task;
  int got = 0;
  std::uint64_t frame = 0;
  Routine Wait() {
    co_await Until(task);
    got = task->result;
    frame = GetEngine().FrameCount();
  }
};

TEST_F(EngineTest, FileWorkIsDoneInAFrameAfterItRanAndARoutineWaitsForIt) {
  std::atomic<bool> release{false};
  const auto mainThread = std::this_thread::get_id();
  std::thread::id workThread;
  auto& waiter = Make("Waiter").Add<Waiter>();
  waiter.task = engine.Files().Run<int>([&] {
    while (!release) std::this_thread::yield();
    workThread = std::this_thread::get_id();
    return 42;
  });
  waiter.StartRoutine(waiter.Wait());
  Tick(3);  // the job is held: the frames go on without it
  EXPECT_FALSE(waiter.task->done);
  EXPECT_EQ(engine.Files().InFlight(), 1u);
  release = true;
  engine.Files().WaitIdle();
  EXPECT_FALSE(waiter.task->done);  // done only in a frame, on the main thread
  Tick();
  EXPECT_TRUE(waiter.task->done);
  EXPECT_EQ(waiter.got, 42);
  EXPECT_EQ(waiter.frame, engine.FrameCount());
  EXPECT_NE(workThread, mainThread);
  EXPECT_EQ(engine.Files().InFlight(), 0u);
}

TEST(FileWorkerTest, JobsRunInOrderAThrowingOneIsLoggedAndAllRunBeforeItGoes) {
  std::vector<int> order;
  std::shared_ptr<FileTask<int>> thrown, last;
  Log::Capture log;
  {
    FileWorker worker;
    for (int i = 0; i < 50; ++i) worker.Run<int>([&order, i] { order.push_back(i); return i; });
    thrown = worker.Run<int>([]() -> int { throw std::runtime_error("disk on fire"); });
    last = worker.Run<int>([] { return 7; });
    worker.WaitIdle();
    worker.Poll();
    EXPECT_TRUE(thrown->done);
    EXPECT_EQ(thrown->result, 0);
    for (int i = 0; i < 20; ++i) worker.Run<int>([&order, i] { order.push_back(100 + i); return i; });
  }  // the twenty still queued run here
  ASSERT_EQ(order.size(), 70u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(order.back(), 119);
  EXPECT_EQ(last->result, 7);
  EXPECT_TRUE(log.Contains("file work failed: disk on fire"));
}

}  // namespace
