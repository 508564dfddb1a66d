// WebClient — HTTP GET on a worker thread, completed on the main thread (step 0 of a frame).
//
//   auto request = engine.Web().Get("http://time.example/api/timezone/etc/UTC/");
//   co_await Until(request);                 // in a routine
//   if (request->ok) Use(request->body);
//
// Every request has a connection and a read timeout, a deadline for the whole request and a cap on
// the body size; a failure of any kind completes the request with ok false and an error text that
// starts with its kind: "refused", "timed out", "bad reply", "too large", "TLS failure" or
// "bad request". A few workers talk at once, so one stuck request does not hold the others back;
// a watchdog cuts off any request at its deadline, however slowly its server talks.
// Nothing blocks the frame, unless the client is told to wait for replies (reproducible headless
// play): then each frame's Poll waits until every request made before it has finished.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/routine.h"

struct WebRequest : Pending {
  std::string url;
  bool ok = false;          // a 2xx reply with its whole body
  int status = 0;           // HTTP status, 0 when no reply came
  std::string body;
  std::string error;        // empty when ok
};

// Times are seconds above 0 and at most kMaxSeconds; a request with others fails as a bad request.
struct WebOptions {
  static constexpr float kMaxSeconds = 3600;
  float connectTimeout = 5;           // seconds
  float readTimeout = 10;             // seconds, for each read
  float deadline = 30;                // seconds for the whole request: a trickling server is cut off
  std::size_t maxBodyBytes = 1 << 20;
};

class WebClient {
 public:
  static constexpr std::size_t kWorkers = 4;  // requests talking at once; more wait for a free worker

  WebClient();
  ~WebClient();  // stops the worker; requests still running are abandoned
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  std::shared_ptr<WebRequest> Get(std::string url, WebOptions options = {});
  void Poll();                 // engine use: hands finished requests their results
  std::size_t InFlight() const;
  // On: Poll first waits for every request in flight (each bounded by its own deadline), so that
  // a reply always arrives in the frame after its request. For headless play; a window stays async.
  void SetWaitForReplies(bool wait) { waitForReplies_ = wait; }
  bool WaitsForReplies() const { return waitForReplies_; }

  // A base address "http(s)://host[:port]" (a trailing "/" allowed, no path, query or user part;
  // a port of 1 … 65535): the address without the slash, or none with the reason in error.
  static std::optional<std::string> BaseAddress(std::string_view text, std::string* error = nullptr);

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Job {
    std::shared_ptr<WebRequest> request;
    WebOptions options;
    bool ok = false;
    int status = 0;
    std::string body, error;
  };
  // A request on the wire, as the watchdog sees it (lives on its worker's stack).
  struct Talk {
    void* client = nullptr;  // its httplib::Client
    TimePoint deadline;
    bool cut = false;        // the watchdog stopped it
    bool cutting = false;    // the watchdog is inside the client's stop(): keep the client alive
  };
  void StartWorkers();  // under mutex_: one more worker when every worker is busy
  void Work();          // a worker: takes queued requests one after another
  void Watch();         // the watchdog: stops clients whose request ran past its deadline
  void Fetch(Job& job);
  bool Talking(Talk& talk);     // registers a request on the wire with the watchdog; false when stopping
  void DoneTalking(Talk& talk); // and takes it back, once the watchdog is out of its client

  mutable std::mutex mutex_;
  std::condition_variable wake_;         // workers: a job came, or stop
  std::condition_variable watch_;        // watchdog: a talk began, or stop
  std::condition_variable finishedOne_;  // Poll waiting for replies; a talk left the watchdog
  std::deque<Job> queue_, finished_;
  std::vector<Talk*> talking_;
  std::size_t inFlight_ = 0;
  std::size_t idle_ = 0;                 // workers waiting for a job
  bool stopping_ = false;
  bool waitForReplies_ = false;
  std::vector<std::thread> workers_;     // started as requests come, up to kWorkers
  std::thread watchdog_;
};
