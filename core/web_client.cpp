/*
 * Runs HTTP GET requests on worker threads and delivers the results on the thread that calls Poll.
 * Get queues a Job; a worker in Work takes it, runs Fetch and puts it in finished_; Poll then
 * moves the outcome into the caller's WebRequest. A watchdog thread in Watch stops transfers that
 * pass their deadline or are still running at destruction. mutex_ guards the queues, the counters,
 * the talking_ list and the flags of its entries, and it is released during network calls.
 */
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
  // Brackets come first because an IPv6 address has colons of its own. For "[::1]:8080", close is
  // 4, host is "::1" and port is "8080".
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
    // The limit of five digits keeps std::stol within range. An empty or non-numeric port becomes
    // 0 and fails the same range test as 99999.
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
  // A query without a slash before it, or a user part, ends up in the origin and is refused here,
  // as '?' and '@' are not host characters.
  return CheckAuthority(std::string_view(out.origin).substr(scheme + 3), why);
}

// Seconds above 0 and at most the cap; NaN and infinities are not.
bool UsableSeconds(float seconds) {
  return std::isfinite(seconds) && seconds > 0 && seconds <= WebOptions::kMaxSeconds;
}

// "bad request: …" when a setting is out of range, else empty.
std::string CheckOptions(const WebOptions& o) {
  const char* name = !UsableSeconds(o.connectTimeout) ? "connection timeout"
                     : !UsableSeconds(o.readTimeout)  ? "read timeout"
                     : !UsableSeconds(o.deadline)     ? "deadline"
                                                      : nullptr;
  if (!name) return {};
  char why[128];
  std::snprintf(why, sizeof why, "bad request: the %s must be above 0 and at most %.0f seconds", name,
                static_cast<double>(WebOptions::kMaxSeconds));
  return why;
}

// No timeout outlasts the whole request's deadline, so that connecting (which httplib does under
// the lock its stop() takes) is over by the time the watchdog cuts in.
void SetTimeouts(httplib::Client& c, const WebOptions& o) {
  // Splits into whole seconds and microseconds: a timeout of 5 under a deadline of 1.5 becomes 1 s
  // and 500000 us.
  auto split = [&](float seconds, time_t& s, time_t& us) {
    const float v = std::min(seconds, o.deadline);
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

std::string Seconds(const char* what, float seconds) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %.1f s", what, static_cast<double>(seconds));
  return text;
}

// The error text of a request httplib gave up on; readFor: how long it had been reading.
std::string WhyFailed(httplib::Error e, const std::string& origin, const WebOptions& o, float readFor) {
  switch (e) {
    case httplib::Error::Connection: return "refused: no connection to " + origin;
    case httplib::Error::ConnectionTimeout: return Seconds("timed out: no connection within", o.connectTimeout);
    // Elapsed time tells the two apart. With a read timeout of 10 s and a longer deadline, a
    // failure after 9.5 s counts as a timeout and one after 2 s as a bad reply.
    case httplib::Error::Read:
      // httplib says Read both for a silent server and for one that hung up or sent no HTTP.
      if (readFor >= 0.9f * std::min(o.readTimeout, o.deadline))
        return Seconds("timed out: nothing read for", o.readTimeout);
      return "bad reply: the server hung up or did not answer in HTTP";
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification: return "TLS failure: " + httplib::to_string(e);
    default: return "request failed (" + httplib::to_string(e) + ")";
  }
}
}  // namespace

// Reduces an address to scheme, host and port, ready for a path to be appended. The tests run from
// specific to general, so that a user part, for one, gets its own message instead of the general
// one about host characters. error may be null and is written only on failure.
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

WebClient::WebClient() = default;

// Workers are joined before the watchdog because a worker in the middle of a transfer needs it to
// be cut short. Requests still queued, or finished but not yet polled, are never marked done.
WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;  // the watchdog now cuts every request on the wire
  }
  wake_.notify_all();
  watch_.notify_all();
  finishedOne_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  if (watchdog_.joinable()) watchdog_.join();
}

