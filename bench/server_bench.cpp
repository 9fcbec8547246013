// kovra-server under load on loopback: one server, one PostgreSQL, a board of
// 1,000,000 players' bests. 64 clients on keep-alive connections run each
// operation for a few seconds; requests per second and p50/p99 latency are
// printed beside two floors measured in the same run: the same operations
// straight on the store (the same SQL from a bare libpq pool, no HTTP), and a
// bare "hello" answer of the same HTTP library. The own-rank read runs again
// with 1 and 8 clients, where its latency is the read's own rather than the
// wait in line behind 63 others. KOVRA_BENCH_CONNECTIONS and
// KOVRA_BENCH_THREADS try other sizes than the server's defaults.
//
// Goals: every operation at least 0.5x the slower floor's throughput, p99 under
// 20 ms at 64 clients, and the own-rank read under 5 ms p99.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/config.h"
#include "server/pg.h"
#include "server/store.h"
#include "support/pg_cluster.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 64;
constexpr int kPlayers = 1'000'000;
constexpr int kSignedIn = 10'000;  // players with a session token for the load
constexpr auto kRun = std::chrono::seconds(4);
const std::string kBoard = "kovra.top_score";
const std::string kOwnRank = "own-rank read";

// The token of bench player n: 64 hex digits.
std::string TokenOf(int n) {
  char text[65];
  std::snprintf(text, sizeof text, "%064x", n);
  return text;
}

// A board of kPlayers bests, buckets included, and kSignedIn sessions, in SQL.
void Seed(PgCluster& cluster, const std::string& database) {
  const auto run = [&](const std::string& sql) { cluster.Execute(sql, database); };
  run("INSERT INTO accounts(player_id, display_name) "
      "SELECT 'b' || g, 'B' || g FROM generate_series(1, " +
      std::to_string(kPlayers) + ") g");
  run("INSERT INTO best_scores(board_id, player_id, value) SELECT '" + kBoard +
      "', 'b' || g, (random() * 5000000)::bigint FROM generate_series(1, " +
      std::to_string(kPlayers) + ") g");
  run("INSERT INTO score_buckets(board_id, bucket, players) SELECT board_id, score_bucket(value), "
      "count(*) FROM best_scores GROUP BY 1, 2");
  run("INSERT INTO score_sub_buckets(board_id, sub_bucket, players) SELECT board_id, "
      "score_sub_bucket(value), count(*) FROM best_scores GROUP BY 1, 2");
  run("INSERT INTO credentials(secret_hash, player_id, kind, expires_at) "
      "SELECT sha256(convert_to(lpad(to_hex(g), 64, '0'), 'UTF8')), 'b' || g, 'session', "
      "now() + interval '1 day' FROM generate_series(1, " +
      std::to_string(kSignedIn) + ") g");
  run("VACUUM ANALYZE");
}

struct Figures {
  double perSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
};

// Runs `call` (client index, request number) from `clientCount` threads for kRun.
Figures Load(const std::function<bool(int, int)>& call, int clientCount = kClients) {
  std::vector<std::vector<double>> latencies(clientCount);
  std::atomic<int> failures{0};
  const auto end = Clock::now() + kRun;
  std::vector<std::thread> clients;
  for (int c = 0; c < clientCount; ++c) {
    clients.emplace_back([&, c] {
      for (int n = 0; Clock::now() < end; ++n) {
        const auto start = Clock::now();
        if (!call(c, n)) ++failures;
        latencies[c].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    });
  }
  for (std::thread& t : clients) t.join();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  if (failures > 0) std::cerr << "  (" << failures << " requests failed)\n";
  if (all.empty()) return {};
  return {all.size() / std::chrono::duration<double>(kRun).count(), all[all.size() / 2],
          all[all.size() * 99 / 100]};
}

void Print(const std::string& what, const Figures& f) {
  std::printf("%-34s %9.0f req/s   p50 %6.2f ms   p99 %6.2f ms\n", what.c_str(), f.perSecond,
              f.p50Ms, f.p99Ms);
}

// The operations, each as an HTTP call and as the store call behind it.
struct Operation {
  std::string name;
  std::function<httplib::Result(httplib::Client&, int, int)> http;
  std::function<void(server::Store&, int, int)> direct;
};

std::string Bearer(int player) {
  std::string header = "Bearer ";
  header += TokenOf(player);
  return header;
}

int Player(int client, int n) {
  return (client * 7919 + n * 104729) % kSignedIn + 1;
}

std::vector<Operation> Operations() {
  return {
      {"score report",
       [](httplib::Client& h, int c, int n) {
         const std::string body = "{\"value\":" + std::to_string(n * 37 % 6000000) + "}";
         return h.Post(("/v1/leaderboards/" + kBoard + "/scores").c_str(),
                       {{"Authorization", Bearer(Player(c, n))}}, body, "application/json");
       },
       [](server::Store& s, int c, int n) {
         s.ReportScore(TokenOf(Player(c, n)), kBoard, n * 37 % 6000000);
       }},
      {"top-10 read",
       [](httplib::Client& h, int c, int n) {
         return h.Get(("/v1/leaderboards/" + kBoard + "/scores?limit=10").c_str(),
                      {{"Authorization", Bearer(Player(c, n))}});
       },
       [](server::Store& s, int c, int n) { s.Top(TokenOf(Player(c, n)), kBoard, 10); }},
      {kOwnRank,
       [](httplib::Client& h, int c, int n) {
         return h.Get(("/v1/leaderboards/" + kBoard + "/scores/me").c_str(),
                      {{"Authorization", Bearer(Player(c, n))}});
       },
       [](server::Store& s, int c, int n) { s.Rank(TokenOf(Player(c, n)), kBoard); }},
      {"saved-game commit (1 KiB)",
       [](httplib::Client& h, int c, int n) {
         const nlohmann::json body = {{"base_version", 0},
                                      {"description", "bench"},
                                      {"played_time_ms", n},
                                      {"data", std::string(1368, 'Q')}};
         return h.Post("/v1/saved-games/bench/commits", {{"Authorization", Bearer(Player(c, n))}},
                       body.dump(), "application/json");
       },
       [](server::Store& s, int c, int n) {
         s.Commit(TokenOf(Player(c, n)), {"bench", 0, "bench", n, std::string(1026, 'x')});
       }},
  };
}

}  // namespace

