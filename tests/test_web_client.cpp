// HTTP GET against a local server, and JSON into records.
#include "tests/test_support.h"
#include "core/json_record.h"
#include "core/web_client.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

struct TimeReply {
  std::string datetime;
  int unixtime = -1;
  bool dst = false;
  static constexpr auto kJsonFields = std::tuple{JsonField{"datetime", &TimeReply::datetime},
                                                 JsonField{"unixtime", &TimeReply::unixtime},
                                                 JsonField{"dst", &TimeReply::dst}};
};

class WebTest : public EngineTest {
 protected:
  WebTest() {
    server.Get("/api/timezone/etc/UTC/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"abbreviation":"UTC","datetime":"2026-12-22T20:07:40.123456+00:00","unixtime":1798056460})",
                      "application/json");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content("{}", "application/json");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3000, 'x'), "text/plain");
    });
    server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sink.write("x", 1);
        if (offset >= 40) sink.done();
        return true;
      });
    });
    server.Get("/bad", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"datetime": "2026-12-22T20:07:40)", "application/json");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();  // a stop() before the listen would be lost
  }
  ~WebTest() override {
    server.stop();
    thread.join();
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  // Ticks frames (sleeping a little between) until the request completes.
  void WaitFor(const std::shared_ptr<WebRequest>& r) {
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
      {"/missing", {}, 404, "HTTP status 404"},
      {"/slow", quick, 0, "timed out"},
      {"/big", small, 0, "larger than 1000 bytes"},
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

// Headless play: every frame's requests are answered before the next frame, without sleeping.
TEST_F(WebTest, WaitingForRepliesHandsEachOverInTheNextFrame) {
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
  reply.datetime = "before";
  EXPECT_FALSE(FromJson(r->body, reply));
  EXPECT_EQ(reply.datetime, "before");
  EXPECT_FALSE(FromJson("[1, 2]", reply));
  EXPECT_TRUE(FromJson(R"({"datetime": 5, "unixtime": "soon"})", reply));  // mistyped members are skipped
  EXPECT_EQ(reply.datetime, "before");
  EXPECT_EQ(reply.unixtime, -1);
}

TEST_F(WebTest, RoutineWaitsUntilTheRequestCompletes) {
  class Fetcher : public Behaviour {
   public:
    std::string url, body;
    void OnStart() override { StartRoutine(Fetch(url)); }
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
