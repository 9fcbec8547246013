// The services API end to end: accounts and tokens, both leaderboards, saved
// games with conflicts from two devices, and the published version.
#include <gtest/gtest.h>

#include "platform/base64.h"
#include "server_fixture.h"

namespace {

using nlohmann::json;

// The tests start a server and drive it through its HTTP routes, checking statuses, error codes
// and JSON bodies, and counting database rows where an answer can't show what was kept. A test
// signs up the players it needs and passes their tokens to the calls. Saved games go by version:
// Commit names the version it builds on, Open tells the current one and Read fetches the data of
// one. Open and Read expect success themselves, while Commit and Report return the whole answer so
// that refusals can be checked too.
class ContractTest : public ServerTest {
 protected:
  void SetUp() override { StartServer(); }

  json Open(const std::string& name, const std::string& token) {
    const Answer a = Call("POST", "/v1/saved-games/" + name + "/open", json::object(), token);
    EXPECT_EQ(a.status, 200) << a.body.dump();
    return a.body;
  }
  Answer Commit(const std::string& name, std::int64_t base, std::int64_t played,
                const std::string& base64, const std::string& token) {
    return Call("POST", "/v1/saved-games/" + name + "/commits",
                {{"base_version", base},
                 {"description", "Saved game at now"},
                 {"played_time_ms", played},
                 {"data", base64}},
                token);
  }
  std::string Read(const std::string& name, std::int64_t version, const std::string& token) {
    const Answer a = Call("GET", "/v1/saved-games/" + name + "/versions/" + std::to_string(version),
                          nullptr, token);
    EXPECT_EQ(a.status, 200) << a.body.dump();
    return a.body.value("data", "");
  }
  Answer Report(const std::string& board, std::int64_t value, const std::string& token) {
    return Call("POST", "/v1/leaderboards/" + board + "/scores", {{"value", value}}, token);
  }
};

TEST_F(ContractTest, AnAccountsTokenSignsItsCallsAndItsNameIsItsOwn) {
  const json anna = SignUp("ANNA");
  EXPECT_EQ(anna["token"].get<std::string>().size(), 64u);
  const Answer me = Call("GET", "/v1/me", nullptr, anna["token"]);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["display_name"], "ANNA");
  EXPECT_EQ(me.body["player_id"], anna["player_id"]);

  EXPECT_EQ(Call("POST", "/v1/accounts", {{"display_name", "ANNA"}}).code(), "name_taken");
  // One name for each rule: empty, lower case, seventeen letters, a space, a letter outside ASCII,
  // and punctuation.
  for (const char* bad : {"", "anna", "ABCDEFGHIJKLMNOPQ", "A B", "ÄNNA", "X'--"}) {
    EXPECT_EQ(Call("POST", "/v1/accounts", {{"display_name", bad}}).code(), "bad_name") << bad;
  }
  // The refused sign-ups left no row. Count answers with text, hence the quoted numbers, and its
  // argument may carry a condition after the table name.
  EXPECT_EQ(Count("accounts"), "1");
  EXPECT_EQ(Count("credentials WHERE octet_length(secret_hash) = 32"), "2")
      << "only the SHA-256 of the token and the device key is kept";
}

