/*
 * Builds the server's settings from a JSON file. Loading reads the whole file and parses its text
 * over a struct already filled with defaults, so the helpers write just the fields the JSON names.
 * Failures surface as std::runtime_error, with the file's path put in front.
 */
#include "server/config.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace server {
namespace {

using nlohmann::json;

// Overwrites the target only when the key is present. A null or a value of another kind, such as a
// string for a number, throws instead of falling back to the default.
template <class T>
void Read(const json& from, const char* key, T& into) {
  if (!from.contains(key)) return;
  try {
    into = from.at(key).get<T>();
  } catch (const json::exception&) {
    throw std::runtime_error(std::string("the setting \"") + key + "\" has the wrong type");
  }
}

// Members merge one by one: {"per_minute": 300} for an address keeps its burst of 120.
void ReadRate(const json& from, const char* key, RateConfig& into) {
  if (!from.contains(key)) return;
  const json& rate = from.at(key);
  if (!rate.is_object()) throw std::runtime_error(std::string("\"") + key + "\" is not an object");
  Read(rate, "per_minute", into.perMinute);
  Read(rate, "burst", into.burst);
}

void ReadBoards(const json& from, std::vector<BoardConfig>& into) {
  if (!from.contains("boards")) return;
  // A given list replaces the default boards rather than adding to them; an empty list leaves
  // none.
  into.clear();
  for (const json& board : from.at("boards")) {
    BoardConfig b;
    Read(board, "id", b.id);
    Read(board, "max_value", b.maxValue);
    // An entry that is no object ends here too, since none of its keys are found.
    if (b.id.empty()) throw std::runtime_error("a board has no \"id\"");
    into.push_back(b);
  }
}

}  // namespace

int DefaultDatabaseConnections() {
  // hardware_concurrency() may return 0 when the count is unknown; that and 3 cores both give 2,
  // while 16 give 8.
  return std::max(2, static_cast<int>(std::thread::hardware_concurrency() / 2));
}

ServerConfig ParseServerConfig(const std::string& text) {
  // With exceptions turned off, malformed text yields a discarded value, which the object check
  // below refuses.
  const json root = json::parse(text, nullptr, false);
  if (!root.is_object()) throw std::runtime_error("the config is not a JSON object");
  ServerConfig c;
  Read(root, "listen_address", c.listenAddress);
  Read(root, "port", c.port);
  Read(root, "database", c.database);
  Read(root, "database_connections", c.databaseConnections);
  Read(root, "threads", c.threads);
  Read(root, "max_body_bytes", c.maxBodyBytes);
  Read(root, "max_json_depth", c.maxJsonDepth);
  Read(root, "max_saved_game_bytes", c.maxSavedGameBytes);
  Read(root, "max_top_entries", c.maxTopEntries);
  Read(root, "read_timeout_ms", c.readTimeoutMs);
  Read(root, "header_timeout_ms", c.headerTimeoutMs);
  Read(root, "request_timeout_ms", c.requestTimeoutMs);
  Read(root, "database_wait_ms", c.databaseWaitMs);
  Read(root, "session_lifetime_seconds", c.sessionLifetimeSeconds);
  ReadRate(root, "rate_per_address", c.perAddress);
  ReadRate(root, "rate_per_token", c.perToken);
  ReadBoards(root, c.boards);
  Read(root, "cors_origins", c.corsOrigins);
  if (c.databaseConnections < 1 || c.threads < 1) {
    throw std::runtime_error("\"database_connections\" and \"threads\" must be at least 1");
  }
  return c;
}

ServerConfig LoadServerConfig(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("the config file " + path + " cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return ParseServerConfig(text.str());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace server
