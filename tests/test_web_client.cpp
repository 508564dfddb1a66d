// HTTP GET against a local server, and JSON into records.
#include "tests/test_support.h"
#include "core/json_record.h"
#include "core/web_client.h"

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Target record for FromJson. The initial values matter: a JSON member that is absent or of the
// wrong type leaves its field as it was, so -1 in unixtime shows that nothing was read.
struct TimeReply {
  std::string datetime;
  int unixtime = -1;
  bool dst = false;
  // Ties each JSON name to the field it fills. Names in the reply that are not listed here, such
  // as "abbreviation", do no harm.
  static constexpr auto kJsonFields = std::tuple{JsonField{"datetime", &TimeReply::datetime},
                                                 JsonField{"unixtime", &TimeReply::unixtime},
                                                 JsonField{"dst", &TimeReply::dst}};
};

// A server on 127.0.0.1 that reads the request and then misbehaves in one way, until it is gone.
class MisbehavingServer {
 public:
  // The one way in which Talk treats every connection of this server.
  enum class Way {
    Silent,      // answers nothing and keeps the connection open
    Dribble,     // a whole header, then one byte of the body every 0.5 s
    SlowHeader,  // the header one byte every 0.2 s, never finished
    Garbage,     // a line that is not HTTP, then hangs up
    HangUp,      // hangs up at once
  };
  // The port is left at zero, so the system picks a free one and parallel runs do not collide;
  // getsockname then reads back which it was. The thread starts last, once the listener and the
  // port are set and all members exist.
  explicit MisbehavingServer(Way way) : way_(way) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    bind(listener_, reinterpret_cast<sockaddr*>(&at), size);
    listen(listener_, 16);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
    accepting_ = std::thread([this] { Accept(); });
  }
  // The order matters: the flag ends the loops, joining the accepting thread guarantees that
  // talks_ no longer grows, and only then can its threads be joined. The listener is closed last
  // because Accept polls it until it returns.
  ~MisbehavingServer() {
    stop_ = true;
    accepting_.join();
    for (std::thread& t : talks_) t.join();
    close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/timezone/etc/UTC/"; }
  int Accepted() const { return accepted_; }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The poll gives up after 20 ms so that stop_ is looked at again; a plain accept would block
      // the destructor until another client came.
      if (poll(&p, 1, 20) == 1) {
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        // Each connection gets a thread of its own, so that several clients can be stuck on this
        // server at the same time.
        talks_.emplace_back([this, fd] { Talk(fd); });
        ++accepted_;
      }
    }
  }
  // Sleeps up to ms, in short naps so that the server can go; false once it is going.
  bool Nap(int ms) {
    // A wait of 500 ms is made of fifty naps, so the destructor is held up by about one nap of 10
    // ms rather than by the whole wait.
    for (int t = 0; t < ms && !stop_; t += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !stop_;
  }
  // MSG_NOSIGNAL is needed because the client may already have given up: without it, writing to
  // its closed socket would raise SIGPIPE and end the whole test program.
  void Send(int fd, std::string_view text) { send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
  void Talk(int fd) {
    char request[2048];
    pollfd p{fd, POLLIN, 0};
    // The request is taken off the socket, though its content is ignored. Closing with unread data
    // can reset the connection, and the client might then see a reset in place of the bytes sent
    // to it. The wait ends after one second if no request comes.
    if (poll(&p, 1, 1000) == 1) recv(fd, request, sizeof request, 0);
    switch (way_) {
      case Way::Silent:
        while (Nap(100)) {}
        break;
      case Way::Dribble:
        // 1000 promised bytes at two a second would take 500 s, so the body cannot be whole before
        // the client's deadline.
        Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n");
        while (Nap(500)) Send(fd, "x");
        break;
      case Way::SlowHeader:
        // Sends the literal one character at a time. At its last character c moves on to "y",
        // whose next character is the terminator, so "y" is sent again and again. No line end ever
        // follows, and the header stays open.
        for (const char* c = "HTTP/1.1 200 OK\r\nX-Slow: "; Nap(200); c = *c && c[1] ? c + 1 : "y") Send(fd, {c, 1});
        break;
      case Way::Garbage: Send(fd, "SPEAK FRIEND AND ENTER\r\n\r\n"); break;
      case Way::HangUp: break;
    }
    close(fd);
  }

  Way way_;
  int listener_ = -1, port_ = 0;
  // The flag and the count are atomic because the test's thread uses them while the server's
  // threads run.
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread accepting_;
  std::vector<std::thread> talks_;  // touched by the accepting thread only, until it is joined
};

// Runs a well-behaved HTTP server on a thread of its own, with one path for each kind of reply.
// Tests send requests through the engine's client and tick frames, since a request completes only
// when a frame hands it over.
class WebTest : public EngineTest {
 protected:
  WebTest() {
    server.Get("/api/timezone/etc/UTC/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"abbreviation":"UTC","datetime":"2026-12-22T20:07:40.123456+00:00","unixtime":1798056460})",
                      "application/json");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // 800 ms is well beyond the read timeout of 0.3 s that is used with this path.
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content("{}", "application/json");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3000, 'x'), "text/plain");
    });
    // Sends one byte every 100 ms. The offset counts the bytes already sent, so the calls run from
    // offset 0 to 40 and the body takes about 4 s. No single gap is long, which leaves only the
    // deadline to end the request.
    server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sink.write("x", 1);
        if (offset >= 40) sink.done();
        return true;
      });
    });
    server.Get("/bad", [](const httplib::Request&, httplib::Response& res) {
      // The JSON breaks off inside a string, yet the HTTP reply around it is complete and
      // succeeds.
      res.set_content(R"({"datetime": "2026-12-22T20:07:40)", "application/json");
    });
    // Binding comes before the thread, so that the port is known to the tests and
    // listen_after_bind has a socket to serve.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();  // a stop() before the listen would be lost
  }
  ~WebTest() override {
    // stop() makes listen_after_bind return; without it the join would wait forever.
    server.stop();
    thread.join();
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  // Ticks frames (sleeping a little between) until the request completes.
  void WaitFor(const std::shared_ptr<WebRequest>& r) {
    // Gives up silently after 1000 rounds, which is at least 5 s. Callers therefore check IsDone()
    // or ok themselves, and any timeout they set has to fit within that time.
    for (int i = 0; i < 1000 && !r->IsDone(); ++i) {
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  httplib::Server server;
  int port = 0;
  std::thread thread;
};

TEST_F(WebTest, SuccessfulGetFillsARecord) {
  auto r = engine.Web().Get(Url("/api/timezone/etc/UTC/"));
  EXPECT_FALSE(r->IsDone());  // never done before a frame hands it over
  WaitFor(r);
  ASSERT_TRUE(r->ok) << r->error;
  EXPECT_EQ(r->status, 200);
  TimeReply reply;
  ASSERT_TRUE(FromJson(r->body, reply));
  EXPECT_EQ(reply.datetime, "2026-12-22T20:07:40.123456+00:00");
  EXPECT_EQ(reply.unixtime, 1798056460);
  EXPECT_FALSE(reply.dst);  // absent: left alone
}

// The status is reported only for a whole reply: 404 is kept, while a reply that timed out or grew
// too large leaves 0, even though the server had answered 200 to the large one.
TEST_F(WebTest, FailuresCompleteWithoutOk) {
  struct Case {
    const char* path;
    WebOptions options;
    int status;
    const char* error;
  };
  WebOptions quick;
  quick.readTimeout = 0.3f;
  WebOptions small;
  small.maxBodyBytes = 1000;
  WebOptions hurried;  // each read comes in time, the whole reply does not
  hurried.deadline = 0.5f;
  const Case cases[] = {
      {"/missing", {}, 404, "bad reply: HTTP status 404"},
      {"/slow", quick, 0, "timed out"},
      {"/big", small, 0, "too large: a reply body larger than 1000 bytes"},
      {"/trickle", hurried, 0, "timed out: no whole reply within 0.5 s"},
  };
  for (const Case& c : cases) {
    auto r = engine.Web().Get(Url(c.path), c.options);
    WaitFor(r);
    ASSERT_TRUE(r->IsDone()) << c.path;
    EXPECT_FALSE(r->ok) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    EXPECT_NE(r->error.find(c.error), std::string::npos) << c.path << ": " << r->error;
  }
}

// In turn: a port nobody listens on, a scheme other than HTTP, a space in the path, a port above
// 65535, a port that is no number, and an empty host. Get still returns a request for each, which
// then completes without ok.
TEST_F(WebTest, RefusedConnectionAndBadAddressesFail) {
  for (const std::string& url : {std::string("http://127.0.0.1:1/x"), std::string("ftp://example.com/"),
                                std::string("http://host/with space"), std::string("http://127.0.0.1:99999/x"),
                                std::string("http://127.0.0.1:http/x"), std::string("http:///x")}) {
    auto r = engine.Web().Get(url, WebOptions{0.5f, 0.5f, 1000});
    WaitFor(r);
    EXPECT_TRUE(r->IsDone()) << url;
    EXPECT_FALSE(r->ok) << url;
  }
}

// However the server misbehaves, the request ends by its deadline with an error of its own kind.
TEST_F(WebTest, MisbehavingServersEndInTheirOwnKindOfError) {
  using Way = MisbehavingServer::Way;
  // With a way set, a fresh server is started and url is ignored. The error is a prefix, so the
  // kind of failure has to come first in the message.
  struct Case {
    const char* name;
    std::optional<Way> way;  // none: url
    std::string url;
    WebOptions options;
    const char* error;
  };
  WebOptions firm;  // each read comes within the read timeout; only the deadline can end it
  firm.readTimeout = 1;
  firm.deadline = 1.5f;
  WebOptions quiet;
  quiet.readTimeout = 0.3f;
  const Case cases[] = {
      {"one byte every 0.5 s", Way::Dribble, "", firm, "timed out: no whole reply within 1.5 s"},
      {"a header that never ends", Way::SlowHeader, "", firm, "timed out: no whole reply within 1.5 s"},
      {"a silent server", Way::Silent, "", quiet, "timed out: nothing read for 0.3 s"},
      {"a reply that is not HTTP", Way::Garbage, "", {}, "bad reply"},
      {"a server that hangs up", Way::HangUp, "", {}, "bad reply"},
      {"nobody listening", std::nullopt, "http://127.0.0.1:1/x", {}, "refused"},
      {"TLS to a plain server", std::nullopt, Url("/missing").replace(0, 4, "https"), quiet, "TLS failure"},
  };
  for (const Case& c : cases) {
    // Lives for one case only and is destroyed at the end of the round, after its request has
    // completed.
    std::optional<MisbehavingServer> server;
    if (c.way) server.emplace(*c.way);
    auto r = engine.Web().Get(server ? server->Url() : c.url, c.options);
    WaitFor(r);
    ASSERT_TRUE(r->IsDone()) << c.name;
    EXPECT_FALSE(r->ok) << c.name;
    EXPECT_TRUE(r->error.starts_with(c.error)) << c.name << ": " << r->error;
  }
}

// Three requests stuck on a silent server, and a good one after them: the good one is answered
// while the stuck ones still wait, and those end as timed out.
TEST_F(WebTest, StuckRequestsDoNotHoldTheOthersBack) {
  MisbehavingServer silent(MisbehavingServer::Way::Silent);
  WebOptions stuck;
  // Two seconds leave time for the good request to be answered while these three still wait.
  stuck.readTimeout = 2;
  std::vector<std::shared_ptr<WebRequest>> waiting;
  for (int i = 0; i < 3; ++i) waiting.push_back(engine.Web().Get(silent.Url(), stuck));
  auto good = engine.Web().Get(Url("/api/timezone/etc/UTC/"));
  WaitFor(good);
  ASSERT_TRUE(good->ok) << good->error;
  for (const auto& r : waiting) EXPECT_FALSE(r->IsDone());
  for (const auto& r : waiting) {
    WaitFor(r);
    ASSERT_TRUE(r->IsDone());
    EXPECT_TRUE(r->error.starts_with("timed out")) << r->error;
  }
}

// A bad address or a setting out of range fails that request alone, and the client serves on.
TEST_F(WebTest, BadAddressesAndSettingsFailTheirRequestAlone) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string url;
    WebOptions options;
  };
  const std::string good = Url("/api/timezone/etc/UTC/");
  // The first two ports overflow 32 and 64 bits, so parsing them must not wrap round to a usable
  // number. Each later row spoils one setting and keeps the others in range; 1e30 is finite but
  // still too large.
  const Case cases[] = {
      {"http://127.0.0.1:99999999999/x", {}},
      {"http://127.0.0.1:99999999999999999999999/x", {}},
      {good, {kNan, 1, 1, 100}},
      {good, {1, kInf, 1, 100}},
      {good, {1, 1, -kInf, 100}},
      {good, {0, 1, 1, 100}},
      {good, {1, -1, 1, 100}},
      {good, {1, 1, 1e30f, 100}},
      {good, {1, 1, kNan, 100}},
  };
  std::vector<std::shared_ptr<WebRequest>> requests;
  // The bad requests all go in ahead of the good one, so a client that stopped at any of them
  // would not answer the last.
  for (const Case& c : cases) requests.push_back(engine.Web().Get(c.url, c.options));
  auto after = engine.Web().Get(good);
  WaitFor(after);
  EXPECT_TRUE(after->ok) << after->error;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    WaitFor(requests[i]);
    ASSERT_TRUE(requests[i]->IsDone()) << i;
    EXPECT_FALSE(requests[i]->ok) << i;
    EXPECT_TRUE(requests[i]->error.starts_with("bad request")) << i << ": " << requests[i]->error;
  }
}