TEST_F(ContractTest, TokensExpireAreRefreshedAndRevokedAndTheDeviceKeyOpensNewOnes) {
  const json anna = SignUp("ANNA");
  const std::string token = anna["token"];
  // Moving the expiry into the past saves waiting for it. With no WHERE it touches every
  // credential, the device key's included, and that key must still open a session below.
  cluster->Execute("UPDATE credentials SET expires_at = now() - interval '1 second'", database);
  // Every signed-in call checks the expiry itself, and an expired token changes nothing.
  const std::string board = "/v1/leaderboards/kovra.top_score/scores";
  // A well-formed commit, so that the refusal can only come from the token.
  const json commit = {
      {"base_version", 0}, {"description", "d"}, {"played_time_ms", 1}, {"data", "QQ=="}};
  const struct {
    std::string method, path;
    json body;
  } signedIn[] = {{"GET", "/v1/me", nullptr},
                  {"GET", "/v1/leaderboards", nullptr},
                  {"POST", board, {{"value", 5}}},
                  {"GET", board, nullptr},
                  {"GET", board + "/me", nullptr},
                  {"POST", "/v1/saved-games/slot/open", json::object()},
                  {"GET", "/v1/saved-games/slot/versions/1", nullptr},
                  {"POST", "/v1/saved-games/slot/commits", commit},
                  {"DELETE", "/v1/sessions/current", nullptr}};
  // The saved game "slot" does not exist, yet the answer is token_expired: the token is checked
  // before the game is looked up.
  for (const auto& call : signedIn) {
    EXPECT_EQ(Call(call.method, call.path, call.body, token).code(), "token_expired") << call.path;
  }
  // The two counts are joined as text, so "00" means that both tables are empty.
  EXPECT_EQ(Count("best_scores") + Count("saved_games"), "00");

  // Refreshing is the one call here that takes an expired token. It replaces the token, so the old
  // one then answers token_invalid and no longer token_expired.
  const Answer refreshed = Call("POST", "/v1/sessions/refresh", json::object(), token);
  ASSERT_EQ(refreshed.status, 200);
  const std::string fresh = refreshed.body["token"];
  EXPECT_EQ(Call("GET", "/v1/me", nullptr, fresh).status, 200);
  EXPECT_EQ(Call("GET", "/v1/me", nullptr, token).code(), "token_invalid");

  EXPECT_EQ(Call("DELETE", "/v1/sessions/current", nullptr, fresh).status, 204);
  EXPECT_EQ(Call("GET", "/v1/me", nullptr, fresh).code(), "token_invalid");
  // Unlike an expired token, a revoked one cannot be refreshed.
  EXPECT_EQ(Call("POST", "/v1/sessions/refresh", json::object(), fresh).code(), "token_invalid");

  // The device key needs no token, so a player who has signed out can still come back to the same
  // account.
  const Answer again = Call("POST", "/v1/sessions",
                            {{"player_id", anna["player_id"]}, {"device_key", anna["device_key"]}});
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(Call("GET", "/v1/me", nullptr, again.body["token"]).body["display_name"], "ANNA");
  EXPECT_EQ(Call("POST", "/v1/sessions",
                 {{"player_id", anna["player_id"]}, {"device_key", std::string(64, 'a')}})
                .code(),
            "bad_credentials");
}

TEST_F(ContractTest, BothBoardsKeepEachPlayersBestAndRankThem) {
  const std::string anna = SignUp("ANNA")["token"];
  const std::string ben = SignUp("BEN")["token"];
  const std::string cleo = SignUp("CLEO")["token"];
  const std::string score = "kovra.top_score";

  EXPECT_EQ(Report(score, 1200, anna).body, json({{"improved", true}, {"best", 1200}}));
  // A lower score is accepted but changes nothing, and the answer still gives the best. Comparing
  // the whole body also catches extra fields.
  EXPECT_EQ(Report(score, 900, anna).body, json({{"improved", false}, {"best", 1200}}));
  Report(score, 2500, ben);
  Report(score, 1200, cleo);  // ties with Anna, reported later
  Report("kovra.top_number", 14, cleo);

  const Answer top = Call("GET", "/v1/leaderboards/" + score + "/scores?limit=10", nullptr, anna);
  ASSERT_EQ(top.status, 200);
  std::vector<std::string> order;
  for (const json& e : top.body["entries"]) order.push_back(e["display_name"]);
  EXPECT_EQ(order, (std::vector<std::string>{"BEN", "ANNA", "CLEO"}));
  EXPECT_EQ(top.body["entries"][0]["value"], 2500);
  EXPECT_EQ(Call("GET", "/v1/leaderboards/" + score + "/scores?limit=1", nullptr, anna)
                .body["entries"]
                .size(),
            1u);

  // Cleo has the same 1200 as Anna but ranks third: a tie goes to the earlier report and does not
  // share a rank.
  EXPECT_EQ(
      Call("GET", "/v1/leaderboards/" + score + "/scores/me", nullptr, cleo).body["entry"]["rank"],
      3);
  // A player without a score gets a normal answer with a null entry.
  const Answer number = Call("GET", "/v1/leaderboards/kovra.top_number/scores/me", nullptr, anna);
  EXPECT_TRUE(number.body["entry"].is_null()) << "Anna has no top number yet";
  EXPECT_EQ(Report("kovra.top_number", 1'000'001, cleo).code(), "out_of_range")
      << "no tile of the game goes above a million";
  // JSON arrays compare in order, so this also fixes which board comes first.
  EXPECT_EQ(Call("GET", "/v1/leaderboards", nullptr, anna).body["boards"],
            json({"kovra.top_score", "kovra.top_number"}));
}

