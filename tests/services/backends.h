// The two game-services back ends behind one face for the contract tests: the
// embedded one on a temporary SQLite file, and the network one on kovra-server
// with a real PostgreSQL. A "device" is a data folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "prompt_double.h"
#include "services/embedded_services.h"
#include "services/network_services.h"
#include "support/pg_cluster.h"
#include "support/temp_dir.h"

// The test program's one cluster (started by the first network fixture).
PgCluster& Cluster();

// The screen thread's queue: completions wait here until the test delivers them.
class ScreenQueue {
 public:
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  // Runs what has been posted so far; the number run.
  int Deliver() {
    std::vector<std::function<void()>> ready;
    {
      std::lock_guard lock(mutex_);
      ready.swap(queue_);
    }
    for (auto& work : ready) work();
    return static_cast<int>(ready.size());
  }
  // Delivers until `done` holds (at most 20 s of wall-clock time).
  bool DeliverUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (Deliver() == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // A client on device `device`, activated with saved games on or off.
  virtual std::unique_ptr<platform::GameServices> Make(int device, ScreenQueue& screen,
                                                       std::unique_ptr<services::ServicesUi> ui,
                                                       bool savedGames) = 0;
  // Signs device `to` in as the player of device `from`, the way the back end
  // carries a player to another device.
  virtual void CarrySignIn(int from, int to) = 0;
};

// Every device on this machine shares the one services database.
class EmbeddedBackend : public Backend {
 public:
  const char* name() const override { return "embedded"; }
  std::unique_ptr<platform::GameServices> Make(int, ScreenQueue& screen,
                                               std::unique_ptr<services::ServicesUi> ui,
                                               bool savedGames) override {
    auto client = std::make_unique<services::EmbeddedGameServices>(
        dir_ / "services.db", [&screen](std::function<void()> w) { screen.Post(std::move(w)); },
        std::move(ui));
    client->Activate({.enableSavedGames = savedGames, .debugLog = false});
    return client;
  }
  void CarrySignIn(int, int) override {}  // the remembered player is the machine's

 private:
  TempDir dir_;
};

class NetworkBackend : public Backend {
 public:
  NetworkBackend() {
    database_ = Cluster().CreateDatabase();
    const std::string config =
        dir_.Write("server.json", "{\"port\":0,\"database\":\"" + database_ + "\"}");
    server_ = std::make_unique<ServerProcess>(config);
  }
  const char* name() const override { return "network"; }
  std::unique_ptr<platform::GameServices> Make(int device, ScreenQueue& screen,
                                               std::unique_ptr<services::ServicesUi> ui,
                                               bool savedGames) override {
    auto client = std::make_unique<services::NetworkGameServices>(
        server_->url(), Credentials(device),
        [&screen](std::function<void()> w) { screen.Post(std::move(w)); }, std::move(ui));
    client->Activate({.enableSavedGames = savedGames, .debugLog = false});
    return client;
  }
  void CarrySignIn(int from, int to) override {
    std::filesystem::copy_file(Credentials(from), Credentials(to),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string Credentials(int device) const {
    return dir_ / ("device" + std::to_string(device) + ".json");
  }
  const std::string& url() const { return server_->url(); }
  // Ages every session token past its expiry.
  void ExpireSessions() {
    Cluster().Execute("UPDATE credentials SET expires_at = now() - interval '1 second'", database_);
  }

 private:
  TempDir dir_;
  std::string database_;
  std::unique_ptr<ServerProcess> server_;
};