// A setting of the run from the environment (to try other sizes), or `fallback`.
int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

int main() {
  const int threads = Setting("KOVRA_BENCH_THREADS", kClients + 16);
  const int connections = Setting("KOVRA_BENCH_CONNECTIONS", server::DefaultDatabaseConnections());
  PgCluster cluster;
  const std::string database = cluster.CreateDatabase();
  TempDir dir;
  const std::string config = dir.Write(
      "server.json", nlohmann::json{{"port", 0},
                                    {"database", database},
                                    {"threads", threads},
                                    {"database_connections", connections},
                                    {"rate_per_address", {{"per_minute", 1e9}, {"burst", 1e9}}},
                                    {"rate_per_token", {{"per_minute", 1e9}, {"burst", 1e9}}}}
                         .dump());
  ServerProcess server(config);  // migrates the database
  std::cout << "seeding " << kPlayers << " bests on one board..." << std::endl;
  Seed(cluster, database);

  std::vector<std::unique_ptr<httplib::Client>> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.push_back(std::make_unique<httplib::Client>(server.url()));
    clients.back()->set_keep_alive(true);
    clients.back()->set_tcp_nodelay(true);
  }

  // Floor: a bare answer of the same HTTP library, with as many threads.
  httplib::Server hello;
  hello.new_task_queue = [] { return new httplib::ThreadPool(kClients + 16); };
  hello.set_tcp_nodelay(true);
  hello.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"hello\":true}", "application/json");
  });
  const int helloPort = hello.bind_to_any_port("127.0.0.1");
  std::thread helloThread([&] { hello.listen_after_bind(); });
  std::vector<std::unique_ptr<httplib::Client>> helloClients;
  for (int c = 0; c < kClients; ++c) {
    helloClients.push_back(std::make_unique<httplib::Client>("127.0.0.1", helloPort));
    helloClients.back()->set_keep_alive(true);
    helloClients.back()->set_tcp_nodelay(true);
  }
  const Figures bareHttp = Load([&](int c, int) {
    const auto r = helloClients[c]->Get("/hello");
    return r && r->status == 200;
  });
  hello.stop();
  helloThread.join();

  server::Pool pool(database, connections, std::chrono::milliseconds(10000));
  server::Store store(pool, std::chrono::seconds(3600));
  std::printf("%d clients, %d bests on the board, %d request threads, %d database connections\n",
              kClients, kPlayers, threads, connections);
  const auto onStore = [&](const Operation& op, int clientCount) {
    return Load(
        [&](int c, int n) {
          op.direct(store, c, n);
          return true;
        },
        clientCount);
  };
  const auto overHttp = [&](const Operation& op, int clientCount) {
    return Load(
        [&](int c, int n) {
          const auto r = op.http(*clients[c], c, n);
          return r && r->status >= 200 && r->status < 300;
        },
        clientCount);
  };
  Print("floor: bare HTTP answer", bareHttp);
  const std::vector<Operation> operations = Operations();
  for (const Operation& op : operations) {
    const Figures floor = onStore(op, kClients);
    const Figures served = overHttp(op, kClients);
    Print("floor: " + op.name + " on the store", floor);
    Print(op.name + " over HTTP", served);
    const double slowerFloor = std::min(floor.perSecond, bareHttp.perSecond);
    std::printf("  %.2fx the slower floor (goal 0.5x); p99 goal %s\n",
                served.perSecond / slowerFloor, op.name == kOwnRank ? "5 ms" : "20 ms");
  }
  // With 64 clients in a closed loop, a read waits behind the others' reads
  // (Little's law: the mean latency is 64 over the throughput); with fewer
  // clients the figure is the read's own.
  const Operation& ownRank = *std::find_if(operations.begin(), operations.end(),
                                           [](const Operation& op) { return op.name == kOwnRank; });
  for (const int clientCount : {1, 8}) {
    const std::string label = " (" + std::to_string(clientCount) + " clients)";
    Print("floor: own-rank read on the store" + label, onStore(ownRank, clientCount));
    Print("own-rank read over HTTP" + label, overHttp(ownRank, clientCount));
  }
  return 0;
}