// Returns at once, and even a malformed address is reported through the request later. The worker
// reads url without a lock, so it must stay unchanged until the request is done.
std::shared_ptr<WebRequest> WebClient::Get(std::string url, WebOptions options) {
  auto request = std::make_shared<WebRequest>();
  request->url = std::move(url);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{request, options, false, 0, {}, {}});
    // Counts the request until Poll delivers it, not just until its reply arrives.
    ++inFlight_;
    StartWorkers();
  }
  wake_.notify_one();
  return request;
}

void WebClient::StartWorkers() {
  // The caller holds mutex_. A thread is added only when more jobs wait than workers are idle: one
  // job with two idle workers starts none. Once there are kWorkers threads, further jobs wait in
  // the queue.
  if (queue_.size() <= idle_ || workers_.size() >= kWorkers) return;
  workers_.emplace_back([this] { Work(); });
  if (!watchdog_.joinable()) watchdog_ = std::thread([this] { Watch(); });
}

std::size_t WebClient::InFlight() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

void WebClient::Poll() {
  std::unique_lock lock(mutex_);
  // inFlight_ includes finished requests that are not yet delivered, so with 3 in flight and 1
  // finished this waits for two more. With none in flight it goes straight on.
  if (waitForReplies_) finishedOne_.wait(lock, [&] { return finished_.size() >= inFlight_ || stopping_; });
  while (!finished_.empty()) {
    Job job = std::move(finished_.front());
    finished_.pop_front();
    --inFlight_;
    // The job is already out of the shared list, so its result can be handed over and logged
    // without holding up the workers.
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

void WebClient::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    --idle_;
    // Shutdown comes before queued work, so jobs not yet started are dropped.
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // An exception that left the thread function would end the whole process.
    try {
      Fetch(job);
    } catch (const std::exception& e) {  // whatever the library throws fails this request alone
      job.ok = false;
      job.error = std::string("request failed: ") + e.what();
    } catch (...) {
      job.ok = false;
      job.error = "request failed";
    }
    lock.lock();
    // Failed jobs come through here too; one left out would keep inFlight_ raised and a waiting
    // Poll blocked.
    finished_.push_back(std::move(job));
    // Both Poll and DoneTalking wait on this condition, so waking a single thread might wake the
    // wrong one.
    finishedOne_.notify_all();
  }
}

void WebClient::Watch() {
  std::unique_lock lock(mutex_);
  // Goes on after stopping_ is set until the last transfer has left the list, since those workers
  // still depend on being cut.
  while (!stopping_ || !talking_.empty()) {
    const TimePoint now = std::chrono::steady_clock::now();
    TimePoint next = TimePoint::max();
    for (std::size_t i = 0; i < talking_.size(); ++i) {
      Talk& talk = *talking_[i];
      // At shutdown a transfer is due at once, but only the first time. Later cuts wait for the
      // moved deadline; otherwise the rescan below would spin.
      const bool due = now >= talk.deadline || (stopping_ && !talk.cut);
      if (!due || talk.cutting) {
        next = std::min(next, talk.deadline);
        continue;
      }
      // Cut again a moment later while it talks on: a stop() during connecting is seen only after.
      talk.deadline = now + std::chrono::milliseconds(50);
      // cutting makes DoneTalking wait, so the client cannot be destroyed while stop() runs on it
      // without the lock. cut stays set and tells Fetch why the transfer ended.
      talk.cut = talk.cutting = true;
      lock.unlock();  // stop() may wait for httplib's own lock; Get and Poll must not wait with it
      static_cast<httplib::Client*>(talk.client)->stop();
      lock.lock();
      talk.cutting = false;
      finishedOne_.notify_all();
      next = std::min(next, talk.deadline);
      i = static_cast<std::size_t>(-1);  // the list may have changed meanwhile: look again
    }
    if (next == TimePoint::max())
      watch_.wait(lock);
    else
      watch_.wait_until(lock, next);
  }
}