TEST_F(ContractTest, ASavedGameOpensNewThenHoldsEachCommit) {
  const std::string token = SignUp("ANNA")["token"];
  // Opening a name that was never committed answers version 0, and that is the base of the first
  // commit.
  const json fresh = Open("totals.icfg", token);
  EXPECT_EQ(fresh["version"], 0);
  ASSERT_EQ(Commit("totals.icfg", 0, 1000, "e30=", token).status, 201);
  const json opened = Open("totals.icfg", token);
  EXPECT_EQ(opened["version"], 1);
  EXPECT_EQ(opened["played_time_ms"], 1000);
  EXPECT_EQ(Read("totals.icfg", 1, token), "e30=");  // "{}"

  const std::string other = SignUp("BEN")["token"];
  EXPECT_EQ(Open("totals.icfg", other)["version"], 0) << "each player has their own saved games";
  // Ben uses the same name and version number that exist for Anna, and must not reach her data.
  EXPECT_EQ(Call("GET", "/v1/saved-games/totals.icfg/versions/1", nullptr, other).status, 404);
}

TEST_F(ContractTest, ACommitOnAStaleVersionKeepsBothHeadsAndTheLongerPlayedWins) {
  // One token plays both devices; what makes a commit stale is its base version, not who sends it.
  const std::string device = SignUp("ANNA")["token"];
  Commit("rank01", 0, 1000, "QQ==", device);  // v1 "A"
  // Two devices of the same player stand on version 1.
  ASSERT_EQ(Commit("rank01", 1, 9000, "Qg==", device).status, 201);  // v2 "B", played longer
  // The stale commit is stored, not refused: versions 2 and 3 both build on 1 and stay as two
  // heads until the next open.
  ASSERT_EQ(Commit("rank01", 1, 5000, "Qw==", device).status, 201);  // v3 "C", stale
  EXPECT_EQ(Count("saved_games WHERE NOT superseded"), "2");

  // Opening settles the conflict by played time: 9000 beats 5000, so version 2 wins although
  // version 3 came later. The loser is marked superseded, which leaves one head and nothing to
  // resolve at the second open.
  const json opened = Open("rank01", device);
  EXPECT_EQ(opened["version"], 2);
  EXPECT_TRUE(opened["conflict_resolved"]);
  EXPECT_EQ(Read("rank01", 2, device), "Qg==");
  EXPECT_EQ(Count("saved_games WHERE NOT superseded"), "1");
  EXPECT_FALSE(Open("rank01", device)["conflict_resolved"]);
  // Version 7 was never made. A stale base is accepted, an unknown one is not.
  EXPECT_EQ(Commit("rank01", 7, 1, "QQ==", device).code(), "unknown_version");
}

TEST_F(ContractTest, ASavedGameOfSixtyFourKibibytesIsKeptAndALargerOneRefused) {
  const std::string token = SignUp("ANNA")["token"];
  const std::string atCap(65536, 'x');
  const Answer kept = Commit("big", 0, 1, platform::Base64Encode(atCap), token);
  EXPECT_EQ(kept.status, 201) << kept.body.dump();
  // 65536 and 65537 bytes both encode to 87384 base64 characters, so the limit has to be measured
  // on the decoded data, not on the text.
  const Answer refused = Commit("big", 1, 2, platform::Base64Encode(atCap + "x"), token);
  EXPECT_EQ(refused.status, 413);
  EXPECT_EQ(refused.code(), "too_large");
  EXPECT_EQ(Count("saved_games"), "1");
}

TEST_F(ContractTest, TheVersionTextIsWhatTheOperatorSet) {
  // Until a version is set the body is null. The route needs no token.
  EXPECT_TRUE(Call("GET", "/KovraVersion.json").body.is_null());
  const std::string command = std::string(KOVRA_SERVER_EXECUTABLE) + " --config " + configPath;
  EXPECT_EQ(RunCommand(command + " set-version 1.2.0"), "published version 1.2.0");
  EXPECT_EQ(Call("GET", "/KovraVersion.json").body, "1.2.0");
  // `system` returns a wait status with the exit code in its upper byte, hence the shift. The
  // single quotes keep the shell from splitting the command at the semicolon, so the whole text
  // reaches the program.
  EXPECT_EQ(system((command + " set-version '1.2;DROP' 2>/dev/null").c_str()) >> 8, 2);
  // The refused text leaves the published version in place.
  EXPECT_EQ(Call("GET", "/KovraVersion.json").body, "1.2.0");
}

}  // namespace
