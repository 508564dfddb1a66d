#include "core/web_client.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace {
struct Url {
  std::string origin;  // scheme://host[:port]
  std::string path;    // /… with its query
};

bool Split(const std::string& url, Url& out) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string s = url.substr(0, scheme);
  if (s != "http" && s != "https") return false;
  const auto slash = url.find('/', scheme + 3);
  out.origin = url.substr(0, slash);
  out.path = slash == std::string::npos ? "/" : url.substr(slash);
  if (out.origin.size() <= scheme + 3) return false;
  // No spaces or control characters: they would change what is asked of the server.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void SetTimeouts(httplib::Client& c, const WebOptions& o) {
  auto split = [](float seconds, time_t& s, time_t& us) {
    const float v = std::max(0.001f, seconds);
    s = static_cast<time_t>(v);
    us = static_cast<time_t>((v - static_cast<float>(s)) * 1e6f);
  };
  time_t s, us;
  split(o.connectTimeout, s, us);
  c.set_connection_timeout(s, us);
  split(o.readTimeout, s, us);
  c.set_read_timeout(s, us);
  c.set_write_timeout(s, us);
}
}  // namespace

WebClient::WebClient() : worker_([this] { Run(); }) {}

WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (current_) static_cast<httplib::Client*>(current_)->stop();
  }
  wake_.notify_all();
  worker_.join();
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, WebOptions options) {
  auto request = std::make_shared<WebRequest>();
  request->url = std::move(url);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{request, options, false, 0, {}, {}});
    ++inFlight_;
  }
  wake_.notify_one();
  return request;
}

std::size_t WebClient::InFlight() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

void WebClient::Poll() {
  std::unique_lock lock(mutex_);
  while (!finished_.empty()) {
    Job job = std::move(finished_.front());
    finished_.pop_front();
    --inFlight_;
    lock.unlock();
    WebRequest& r = *job.request;
    r.ok = job.ok;
    r.status = job.status;
    r.body = std::move(job.body);
    r.error = std::move(job.error);
    r.done = true;
    if (!r.ok) Log::Info("web request ", r.url, " failed: ", r.error);
    lock.lock();
  }
}

void WebClient::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    Fetch(job);
    lock.lock();
    finished_.push_back(std::move(job));
  }
}

void WebClient::Fetch(Job& job) {
  Url url;
  if (!Split(job.request->url, url)) {
    job.error = "not an http or https address";
    return;
  }
  httplib::Client client(url.origin);
  SetTimeouts(client, job.options);
  client.set_follow_location(false);
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    current_ = &client;
  }
  struct Forget {
    WebClient& self;
    ~Forget() {
      std::lock_guard lock(self.mutex_);
      self.current_ = nullptr;
    }
  } forget{*this};
  bool tooLarge = false;
  std::string body;
  auto result = client.Get(
      url.path,
      [&](const httplib::Response&) { return true; },
      [&](const char* data, size_t length) {
        if (body.size() + length > job.options.maxBodyBytes) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return true;
      });
  if (tooLarge) {
    job.error = "reply body larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
    return;
  }
  if (!result) {
    const auto e = result.error();
    job.error = e == httplib::Error::Read || e == httplib::Error::Connection ? "timed out or connection failed ("
                                                                              : "request failed (";
    job.error += httplib::to_string(e);
    job.error += ")";
    return;
  }
  job.status = result->status;
  if (result->status < 200 || result->status >= 300) {
    job.error = "HTTP status " + std::to_string(result->status);
    return;
  }
  job.ok = true;
  job.body = std::move(body);
}
