// A primary and a synchronous standby on loopback, the server's connection
// string naming both: the primary dies during a stream of writes, the standby is
// promoted, the server finds it by itself, and every write it acknowledged is there.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server_fixture.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

TEST(Failover, EveryAcknowledgedWriteIsOnThePromotedStandby) {
  PgCluster primary;
  // The standby is made from the primary, so the primary must be declared first; it is also
  // destroyed after the standby.
  PgCluster standby(PgCluster::StandbyOf{primary});
  // Takes the text between "port=" and the next space: "port=5433 user=x" gives "5433". With no
  // space after it, the rest of the string is taken.
  const auto port = [](const std::string& conninfo) {
    const auto at = conninfo.find("port=") + 5;
    return conninfo.substr(at, conninfo.find(' ', at) - at);
  };
  TempDir dir;
  // Both hosts are named in one libpq string. With target_session_attrs=read-write libpq passes
  // over a host that accepts only reads, so the standby is skipped until it is promoted.
  const std::string config = dir.Write(
      "server.json", json{{"port", 0},
                          {"database_wait_ms", 500},
                          {"database", "host=127.0.0.1,127.0.0.1 port=" + port(primary.conninfo()) +
                                           "," + port(standby.conninfo()) +
                                           " user=kovra dbname=kovra connect_timeout=2 "
                                           "target_session_attrs=read-write"}}
                         .dump());
  ServerProcess server(config);
  httplib::Client http(server.url());
  // Gives status 0 when no answer came. Parsing is told not to throw, because an exception leaving
  // the writer thread would end the whole test program.
  const auto post = [&](const std::string& path, const json& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const auto r = http.Post(path.c_str(), headers, body.dump(), "application/json");
    return r ? std::pair{r->status, json::parse(r->body, nullptr, false)} : std::pair{0, json()};
  };
  const std::string token = post("/v1/accounts", {{"display_name", "ANNA"}}, "").second["token"];

  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0};
  // Neither this nor bestReported is guarded: only the writer touches them while it runs, and the
  // test reads them after the join.
  std::vector<std::int64_t> versions;
  std::int64_t bestReported = 0;
  std::thread writer([&] {
    std::int64_t base = 0;
    for (std::int64_t n = 1; !stop; ++n) {
      const auto commit = post(
          "/v1/saved-games/game/commits",
          {{"base_version", base}, {"description", "d"}, {"played_time_ms", n}, {"data", "QQ=="}},
          token);
      // Only a 201 counts as acknowledged, and only then does the base move on to the new version.
      if (commit.first == 201) {
        base = commit.second["version"];
        versions.push_back(base);
        ++acknowledged;
      }
      // The value rises each round, so the last report answered with 200 is also the highest one.
      const auto report = post("/v1/leaderboards/kovra.top_score/scores", {{"value", n}}, token);
      if (report.first == 200) bestReported = n;
      // Keeps the loop from spinning while no database takes writes.
      if (commit.first != 201) std::this_thread::sleep_for(20ms);
    }
  });
  while (acknowledged < 20) std::this_thread::sleep_for(5ms);
  primary.Kill();
  standby.Promote();
  // Counted after the promotion, so the 20 further commits waited for, up to about 10 s, show that
  // writing went on.
  const int atFailover = acknowledged;
  for (int i = 0; i < 1000 && acknowledged < atFailover + 20; ++i)
    std::this_thread::sleep_for(10ms);
  stop = true;
  // The join comes before the assertion, since a failed one returns at once and a thread still
  // joinable would end the program.
  writer.join();
  ASSERT_GE(acknowledged, atFailover + 20) << "the server writes to the promoted standby";

  // A count of 0 would be a lost commit, 2 a doubled one.
  for (std::int64_t version : versions) {
    EXPECT_EQ(standby.Execute(
                  "SELECT count(*) FROM saved_games WHERE version = " + std::to_string(version),
                  standby.conninfo()),
              "1")
        << "version " << version;
  }
  // The stored best may be higher than the last acknowledged one, as a report can be saved and its
  // answer lost.
  EXPECT_GE(std::stoll(standby.Execute("SELECT max(value) FROM best_scores", standby.conninfo())),
            bestReported);
}

}  // namespace
