// The HTTP client and the realtime-database read against servers on loopback,
// answering the way real servers and bad networks do.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/http_client.h"
#include "platform/realtime_database.h"
#include "support/loopback_server.h"

namespace {

using namespace std::chrono_literals;
using Step = RawHttpServer::Step;

// Short limits keep the time-out cases quick; the game's own are a few seconds.
platform::HttpLimits TestLimits() {
  // Limits not set here keep their defaults; the test of oversized bodies relies on that for
  // maxBodyBytes.
  platform::HttpLimits limits;
  limits.connectTimeout = 1000ms;
  limits.totalTimeout = 1500ms;
  return limits;
}

// The desktop's client is blocking: its answer is there when Send returns.
platform::HttpResponse Get(const std::string& url,
                           const platform::HttpLimits& limits = TestLimits(),
                           platform::StopToken stop = {}) {
  // The callback writes to a local through a reference, which is valid only because it runs before
  // Send returns.
  platform::HttpRequest request;
  request.url = url;
  std::optional<platform::HttpResponse> answer;
  platform::CurrentHttpClient().Send(request, limits, std::move(stop),
                                     [&](platform::HttpResponse response) { answer = response; });
  // An empty optional means the callback never ran, which is different from an answer that reports
  // a failure. The default response then lets the caller's checks go on instead of reading an
  // empty optional.
  EXPECT_TRUE(answer.has_value());
  return answer.value_or(platform::HttpResponse{});
}

// A real server with one route per way of answering.
class RealServer : public ::testing::Test {
 protected:
  // The routes are registered before Start, so no request can arrive ahead of its route.
  void SetUp() override {
    httplib::Server& s = loopback.server();
    s.Get("/plain", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("\"1.4.2\"", "application/json");
    });
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
        // The pieces join to "1.4.2" with its quotes, the same body as /plain, but no total length
        // is announced. strlen keeps the terminating zeros out of the body.
        for (const char* piece : {"\"1.", "4", ".2\""}) sink.write(piece, std::strlen(piece));
        sink.done();
        return true;
      });
    });
    // Two hops with different codes: 301 to /moved-again, then 302 to /plain, whose body the
    // client must end up with.
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/moved-again", 301);
    });
    s.Get("/moved-again",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/plain", 302); });
    // Redirects to itself, so only the client's own limit on redirects can end the chain.
    s.Get("/loop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    // 2 << 20 is 2097152 bytes, sent with a known length, so a client can refuse it from the
    // headers alone.
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(2 << 20, '7'), "application/json");
    });
    // The same 2 MiB as 32 blocks of 65536 bytes, but chunked: with no length announced, the
    // client has to count what arrives.
    s.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
        const std::string block(64 << 10, '7');
        for (int i = 0; i < 32; ++i) {
          // A write fails once the client has hung up; returning false then ends the response
          // early.
          if (!sink.write(block.data(), block.size())) return false;
        }
        sink.done();
        return true;
      });
    });
    base = loopback.Start();
  }

  LoopbackServer loopback;
  std::string base;
};

TEST_F(RealServer, BodiesArriveWholeHoweverTheServerFramesThem) {
  for (const char* path : {"/plain", "/chunked", "/moved"}) {
    const platform::HttpResponse response = Get(base + path);
    EXPECT_TRUE(response.ok()) << path << ": " << response.error;
    EXPECT_EQ(response.body, "\"1.4.2\"") << path;
  }
}

TEST_F(RealServer, AKeptAliveConnectionDoesNotHoldTheReadOpen) {
  // The server keeps the connection open after the body: the read must end at
  // the body's length, not at the time-out.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Get(base + "/plain").ok());
  // The three reads share one time-out's worth of time, so even a single read that waited for the
  // time-out would fail this.
  EXPECT_LT(std::chrono::steady_clock::now() - start, TestLimits().totalTimeout);
}

