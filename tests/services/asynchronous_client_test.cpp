// The network back end on an HTTP client that answers later, on the screen
// thread, as the browser's fetch does: a call of several requests goes on at each
// answer, the queue keeps its order, and an end with a request in flight is safe.
#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/http_client.h"
#include "prompt_double.h"
#include "services/network_services.h"
#include "support/temp_dir.h"

namespace {

// Plays the server by hand for a NetworkGameServices whose work stays on the test's thread. Send
// stores each request with its completion, and Answer runs that completion, from which the client
// may send its next request before Answer returns. Results for the game go into posted instead and
// reach the callbacks when Deliver runs. The order is therefore Remembered, Make, a call, Answer
// for each request, then Deliver.
constexpr const char* kServer = "http://127.0.0.1:9";

// Keeps each request until the test answers it.
class AnswerLaterClient : public platform::HttpClient {
 public:
  struct Pending {
    platform::HttpRequest request;
    platform::HttpLimits limits;
    platform::HttpDone done;
  };
  void Send(const platform::HttpRequest& request, const platform::HttpLimits& limits,
            platform::StopToken, platform::HttpDone done) override {
    pending.push_back({request, limits, std::move(done)});
  }
  // Answers the oldest request and returns it.
  Pending Answer(long status, const nlohmann::json& body = nlohmann::json::object()) {
    // The entry leaves the queue before its completion runs, because the completion can call Send
    // again; pending then no longer counts the answered request.
    Pending oldest = std::move(pending.front());
    pending.pop_front();
    oldest.done({status, body.dump(), "", false});
    return oldest;
  }
  std::deque<Pending> pending;
};

// Names are compared exactly, case included, and a missing header gives the same empty string as
// an empty one.
std::string Header(const platform::HttpRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.headers) {
    if (key == name) return value;
  }
  return "";
}

class AsynchronousClientTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetHttpClient(&http); }
  // The installed pointer refers to a member of this fixture, so it is withdrawn before the
  // members are destroyed.
  void TearDown() override { platform::SetHttpClient(nullptr); }

  // A client whose drains run at once on this thread, as without threads.
  std::unique_ptr<services::NetworkGameServices> Make() {
    // The drain is called on the caller's own stack, so a call such as Authenticate has already
    // put its first request in pending when it returns, and the tests need no waiting.
    auto client = std::make_unique<services::NetworkGameServices>(
        kServer, dir / "sign_in.json", [this](std::function<void()> w) { posted.push_back(w); },
        std::make_unique<PromptDouble>(), services::ServicesHttpLimits{},
        [](services::NetworkGameServices::Drain drain) { drain({}, [] {}); });
    client->Activate({.enableSavedGames = true, .debugLog = false});
    return client;
  }
  void Remembered(const std::string& token) {
    services::SaveCredentials(dir / "sign_in.json",
                              {kServer, "p1", "ANNA", std::string(64, 'd'), token});
  }
  // Runs what was posted, and what that posted, until nothing is left.
  void Deliver() {
    while (!posted.empty()) {
      // The batch is swapped out first because running work may append to posted, which would
      // invalidate the loop over it.
      std::vector<std::function<void()>> ready;
      ready.swap(posted);
      for (auto& work : ready) work();
    }
  }
  // Signs in with the remembered token "t0", answered at once.
  void SignIn(services::NetworkGameServices& client) {
    // Needs Remembered first, so that the one answer below is to GET /v1/me. The ASSERT leaves
    // only this helper; the calling test goes on after a failure.
    client.Authenticate([](bool, const std::string&) {});
    http.Answer(200, {{"player_id", "p1"}, {"display_name", "ANNA"}});
    Deliver();
    ASSERT_TRUE(client.IsAuthenticated());
  }

  AnswerLaterClient http;
  TempDir dir;
  std::vector<std::function<void()>> posted;
};

