// The network back end when the network or the server fails: every call still
// answers once, with a failure the game knows, and nothing hangs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "backends.h"
#include "support/loopback_server.h"

namespace {

using namespace std::chrono_literals;
using platform::ServicesStatus;

// Puts a NetworkGameServices in front of failing servers: a closed port, raw broken answers, an
// HTTP server with scripted replies, and a real server whose database stops or whose sessions
// expire. Each helper starts one call and pumps the screen queue, where the completion is posted,
// until it arrives or DeliverUntil gives up. The file sign_in.json links test and client: a test
// writes it to have a player already signed in, or reads it to see which token was kept.
class NetworkFaultsTest : public ::testing::Test {
 protected:
  std::unique_ptr<services::NetworkGameServices> Make(const std::string& url,
                                                      services::ServicesHttpLimits limits = {}) {
    auto ui = std::make_unique<PromptDouble>();
    // The client owns the prompt, so this pointer is good only while the client made last is
    // alive.
    prompt = ui.get();
    auto client = std::make_unique<services::NetworkGameServices>(
        url, dir / "sign_in.json", [this](std::function<void()> w) { screen.Post(std::move(w)); },
        std::move(ui), limits);
    client->Activate({.enableSavedGames = true, .debugLog = false});
    return client;
  }
  std::pair<bool, std::string> SignIn(platform::GameServices& c) {
    std::optional<std::pair<bool, std::string>> answer;
    c.Authenticate([&](bool ok, const std::string& error) { answer.emplace(ok, error); });
    EXPECT_TRUE(screen.DeliverUntil([&] { return answer.has_value(); }));
    // A call that never answers is recorded as a failure above, and the fallback lets the test go
    // on without reading an empty optional.
    return answer.value_or(std::pair{false, std::string("(no answer)")});
  }
  bool Report(platform::GameServices& c, std::int64_t value) {
    std::optional<bool> ok;
    c.ReportScore(value, "kovra.top_score", [&](bool success) { ok = success; });
    EXPECT_TRUE(screen.DeliverUntil([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  std::string OpenStatus(platform::GameServices& c) {
    std::optional<ServicesStatus> status;
    c.OpenSavedGame("rank01", platform::DataSource::kReadCacheOrNetwork,
                    platform::ConflictResolution::kLongestPlaytime,
                    [&](ServicesStatus s, platform::SavedGameHandle) { status = s; });
    EXPECT_TRUE(screen.DeliverUntil([&] { return status.has_value(); }));
    return status ? status->name : "(no answer)";
  }

  TempDir dir;
  ScreenQueue screen;
  PromptDouble* prompt = nullptr;
};

TEST_F(NetworkFaultsTest, AServerThatIsNotThereFailsTheSignIn) {
  std::string url;
  {
    // Starting and ending a server yields a port that was free a moment ago, so the connection
    // should find no listener.
    RawHttpServer closed({});
    url = closed.url();
  }  // nothing listens there any more
  auto client = Make(url);
  const auto [ok, error] = SignIn(*client);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "the services server cannot be reached");
  EXPECT_FALSE(client->IsAuthenticated());
}

TEST_F(NetworkFaultsTest, GarbageAndStallsFailTheSignInWithoutHanging) {
  // A first line that is no HTTP status, a complete 5-byte body that is not JSON, and a body that
  // promises 100 bytes but brings one. The 3000 ms of the last outlast the 500 ms limits given to
  // Make.
  const std::vector<std::vector<RawHttpServer::Step>> answers = {
      {{"\x01\x02garbage\r\n\r\n", 0ms}},
      {{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n<html", 0ms}},
      {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{", 3000ms}},
  };
  for (const auto& steps : answers) {
    RawHttpServer server(steps);
    // Signed in at an earlier run, so that the sign-in asks the server.
    services::SaveCredentials(dir / "sign_in.json", {server.url(), "p1", "ANNA",
                                                     std::string(64, 'd'), std::string(64, 't')});
    auto client = Make(server.url(), {500ms, 500ms});
    EXPECT_FALSE(SignIn(*client).first) << steps.front().bytes;
    EXPECT_FALSE(Report(*client, 5)) << "not signed in";
  }
}

TEST_F(NetworkFaultsTest, EachKindOfFailedAnswerHasItsStatusName) {
  struct Case {
    int status;
    std::string body;
    std::chrono::milliseconds delay;
    std::string name;
  };
  const std::vector<Case> cases = {
      {200, "<html>", 0ms, "BadResponse"},
      {429, R"({"error":"too many requests","code":"rate_limited"})", 0ms, "RateLimited"},
      {500, "", 0ms, "ServiceUnavailable"},
      {503, R"({"error":"unavailable","code":"unavailable"})", 0ms, "ServiceUnavailable"},
      {413, "{}", 0ms, "DataTooLarge"},
      {307, "", 0ms, "RequestRefused"},  // a redirect is not followed: it would carry the token
      {200, "{}", 1500ms, "Timeout"},
  };
  for (const Case& c : cases) {
    LoopbackServer server;
    // The sign-in gets a good answer in each case, so the status under test comes from the open
    // alone.
    server.server().Get("/v1/me", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"player_id":"p1","display_name":"ANNA"})", "application/json");
    });
    server.server().Post("/v1/saved-games/rank01/open",
                         [&c](const httplib::Request&, httplib::Response& res) {
                           // 1500 ms is well past the 500 ms limits, which makes the last case a
                           // timeout although its answer is a plain 200.
                           std::this_thread::sleep_for(c.delay);
                           res.status = c.status;
                           res.set_header("Location", "http://127.0.0.1:9/elsewhere");
                           res.set_content(c.body, "application/json");
                         });
    const std::string url = server.Start();
    services::SaveCredentials(dir / "sign_in.json",
                              {url, "p1", "ANNA", std::string(64, 'd'), std::string(64, 't')});
    auto client = Make(url, {500ms, 500ms});
    ASSERT_TRUE(SignIn(*client).first);
    EXPECT_EQ(OpenStatus(*client), c.name) << c.status << " " << c.body;
  }
}

TEST_F(NetworkFaultsTest, ADatabaseOutageFailsTheCallsUntilItIsBackAndTheTokenIsKeptPrivately) {
  // Declared before the client, so the client ends first and its server outlives it.
  NetworkBackend backend;
  auto client = Make(backend.url());
  ASSERT_TRUE(SignIn(*client).first);
  struct stat info {};
  ASSERT_EQ(stat((dir / "sign_in.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the token is the player's secret";

  // The server process keeps running without its database, so the failure comes from behind HTTP.
  // The cluster is shared by the whole program: checks before Start must be EXPECT, since an
  // ASSERT would return and leave it stopped for later tests.
  Cluster().Stop();
  EXPECT_FALSE(Report(*client, 1200));
  EXPECT_EQ(OpenStatus(*client), "ServiceUnavailable");
  Cluster().Start();
  bool reported = false;
  // The server may need a moment to reach the database again: up to 50 tries with 100 ms between
  // them, about 5 s plus the calls themselves.
  for (int attempt = 0; attempt < 50 && !reported; ++attempt) {
    reported = Report(*client, 1200);
    if (!reported) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(reported) << "the next report sends the score again";
}

TEST_F(NetworkFaultsTest, AnExpiredTokenIsRenewedWithoutThePlayerNoticing) {
  NetworkBackend backend;
  auto client = Make(backend.url());
  ASSERT_TRUE(SignIn(*client).first);
  const std::string before =
      nlohmann::json::parse(std::ifstream(dir / "sign_in.json"))["token"].get<std::string>();
  backend.ExpireSessions();
  // The report meets a session one second past its expiry, so the client has to renew the token,
  // rewrite the file and send the report again before this returns true.
  EXPECT_TRUE(Report(*client, 1200));
  const std::string after =
      nlohmann::json::parse(std::ifstream(dir / "sign_in.json"))["token"].get<std::string>();
  EXPECT_NE(after, before);
  EXPECT_EQ(prompt->prompts, 1) << "asked once, at the first sign-in";
}

}  // namespace
