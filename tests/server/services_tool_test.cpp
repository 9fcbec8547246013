// kovra-services --pg lists what a server's database holds.
#include <gtest/gtest.h>

#include <sstream>

#include "server_fixture.h"
#include "tools/services_tool.h"

namespace {

using nlohmann::json;

// Runs the services tool in-process on the database of a live test server and checks the JSON it
// prints. The test fills that database over HTTP as one signed-up player, then List passes the
// same database to the tool and parses its output; text that is not JSON becomes a discarded value
// instead of an exception.
class ServicesToolTest : public ServerTest {
 protected:
  json List(const std::string& command) {
    const std::vector<std::string> args = {"--pg", database, command};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(services_tool::Run(args, out, err), services_tool::kOk) << err.str();
    return json::parse(out.str(), nullptr, false);
  }
};

TEST_F(ServicesToolTest, ListsAccountsBestsAndSavedGames) {
  StartServer();
  const std::string token = SignUp("ANNA")["token"];
  Call("POST", "/v1/leaderboards/kovra.top_score/scores", {{"value", 900}}, token);
  Call("POST", "/v1/leaderboards/kovra.top_score/scores", {{"value", 1200}}, token);
  Call("POST", "/v1/saved-games/rank01/commits",
       {{"base_version", 0}, {"description", "d"}, {"played_time_ms", 5}, {"data", "QUJD"}}, token);

  EXPECT_EQ(List("accounts")[0]["displayName"], "ANNA");
  const json boards = List("leaderboards");
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0]["leaderboard"], "kovra.top_score");
  EXPECT_EQ(boards[0]["best"],
            json::parse(R"([{"playerId":)" +
                        Call("GET", "/v1/me", nullptr, token).body["player_id"].dump() +
                        R"(,"displayName":"ANNA","value":1200}])"));
  const json games = List("saved-games");
  ASSERT_EQ(games.size(), 1u);
  // The four characters sent as data count as 3 bytes, so the size is that of the decoded content
  // and not of the text.
  EXPECT_EQ(games[0]["bytes"], 3);
  EXPECT_TRUE(games[0]["current"]);
}

}  // namespace