TEST_F(AsynchronousClientTest, ARenewedSessionGoesOnAtEachAnswer) {
  Remembered("t0");
  auto client = Make();
  int kept = 0;
  client->SetCredentialsKeptHandler([&] { ++kept; });
  std::optional<bool> signedIn;
  client->Authenticate([&](bool ok, const std::string&) { signedIn = ok; });

  ASSERT_EQ(http.pending.size(), 1u);
  // 401 for t0 leads to a refresh, and 200 with t1 leads to the same GET again: three requests,
  // the second and third sent from within the Answer before them.
  const auto me = http.Answer(401);
  EXPECT_EQ(me.request.method, "GET");
  EXPECT_EQ(me.request.url, std::string(kServer) + "/v1/me");
  EXPECT_EQ(Header(me.request, "Authorization"), "Bearer t0");
  EXPECT_EQ(me.limits.maxRedirects, 0) << "a redirect would carry the token away";

  ASSERT_EQ(http.pending.size(), 1u);
  const auto refresh = http.Answer(200, {{"token", "t1"}});
  EXPECT_EQ(refresh.request.url, std::string(kServer) + "/v1/sessions/refresh");
  EXPECT_EQ(refresh.request.method, "POST");
  EXPECT_EQ(kept, 1) << "the renewed token is written, and its writer told";

  ASSERT_EQ(http.pending.size(), 1u);
  const auto again = http.Answer(200, {{"player_id", "p1"}, {"display_name", "ANNA"}});
  EXPECT_EQ(Header(again.request, "Authorization"), "Bearer t1");
  // This asks whether the optional holds a value, so a failed sign-in arriving early would be
  // caught too; the comparison after Deliver looks at the value itself.
  EXPECT_FALSE(signedIn) << "completions wait for the screen thread's queue";
  Deliver();
  EXPECT_EQ(signedIn, true);
  EXPECT_TRUE(http.pending.empty());
}

TEST_F(AsynchronousClientTest, CallsQueuedMeanwhileFollowInTheirOrder) {
  Remembered("t0");
  auto client = Make();
  SignIn(*client);
  std::vector<std::string> reported;
  client->ReportScore(10, "kovra.top_score", [&](bool ok) { reported.push_back(ok ? "a" : "-"); });
  client->ReportScore(20, "kovra.top_number", [&](bool ok) { reported.push_back(ok ? "b" : "-"); });
  ASSERT_EQ(http.pending.size(), 1u) << "one request at a time";
  EXPECT_EQ(http.Answer(200).request.body, R"({"value":10})");
  ASSERT_EQ(http.pending.size(), 1u);
  EXPECT_EQ(http.Answer(200).request.url,
            std::string(kServer) + "/v1/leaderboards/kovra.top_number/scores");
  Deliver();
  EXPECT_EQ(reported, (std::vector<std::string>{"a", "b"}));
}

TEST_F(AsynchronousClientTest, AnAnswerAfterTheClientEndedResumesNothing) {
  Remembered("t0");
  bool called = false;
  {
    auto client = Make();
    client->Authenticate([&](bool, const std::string&) { called = true; });
    ASSERT_EQ(http.pending.size(), 1u);
  }  // ends without waiting for the request in flight
  // http still holds the completion after the client is destroyed, so running it must neither
  // reach into the client nor post a result.
  http.Answer(200, {{"player_id", "p1"}, {"display_name", "ANNA"}});
  Deliver();
  EXPECT_FALSE(called);
}

TEST_F(AsynchronousClientTest, SavedGameNamesAreOnePathSegment) {
  Remembered("t0");
  auto client = Make();
  SignIn(*client);
  struct Case {
    std::string name;
    std::string path;  // empty: refused without a request
  };
  // Percent-encoding leaves dots as they are, so . and .. would remain path steps that URL
  // handling can remove, and an empty name would leave an empty segment. The Korean letter becomes
  // its three UTF-8 bytes, EC 84 B8.
  const std::vector<Case> cases = {
      {"rank01", "/v1/saved-games/rank01/open"},
      {"my save/../1", "/v1/saved-games/my%20save%2F..%2F1/open"},
      {"a?b#c%d", "/v1/saved-games/a%3Fb%23c%25d/open"},
      {"세", "/v1/saved-games/%EC%84%B8/open"},
      {"..", ""},
      {".", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> status;
    client->OpenSavedGame(
        c.name, platform::DataSource::kReadCacheOrNetwork,
        platform::ConflictResolution::kLongestPlaytime,
        [&](platform::ServicesStatus s, platform::SavedGameHandle) { status = s.name; });
    if (c.path.empty()) {
      EXPECT_TRUE(http.pending.empty()) << c.name;
      Deliver();
      EXPECT_EQ(status, "RequestRefused") << c.name;
      continue;
    }
    ASSERT_EQ(http.pending.size(), 1u) << c.name;
    EXPECT_EQ(http.Answer(200, {{"version", 0}}).request.url, kServer + c.path);
    Deliver();
    EXPECT_EQ(status, "Success") << c.name;
  }
}

}  // namespace
