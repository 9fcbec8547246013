// kovra-server's settings: where it listens, the PostgreSQL connection string,
// and the limits it holds clients to. Read from a JSON file (--config FILE);
// a member left out keeps its default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// A leaderboard the server keeps, and the highest value the game can report to it.
struct BoardConfig {
  std::string id;
  std::int64_t maxValue = 0;
};

// A token bucket: `burst` requests at once, refilled at `perMinute`.
struct RateConfig {
  double perMinute = 600;
  double burst = 60;
};

// Half the machine's cores, at least 2, for a server on the machine of its
// database: with more connections, the database's processes and the request
// threads crowd the cores and each call waits longer (kovra_server_bench shows
// it). A database of its own machine wants a size fitted to that machine.
int DefaultDatabaseConnections();

struct ServerConfig {
  std::string listenAddress = "127.0.0.1";
  int port = 8080;  // 0: any free port
  // libpq's connection string; several hosts with target_session_attrs=read-write
  // follow a failover.
  std::string database = "dbname=kovra";
  int databaseConnections = DefaultDatabaseConnections();
  int threads = 16;
  std::int64_t maxBodyBytes = 128 * 1024;
  int maxJsonDepth = 8;
  std::int64_t maxSavedGameBytes = 64 * 1024;
  int maxTopEntries = 100;
  // Between two reads of a request, for its request line and headers (from
  // their first byte), and for the whole request.
  int readTimeoutMs = 5000;
  int headerTimeoutMs = 5000;
  int requestTimeoutMs = 10000;
  // How long a request waits for a free database connection before a 503.
  int databaseWaitMs = 2000;
  std::int64_t sessionLifetimeSeconds = 7 * 24 * 3600;
  RateConfig perAddress{1200, 120};
  RateConfig perToken{600, 60};
  // The origins of pages that may call the server from a browser
  // ("https://play.example.org"); none: no cross-origin calls.
  std::vector<std::string> corsOrigins;
  std::vector<BoardConfig> boards{{"kovra.top_score", std::int64_t{1} << 53},
                                  {"kovra.top_number", 1'000'000}};
};

// The settings of a JSON file; throws std::runtime_error naming what is wrong.
ServerConfig LoadServerConfig(const std::string& path);

// The same from JSON text.
ServerConfig ParseServerConfig(const std::string& text);

}  // namespace server
