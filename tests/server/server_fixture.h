// kovra-server on a real PostgreSQL: one scratch cluster for the test program,
// a fresh database and a server process for each test, and a small HTTP client.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/pg_cluster.h"
#include "support/temp_dir.h"

// The program's one cluster, started before the first test and destroyed after the last.
inline PgCluster* cluster = nullptr;

class ClusterEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { cluster = new PgCluster(); }
  void TearDown() override {
    delete cluster;
    cluster = nullptr;
  }
};

struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string retryAfter;

  std::string code() const { return body.is_object() ? body.value("code", "") : ""; }
};

class ServerTest : public ::testing::Test {
 protected:
  // Starts a server on a new database; `settings` override the config's members.
  void StartServer(const nlohmann::json& settings = nlohmann::json::object()) {
    if (database.empty()) database = cluster->CreateDatabase();
    nlohmann::json config = {{"port", 0}, {"database", database}};
    config.update(settings);
    configPath = dir.Write("server.json", config.dump());
    server = std::make_unique<ServerProcess>(configPath);
    http = std::make_unique<httplib::Client>(server->url());
    http->set_read_timeout(10, 0);
  }

  Answer Call(const std::string& method, const std::string& path, const nlohmann::json& body = {},
              const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return Raw(method, path, body.is_null() ? "" : body.dump(), headers);
  }

  Answer Raw(const std::string& method, const std::string& path, const std::string& body,
             const httplib::Headers& headers = {}) {
    httplib::Result result = method == "GET"      ? http->Get(path.c_str(), headers)
                             : method == "DELETE" ? http->Delete(path.c_str(), headers)
                             : method == "PUT"
                                 ? http->Put(path.c_str(), headers, body, "application/json")
                                 : http->Post(path.c_str(), headers, body, "application/json");
    if (!result) return {0, nullptr, ""};
    return {result->status, nlohmann::json::parse(result->body, nullptr, false),
            result->get_header_value("Retry-After")};
  }

  // A new account; its answer (token, device key, player id).
  nlohmann::json SignUp(const std::string& name) {
    const Answer a = Call("POST", "/v1/accounts", {{"display_name", name}});
    EXPECT_EQ(a.status, 201) << a.body.dump();
    return a.body;
  }

  std::string Count(const std::string& table) {
    return cluster->Execute("SELECT count(*) FROM " + table, database);
  }

  TempDir dir;
  std::string database;
  std::string configPath;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<httplib::Client> http;
};