// Closing the game while a request is stuck does not wait for that request's deadline.
TEST(WebShutdownTest, AClientWithAStuckRequestClosesAtOnce) {
  // Declared outside the block so that the connection is still open while the client is destroyed.
  MisbehavingServer silent(MisbehavingServer::Way::Silent);
  WebOptions patient;
  // With an hour for both limits, neither of them can be what ends the request.
  patient.readTimeout = patient.deadline = 3600;
  {
    WebClient web;
    auto r = web.Get(silent.Url(), patient);
    while (silent.Accepted() == 0) std::this_thread::yield();  // on the wire
  }  // a hang here would be the fault; nothing is timed
}

// Headless play: every frame's requests are answered before the next frame, without sleeping.
TEST_F(WebTest, WaitingForRepliesHandsEachOverInTheNextFrame) {
  // In this mode a single tick is enough for both replies, so WaitFor and its sleeping are not
  // used. Get itself still returns before the request is done.
  engine.Web().SetWaitForReplies(true);
  auto good = engine.Web().Get(Url("/api/timezone/etc/UTC/"));
  auto missing = engine.Web().Get(Url("/missing"));
  EXPECT_FALSE(good->IsDone());
  Tick();
  ASSERT_TRUE(good->IsDone());
  EXPECT_TRUE(good->ok);
  EXPECT_NE(good->body.find("datetime"), std::string::npos);
  ASSERT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(engine.Web().InFlight(), 0u);
}

