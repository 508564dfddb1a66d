#include "core/web_client.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/log.h"

namespace {
struct Url {
  std::string origin;  // scheme://host[:port]
  std::string path;    // /… with its query
};

bool Printable(std::string_view text) {
  // No spaces or control characters: they would change what is asked of the server.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// "host[:port]": a name or IPv4 address (letters, digits, '.', '-'), or an IPv6 one in brackets;
// a port of 1 … 65535. False with the reason.
bool CheckAuthority(std::string_view a, std::string& why) {
  std::string_view host = a, port;
  bool hasPort = false;
  if (!a.empty() && a.front() == '[') {
    const auto close = a.find(']');
    if (close == std::string_view::npos) {
      why = "an unclosed '[' in the host";
      return false;
    }
    host = a.substr(1, close - 1);
    const std::string_view rest = a.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') {
      why = "text after the host";
      return false;
    }
    hasPort = !rest.empty();
    if (hasPort) port = rest.substr(1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        })) {
      why = "not an IPv6 address in the brackets";
      return false;
    }
  } else {
    const auto colon = a.find(':');
    if (colon != std::string_view::npos) {
      host = a.substr(0, colon);
      port = a.substr(colon + 1);
      hasPort = true;
    }
    if (host.empty()) {
      why = "no host";
      return false;
    }
    if (!std::all_of(host.begin(), host.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        })) {
      why = "the host may hold only letters, digits, '.' and '-'";
      return false;
    }
  }
  if (hasPort) {
    const bool digits = !port.empty() && port.size() <= 5 &&
                        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    const long value = digits ? std::stol(std::string(port)) : 0;
    if (value < 1 || value > 65535) {
      why = "the port must be a number from 1 to 65535";
      return false;
    }
  }
  return true;
}

// The scheme's length ("http" or "https") of an address, 0 when it has neither.
std::size_t SchemeOf(std::string_view url) {
  if (url.starts_with("http://")) return 4;
  if (url.starts_with("https://")) return 5;
  return 0;
}

bool Split(const std::string& url, Url& out, std::string& why) {
  const std::size_t scheme = SchemeOf(url);
  if (!scheme) {
    why = "not an http or https address";
    return false;
  }
  if (!Printable(url)) {
    why = "spaces or control characters in the address";
    return false;
  }
  const auto slash = url.find('/', scheme + 3);
  out.origin = url.substr(0, slash);
  out.path = slash == std::string::npos ? "/" : url.substr(slash);
  return CheckAuthority(std::string_view(out.origin).substr(scheme + 3), why);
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

std::optional<std::string> WebClient::BaseAddress(std::string_view text, std::string* error) {
  std::string why;
  const std::size_t scheme = SchemeOf(text);
  std::string_view authority = scheme ? text.substr(scheme + 3) : std::string_view();
  if (!authority.empty() && authority.back() == '/') authority.remove_suffix(1);
  if (!scheme)
    why = "it must start with http:// or https://";
  else if (!Printable(text))
    why = "spaces or control characters in it";
  else if (authority.find_first_of("/?#") != std::string_view::npos)
    why = "a path, query or fragment in it (give only scheme, host and port)";
  else if (authority.find('@') != std::string_view::npos)
    why = "a user part in it";
  else
    CheckAuthority(authority, why);
  if (!why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  return std::string(text.substr(0, scheme + 3)) + std::string(authority);
}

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
  if (waitForReplies_) finishedOne_.wait(lock, [&] { return finished_.size() >= inFlight_ || stopping_; });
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
    finishedOne_.notify_all();
  }
}

void WebClient::Fetch(Job& job) {
  Url url;
  if (!Split(job.request->url, url, job.error)) return;
  std::optional<httplib::Client> made;
  try {
    made.emplace(url.origin);
  } catch (const std::exception&) {
    job.error = "not a usable address";
    return;
  }
  httplib::Client& client = *made;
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
  bool tooLarge = false, late = false;
  std::string body;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(std::clamp(job.options.deadline, 0.001f, 3600.0f)));
  auto inTime = [&] {
    late = late || std::chrono::steady_clock::now() > deadline;
    return !late;
  };
  auto result = client.Get(
      url.path,
      [&](const httplib::Response&) { return inTime(); },
      [&](const char* data, size_t length) {
        if (body.size() + length > job.options.maxBodyBytes) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return inTime();
      },
      [&](std::uint64_t, std::uint64_t) { return inTime(); });
  if (tooLarge) {
    job.error = "reply body larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
    return;
  }
  if (late) {
    char why[64];
    std::snprintf(why, sizeof why, "timed out: no whole reply within %.1f s", static_cast<double>(job.options.deadline));
    job.error = why;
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
