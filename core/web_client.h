// WebClient — HTTP GET on a worker thread, completed on the main thread (step 0 of a frame).
//
//   auto request = engine.Web().Get("http://time.example/api/timezone/etc/UTC/");
//   co_await Until(request);                 // in a routine
//   if (request->ok) Use(request->body);
//
// Every request has a connection and a read timeout, a deadline for the whole request and a cap on
// the body size; a failure of any kind completes the request with ok false and a short error text.
// Nothing blocks the frame, unless the client is told to wait for replies (reproducible headless
// play): then each frame's Poll waits until every request made before it has finished.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/routine.h"

struct WebRequest : Pending {
  std::string url;
  bool ok = false;          // a 2xx reply with its whole body
  int status = 0;           // HTTP status, 0 when no reply came
  std::string body;
  std::string error;        // empty when ok
};

struct WebOptions {
  float connectTimeout = 5;           // seconds
  float readTimeout = 10;             // seconds, for each read
  float deadline = 30;                // seconds for the whole request: a trickling server is cut off
  std::size_t maxBodyBytes = 1 << 20;
};

class WebClient {
 public:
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
  struct Job {
    std::shared_ptr<WebRequest> request;
    WebOptions options;
    bool ok = false;
    int status = 0;
    std::string body, error;
  };
  void Run();
  void Fetch(Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finishedOne_;
  std::deque<Job> queue_, finished_;
  std::size_t inFlight_ = 0;
  bool stopping_ = false;
  bool waitForReplies_ = false;
  void* current_ = nullptr;  // the client talking right now, so that shutdown can cut it short
  std::thread worker_;
};
