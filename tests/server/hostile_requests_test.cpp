// Requests a hostile or broken client sends: each is a clear 4xx with a JSON
// error, and the database is as it was.
#include <gtest/gtest.h>

#include "server_fixture.h"

namespace {

using nlohmann::json;

// One request and the answer expected for it. The body is raw text, so that broken JSON can be
// sent as well.
struct Hostile {
  const char* what;
  std::string method;
  std::string path;
  std::string body;
  // "anna": Anna's token, "none": no header, else the header as it is.
  std::string authorization;
  int status;
  std::string code;
};

class HostileRequestsTest : public ServerTest {};

TEST_F(HostileRequestsTest, EachIsAClear4xxAndChangesNothing) {
  // The cap is set so that the body of 200,001 spaces in the table is over it by exactly one byte.
  StartServer({{"max_body_bytes", 200000}});
  const json anna = SignUp("ANNA");
  const json ben = SignUp("BEN");
  const std::string annaToken = anna["token"];
  // Gives Ben a real version 1 of "rank01". Anna's request for that same name and version then
  // gets its 404 because the game is not hers, not because there is none.
  ASSERT_EQ(
      Call("POST", "/v1/saved-games/rank01/commits",
           {{"base_version", 0}, {"description", "d"}, {"played_time_ms", 1}, {"data", "QQ=="}},
           ben["token"])
          .status,
      201);
  const std::string scores = "/v1/leaderboards/kovra.top_score/scores";
  // Forty nested arrays, closed properly: the JSON is well formed, so only its depth can be the
  // reason for the refusal.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  // Some rows fix the order of the checks: a forged token with a bad score gives 401, so the token
  // is judged before the body. Others fix which error a value gets. 18446744073709551615 is the
  // largest unsigned 64-bit number, still read as an integer and so out_of_range;
  // 99999999999999999999999 fits no 64-bit integer, is read as floating point and is a bad_field,
  // just like 1.5. A bearer token of the wrong form counts as missing, one of the right form but
  // unknown as invalid.
  const std::vector<Hostile> table = {
      {"malformed JSON", "POST", "/v1/accounts", "{\"display_name\":", "none", 400, "bad_json"},
      {"a JSON array", "POST", "/v1/accounts", "[\"ZED\"]", "none", 400, "bad_json"},
      {"a number for a name", "POST", "/v1/accounts", R"({"display_name":5})", "none", 400,
       "bad_field"},
      {"an SQL-looking name", "POST", "/v1/accounts",
       R"({"display_name":"X'); DROP TABLE accounts;--"})", "none", 400, "bad_name"},
      {"deep JSON", "POST", "/v1/accounts", R"({"display_name":)" + deep + "}", "none", 400,
       "too_deep"},
      {"no token", "POST", scores, R"({"value":5})", "none", 401, "token_missing"},
      {"a forged token", "POST", scores, R"({"value":5})", "Bearer " + std::string(64, 'f'), 401,
       "token_invalid"},
      {"a forged token and a bad score", "POST", scores, R"({"value":"5"})",
       "Bearer " + std::string(64, 'f'), 401, "token_invalid"},
      {"a forged token on a commit", "POST", "/v1/saved-games/rank01/commits",
       R"({"base_version":0,"description":"d","played_time_ms":1,"data":"QQ=="})",
       "Bearer " + std::string(64, 'f'), 401, "token_invalid"},
      {"a token of another form", "POST", scores, R"({"value":5})", "Bearer ' OR 1=1 --", 401,
       "token_missing"},
      {"another scheme", "POST", scores, R"({"value":5})", "Basic QU5OQTp4", 401, "token_missing"},
      {"a string score", "POST", scores, R"({"value":"5"})", "anna", 400, "bad_field"},
      {"a fractional score", "POST", scores, R"({"value":1.5})", "anna", 400, "bad_field"},
      {"a negative score", "POST", scores, R"({"value":-1})", "anna", 400, "out_of_range"},
      {"a huge score", "POST", scores, R"({"value":99999999999999999999999})", "anna", 400,
       "bad_field"},
      {"a score above any game's", "POST", scores, R"({"value":18446744073709551615})", "anna", 400,
       "out_of_range"},
      {"an unknown board", "POST", "/v1/leaderboards/x'--/scores", R"({"value":5})", "anna", 404,
       "unknown_board"},
      {"a limit of 0", "GET", scores + "?limit=0", "", "anna", 400, "out_of_range"},
      {"a limit that is no number", "GET", scores + "?limit=1;DROP", "", "anna", 400, "bad_field"},
      {"another player's saved game", "GET", "/v1/saved-games/rank01/versions/1", "", "anna", 404,
       "not_found"},
      {"a saved-game name with a quote", "POST", "/v1/saved-games/a'b/open", "{}", "anna", 400,
       "bad_name"},
      {"a hidden saved-game name", "POST", "/v1/saved-games/.x/open", "{}", "anna", 400,
       "bad_name"},
      {"a version that is no number", "GET", "/v1/saved-games/rank01/versions/1x", "", "anna", 400,
       "bad_field"},
      {"data that is not base64", "POST", "/v1/saved-games/rank01/commits",
       R"({"base_version":0,"description":"d","played_time_ms":1,"data":"***"})", "anna", 400,
       "bad_field"},
      {"a negative played time", "POST", "/v1/saved-games/rank01/commits",
       R"({"base_version":0,"description":"d","played_time_ms":-5,"data":""})", "anna", 400,
       "out_of_range"},
      {"a body over the cap", "POST", "/v1/accounts", std::string(200001, ' '), "none", 413,
       "too_large"},
      {"an unknown endpoint", "GET", "/v1/admin", "", "none", 404, "not_found"},
      {"a wrong method", "PUT", "/v1/accounts", "{}", "none", 405, "method_not_allowed"},
  };
  // The counts are joined as text, not added: 2, 0, 1 and 2 give "2012". In a sum, a row gained in
  // one table could hide a row lost in another.
  const std::string before =
      Count("accounts") + Count("best_scores") + Count("saved_games") + Count("credentials");
  // The checks in the loop don't stop the test, so one run reports each row that fails, by its
  // name.
  for (const Hostile& h : table) {
    httplib::Headers headers;
    // Only the exact words "anna" and "none" are special; any other text is sent as the header
    // unchanged, which is how the forged and foreign ones get through to the server.
    if (h.authorization == "anna") {
      headers.emplace("Authorization", "Bearer " + annaToken);
    } else if (h.authorization != "none") {
      headers.emplace("Authorization", h.authorization);
    }
    // Sent with Raw because many of these bodies are no JSON value that could be passed to Call.
    const Answer a = Raw(h.method, h.path, h.body, headers);
    EXPECT_EQ(a.status, h.status) << h.what;
    EXPECT_EQ(a.code(), h.code) << h.what << ": " << a.body.dump();
    EXPECT_TRUE(a.body.contains("error")) << h.what;
  }
  EXPECT_EQ(Count("accounts") + Count("best_scores") + Count("saved_games") + Count("credentials"),
            before);
}

TEST_F(HostileRequestsTest, AClientOverItsRateIsToldWhenToComeBack) {
  // A burst of 3 lets three calls through at once. At one per minute the next is due only after
  // about 60 s, so the fourth call is refused even on a slow machine. The sign-up before them must
  // not use up any of the token's three.
  StartServer({{"rate_per_token", {{"per_minute", 1}, {"burst", 3}}}});
  const std::string token = SignUp("ANNA")["token"];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("GET", "/v1/me", nullptr, token).status, 200);
  const Answer limited = Call("GET", "/v1/me", nullptr, token);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.code(), "rate_limited");
  // The wait must be a whole number of at least 1, since a client told 0 would come straight back;
  // a missing value makes stoi throw and fails the test.
  EXPECT_GE(std::stoi(limited.retryAfter), 1);
  EXPECT_EQ(Call("GET", "/v1/me", nullptr, SignUp("BEN")["token"]).status, 200)
      << "another token has its own rate";
}

}  // namespace
