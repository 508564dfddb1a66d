// Routine — a resumable routine on C++20 coroutines, run by a behaviour.
//
//   Routine GameOver(float delay) {         // take parameters by value
//     co_await WaitSeconds(delay);          // scaled seconds; stops while the time scale is 0
//     co_await NextFrame();                 // resume in the next frame
//     co_await Until(loadOperation);        // a scene load or web request has completed
//   }
//   StartRoutine(GameOver(1));              // runs at once up to its first wait
//
// Waiting routines resume in step 5 of a later frame (never the frame in which they waited), so a
// 0-second wait resumes in the next frame. A routine stops for good when its behaviour's object is
// deactivated or destroyed, or the behaviour is removed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

class Scheduler;

// Anything a routine can wait for with Until: done is set on the main thread.
struct Pending {
  bool done = false;
  bool IsDone() const { return done; }
};

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Seconds, Frame, Until };
    Scheduler* scheduler = nullptr;
    Wait wait = Wait::None;
    double resumeAt = 0;          // scaled time, for Seconds
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    const Pending* until = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Awaitables -----------------------------------------------------------------------------------

struct WaitSeconds {
  // Written WaitSeconds(delay): clang 14 has no parenthesised aggregate initialisation.
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

void SuspendUntil(Routine::Handle h, const Pending* operation) noexcept;

template <class T> struct UntilAwaiter {
  std::shared_ptr<T> operation;  // kept alive while the routine waits
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { SuspendUntil(h, operation.get()); }
  void await_resume() const noexcept {}
};
template <class T> UntilAwaiter<T> Until(std::shared_ptr<T> operation) { return {std::move(operation)}; }