bool WebClient::Talking(Talk& talk) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;  // the watchdog may be gone: nothing would cut this one short
  // The list holds a pointer to the caller's own object, so a true result must be matched by
  // DoneTalking before that object goes away.
  talking_.push_back(&talk);
  // The watchdog may be asleep with no end set, or until a later deadline than this one.
  watch_.notify_one();
  return true;
}

void WebClient::DoneTalking(Talk& talk) {
  std::unique_lock lock(mutex_);
  finishedOne_.wait(lock, [&] { return !talk.cutting; });
  talking_.erase(std::find(talking_.begin(), talking_.end(), &talk));
}

void WebClient::Fetch(Job& job) {
  // The deadline runs from here, so time spent in the queue does not count.
  const auto started = std::chrono::steady_clock::now();
  job.error = CheckOptions(job.options);
  // job.ok is false from the start, so an early return with an error text is all a failure needs.
  if (!job.error.empty()) return;
  Url url;
  if (!Split(job.request->url, url, job.error)) {
    job.error = "bad request: " + job.error;
    return;
  }
  std::optional<httplib::Client> made;
  try {
    made.emplace(url.origin);
  } catch (const std::exception&) {
    job.error = "bad request: not a usable address";
    return;
  }
  httplib::Client& client = *made;
  SetTimeouts(client, job.options);
  // A redirect therefore ends as a failure, such as "bad reply: HTTP status 301".
  client.set_follow_location(false);
  const auto deadline =
      started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(job.options.deadline));
  Talk talk{&client, deadline, false, false};
  if (!Talking(talk)) {
    job.error = "request failed: the web client is shutting down";
    return;
  }
  // Declared after made and talk, so it is destroyed before them: the entry leaves the watchdog's
  // list while the client still exists, even when Get throws.
  struct Leave {
    WebClient& self;
    Talk& talk;
    ~Leave() { self.DoneTalking(talk); }
  } leave{*this, talk};
  bool tooLarge = false, late = false;
  std::string body;
  // Catches a server that sends a little at a time, never reaching the read timeout yet running
  // past the deadline. It uses the local deadline because the watchdog moves the one in talk.
  auto inTime = [&] {
    late = late || std::chrono::steady_clock::now() > deadline;
    return !late;
  };
  // Returning false from any of these callbacks makes httplib abandon the request.
  auto result = client.Get(
      url.path,
      [&](const httplib::Response&) { return inTime(); },
      [&](const char* data, size_t length) {
        // Tested before appending, so body never exceeds the limit: with a limit of 100 and 90
        // bytes held, 10 more pass and 11 do not.
        if (body.size() + length > job.options.maxBodyBytes) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return inTime();
      },
      [&](std::uint64_t, std::uint64_t) { return inTime(); });
  const float took = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
  // Comes first because the abandoned request also leaves result in error, which would otherwise
  // be reported in general terms.
  if (tooLarge) {
    job.error = "too large: a reply body larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
    return;
  }
  bool cut;
  {
    std::lock_guard lock(mutex_);
    cut = talk.cut;
  }
  // A stopped client reports some ordinary error, so cut or the elapsed time identifies the
  // deadline. A whole reply that arrived in time is kept even if a cut came just after it.
  if (late || (!result && (cut || took >= job.options.deadline))) {
    job.error = Seconds("timed out: no whole reply within", job.options.deadline);
    return;
  }
  if (!result) {
    job.error = WhyFailed(result.error(), url.origin, job.options, took);
    return;
  }
  // Set before the test, so the caller can read a 404 from a failed request; the body is handed
  // over only on success.
  job.status = result->status;
  if (result->status < 200 || result->status >= 300) {
    job.error = "bad reply: HTTP status " + std::to_string(result->status);
    return;
  }
  job.ok = true;
  job.body = std::move(body);
}