TEST(WebAddressTest, BaseAddressesAreCheckedAndGivenWithoutTheirSlash) {
  struct Good {
    const char* text;
    const char* base;
  };
  // These include both ends of the port range, 1 and 65535, and an IPv6 address in brackets. Only
  // a lone slash at the end is taken off.
  for (const Good& g : {Good{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                        Good{"https://worldtimeapi.org/", "https://worldtimeapi.org"},
                        Good{"http://[::1]:65535", "http://[::1]:65535"}, Good{"https://time-a.example.net:1", "https://time-a.example.net:1"}}) {
    const auto base = WebClient::BaseAddress(g.text);
    ASSERT_TRUE(base) << g.text;
    EXPECT_EQ(*base, g.base);
  }
  struct Bad {
    const char* text;
    const char* why;
  };
  // Each text breaks one rule, and the reason has to name that rule. 0 and 65536 lie just outside
  // the port range, and "/api" is refused as a path although a bare "/" is accepted.
  for (const Bad& b : {Bad{"", "http:// or https://"}, Bad{"127.0.0.1:8080", "http:// or https://"},
                       Bad{"ftp://host", "http:// or https://"}, Bad{"http://", "no host"},
                       Bad{"http://:80", "no host"}, Bad{"http://host:0", "port"}, Bad{"http://host:65536", "port"},
                       Bad{"http://host:8o", "port"}, Bad{"http://host:1:2", "port"},
                       Bad{"http://host/api", "a path"}, Bad{"http://host?x=1", "a path"},
                       Bad{"http://me@host", "a user part"}, Bad{"http://ho st", "spaces"},
                       Bad{"http://host_name", "letters, digits"}, Bad{"http://[::1", "unclosed"},
                       Bad{"http://[zz]", "IPv6"}}) {
    std::string why;
    EXPECT_FALSE(WebClient::BaseAddress(b.text, &why)) << b.text;
    EXPECT_NE(why.find(b.why), std::string::npos) << b.text << ": " << why;
  }
}

TEST_F(WebTest, MalformedJsonIsRefusedAndTheRecordKept) {
  auto r = engine.Web().Get(Url("/bad"));
  WaitFor(r);
  ASSERT_TRUE(r->ok);
  TimeReply reply;
  // A value that no reply contains, so any write by a failed parse would show.
  reply.datetime = "before";
  EXPECT_FALSE(FromJson(r->body, reply));
  EXPECT_EQ(reply.datetime, "before");
  EXPECT_FALSE(FromJson("[1, 2]", reply));
  EXPECT_TRUE(FromJson(R"({"datetime": 5, "unixtime": "soon"})", reply));  // mistyped members are skipped
  EXPECT_EQ(reply.datetime, "before");
  EXPECT_EQ(reply.unixtime, -1);
}

// The url is set after Add, which works because OnStart does not run before the first tick. The
// body stays empty until the routine resumes, so the loop can use it as the sign of completion.
TEST_F(WebTest, RoutineWaitsUntilTheRequestCompletes) {
  class Fetcher : public Behaviour {
   public:
    std::string url, body;
    void OnStart() override { StartRoutine(Fetch(url)); }
    // The address is taken by value: a coroutine keeps its parameters in its frame, so the copy is
    // still there after the wait.
    Routine Fetch(std::string from) {
      auto r = GetEngine().Web().Get(from);
      co_await Until(r);
      body = r->body;
    }
  };
  auto& f = Make("f").Add<Fetcher>();
  f.url = Url("/api/timezone/etc/UTC/");
  for (int i = 0; i < 1000 && f.body.empty(); ++i) {
    Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(f.body.find("datetime"), std::string::npos);
}

}  // namespace