TEST_F(RealServer, RefusesWhatAServerMustNotMakeItDo) {
  for (const char* path : {"/loop", "/to-file", "/huge", "/huge-chunked"}) {
    const platform::HttpResponse response = Get(base + path);
    EXPECT_FALSE(response.ok()) << path;
    // A refusal must also not hand over more than the limit. The default limits apply because
    // TestLimits leaves this one unchanged.
    EXPECT_LE(response.body.size(), platform::HttpLimits{}.maxBodyBytes) << path;
  }
}

TEST_F(RealServer, AMissingPageIsAnAnswerButNotASuccess) {
  const platform::HttpResponse response = Get(base + "/nowhere");
  // error is for exchanges that broke down; a 404 is a complete exchange, so error stays empty and
  // only the status makes ok() false.
  EXPECT_TRUE(response.error.empty());
  EXPECT_EQ(response.status, 404);
  EXPECT_FALSE(response.ok());
}

TEST(HttpClient, ReadsRawAnswersOfOlderAndSlowerServers) {
  const unsigned char gzip[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                                0x03, 0x53, 0x32, 0xd2, 0x33, 0xd0, 0x33, 0x50, 0x02,
                                0x00, 0x54, 0x24, 0xd3, 0x3a, 0x07, 0x00, 0x00, 0x00};
  // The size is passed explicitly because the data contains zero bytes, at which a plain C string
  // would end.
  const std::string gzipBody(reinterpret_cast<const char*>(gzip), sizeof gzip);
  // The headers go out first, then the 7 characters of the body as steps of 30 ms each, about 210
  // ms in all and well inside the 1500 ms limit. The client must keep reading until Content-Length
  // is met.
  std::vector<Step> trickle = {{"HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n"}};
  for (char c : std::string("\"2.0.0\"")) trickle.push_back({std::string(1, c), 30ms});
  struct Case {
    const char* what;
    std::vector<Step> answer;
  };
  const std::vector<Case> cases = {
      {"HTTP/1.0 without a length", {{"HTTP/1.0 200 OK\r\n\r\n\"2.0.0\""}}},
      {"gzip",
       {{"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
         std::to_string(gzipBody.size()) + "\r\n\r\n" + gzipBody}}},
      {"a byte at a time", trickle},
  };
  for (const Case& c : cases) {
    RawHttpServer server(c.answer);
    const platform::HttpResponse response = Get(server.url() + "/KovraVersion.json");
    EXPECT_TRUE(response.ok()) << c.what << ": " << response.error;
    EXPECT_EQ(response.body, "\"2.0.0\"") << c.what;
    EXPECT_NE(server.lastRequest().find("GET /KovraVersion.json HTTP/1.1"), std::string::npos);
    EXPECT_NE(server.lastRequest().find("gzip"), std::string::npos) << "compression is asked for";
  }
}

TEST(HttpClient, BadNetworksEndInAFailureWithinTheLimits) {
  int freePort = 0;
  {
    // Starts a server only to learn its port, the digits after the last colon of its URL. The
    // server is gone at the end of this block, so a later connection to that port should find
    // nobody listening.
    RawHttpServer closed({});
    freePort = std::stoi(closed.url().substr(closed.url().rfind(':') + 1));
  }
  struct Case {
    const char* what;
    std::vector<Step> answer;
  };
  // The cut-off bodies matter most: 4 of 100 promised bytes arrive before the close, and 2 of 7
  // before the stall, and neither may pass for a whole body.
  const std::vector<Case> cases = {
      {"a stall past the time-out", {{"HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n\"2", 10s}}},
      {"silence", {{"", 10s}}},
      {"a close mid-body", {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n\"2.0"}}},
      {"garbage", {{"\x01\x02 this is no HTTP\r\n\r\n"}}},
      {"a close before any answer", {}},
  };
  // 1.5 s of time-out plus 1 s of slack makes 2.5 s, far below the 10 s stalls, so a client that
  // waited for the server would fail.
  const auto limit = TestLimits().totalTimeout + 1s;
  for (const Case& c : cases) {
    RawHttpServer server(c.answer);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Get(server.url() + "/v.json").ok()) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, limit) << c.what;
  }
  EXPECT_FALSE(Get("http://127.0.0.1:" + std::to_string(freePort) + "/v.json").ok());
}

