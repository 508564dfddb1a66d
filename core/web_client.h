// WebClient — HTTP GET on a worker thread, completed on the main thread (step 0 of a frame).
//
//   auto request = engine.Web().Get("http://time.example/api/timezone/etc/UTC/");
//   co_await Until(request);                 // in a routine
//   if (request->ok) Use(request->body);
//
// Every request has a connection and a read timeout and a cap on the body size; a failure of any
// kind completes the request with ok false and a short error text. Nothing blocks the frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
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
  float readTimeout = 10;             // seconds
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
  std::deque<Job> queue_, finished_;
  std::size_t inFlight_ = 0;
  bool stopping_ = false;
  void* current_ = nullptr;  // the client talking right now, so that shutdown can cut it short
  std::thread worker_;
};
