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
    server.Get("/bad", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"datetime": "2026-12-22T20:07:40)", "application/json");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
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
  const Case cases[] = {
      {"/missing", {}, 404, "HTTP status 404"},
      {"/slow", quick, 0, "timed out"},
      {"/big", small, 0, "larger than 1000 bytes"},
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
                                std::string("http://host/with space")}) {
    auto r = engine.Web().Get(url, WebOptions{0.5f, 0.5f, 1000});
    WaitFor(r);
    EXPECT_TRUE(r->IsDone()) << url;
    EXPECT_FALSE(r->ok) << url;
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