TEST(HttpClient, OnlyHttpAndHttpsAreFetched) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://x", "", "/x"}) {
    EXPECT_FALSE(platform::IsHttpUrl(url)) << url;
    // A refused URL is reported through error, since there is no server whose status could tell.
    EXPECT_FALSE(Get(url).error.empty()) << url;
  }
  // Schemes are compared without regard to case. These two are only classified, not fetched.
  EXPECT_TRUE(platform::IsHttpUrl("HTTPS://example.org"));
  EXPECT_TRUE(platform::IsHttpUrl("http://127.0.0.1:8080/db"));
}

TEST(HttpClient, AStopRequestEndsAReadThatIsStillWaiting) {
  RawHttpServer server({{"", 30s}});
  std::stop_source stop;
  // Declared after the stop source it refers to, so it is destroyed, and joined, before that
  // source goes away.
  std::jthread stopper([&] {
    std::this_thread::sleep_for(200ms);
    stop.request_stop();
  });
  // The time-out is raised to the server's own 30 s, so that an end within 10 s can only come from
  // the stop request.
  platform::HttpLimits patient;
  patient.totalTimeout = 30s;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Get(server.url(), patient, stop.get_token()).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(HttpClient, APathSegmentCarriesAnyTextButNoStepThroughThePath) {
  // Letters, digits and "-", ".", "_", "~" stay as they are; other bytes become %XX, so one
  // three-byte UTF-8 character gives three escapes. In "a/../b" the escaped slashes keep the dots
  // inside a single segment. "." and ".." alone have nothing to escape yet would still step
  // through the path, so they give no segment, as does empty text.
  struct Case {
    const char* text;
    std::optional<std::string> segment;
  };
  const Case cases[] = {
      {"kovra.top_score", "kovra.top_score"},
      {"A-z_0~9", "A-z_0~9"},
      {"my save", "my%20save"},
      {"a/../b", "a%2F..%2Fb"},
      {"?#%&+=", "%3F%23%25%26%2B%3D"},
      {"\xED\x95\x9C", "%ED%95%9C"},
      {"...", "..."},
      {"..", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::UrlPathSegment(c.text), c.segment) << c.text;
}

TEST(RealtimeDatabase, TheValueUrlAndTheValueText) {
  // Slashes at the end of the base are dropped before the key is joined on, and ".json" goes
  // before a query, not after it.
  EXPECT_EQ(platform::DatabaseValueUrl("https://db.example.org", "KovraVersion"),
            "https://db.example.org/KovraVersion.json");
  EXPECT_EQ(platform::DatabaseValueUrl("https://db.example.org//", "K"),
            "https://db.example.org/K.json");
  EXPECT_EQ(platform::DatabaseValueUrl("https://db.example.org/?auth=t0k", "K"),
            "https://db.example.org/K.json?auth=t0k");
  // A JSON string loses its quotes and the white space around it, while numbers and booleans keep
  // their spelling. null, objects, arrays and malformed or empty bodies give no text.
  struct Case {
    const char* body;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"\"1.4.2\"", "1.4.2"},
      {" \"1.4.2\"\n", "1.4.2"},
      {"2", "2"},
      {"1.5", "1.5"},
      {"true", "true"},
      {"null", std::nullopt},
      {"{}", std::nullopt},
      {"[\"1.4.2\"]", std::nullopt},
      {"<html>404</html>", std::nullopt},
      {"", std::nullopt},
      {"\"1.4", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DatabaseValueText(c.body), c.text) << c.body;
}

}  // namespace
