// The online services through the headless harness on the embedded back end (a
// database of its own in the harness's temporary directory) and the main menu.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_components.h"
#include "game/game_dumps.h"
#include "headless/harness.h"
#include "online/game_google_manager.h"
#include "platform/game_services.h"
#include "services/engine_ui.h"
#include "services/services_db.h"
#include "state/cls_data.h"
#include "state/cls_data_fields.h"

// Passes every call to the installed client, records what the game asked and
// fails the commit of one chosen step.
class RecordingServices : public platform::GameServices {
 public:
  explicit RecordingServices(std::unique_ptr<platform::GameServices> inner)
      : inner_(std::move(inner)) {}

  std::vector<std::string> opened;
  std::vector<std::string> committed;
  // The commit (counted from 1) that fails; 0: none.
  int failingCommit = 0;

  void Activate(const platform::ServicesConfig& c) override { inner_->Activate(c); }
  void Authenticate(AuthCallback done) override { inner_->Authenticate(std::move(done)); }
  bool IsAuthenticated() const override { return inner_->IsAuthenticated(); }
  std::string LocalPlayerName() const override { return inner_->LocalPlayerName(); }
  std::string LocalPlayerId() const override { return inner_->LocalPlayerId(); }
  void SignOut() override { inner_->SignOut(); }
  void LoadScores(const std::string& id, ScoresCallback done) override {
    inner_->LoadScores(id, std::move(done));
  }
  void ReportScore(std::int64_t score, const std::string& id, ReportCallback done) override {
    inner_->ReportScore(score, id, std::move(done));
  }
  void ShowLeaderboardUI() override { inner_->ShowLeaderboardUI(); }
  void OpenSavedGame(const std::string& name, platform::DataSource source,
                     platform::ConflictResolution resolution, OpenCallback done) override {
    opened.push_back(name);
    inner_->OpenSavedGame(name, source, resolution, std::move(done));
  }
  void CommitUpdate(const platform::SavedGameHandle& handle,
                    const platform::SavedGameUpdate& update, const platform::Bytes& data,
                    CommitCallback done) override {
    if (static_cast<int>(committed.size()) + 1 == failingCommit) {
      committed.push_back("(failed) " + handle.name);
      // A failure still answers later, never inside the call.
      inner_->ReadData(handle, [done](platform::ServicesStatus, const platform::Bytes&) {
        done(platform::ServicesStatus::Failure("NetworkError"));
      });
      return;
    }
    committed.push_back(handle.name);
    inner_->CommitUpdate(handle, update, data, std::move(done));
  }
  void ReadData(const platform::SavedGameHandle& handle, ReadCallback done) override {
    inner_->ReadData(handle, std::move(done));
  }

 private:
  std::unique_ptr<platform::GameServices> inner_;
};

class OnlineTest : public ::testing::Test {
 public:
  static headless::HarnessOptions Options() {
    headless::HarnessOptions options;
    options.registerDumps = RegisterGameDumps;
    return options;
  }

 protected:
  // Each test starts from the class defaults, as a fresh process does.
  OnlineTest() : game(RegisterGameComponents, Options()) {
    cls_data_fields::ResetToClassDefaults();
  }

  // Wraps the installed client in a recording double; call before the menu loads.
  RecordingServices& Record() {
    auto wrapped = std::make_unique<RecordingServices>(
        services::MakeEmbeddedServices(game.engine(), game.servicesDb()));
    recording = wrapped.get();
    platform::InstallGameServices(std::move(wrapped));
    return *recording;
  }

  void OpenMenu() { game.LoadScreen("GameMenu"); }

  // A player who signed in on an earlier run: the next sign-in asks nothing.
  services::Account RememberPlayer(const std::string& name = "ANNA") {
    return Store().SignIn(name, "p" + name);
  }

  // Types `name` on the sign-in prompt's keys and confirms it.
  void SignInAs(const std::string& name) {
    ASSERT_TRUE(game.IsShown("ServicesSignInOK")) << "no sign-in prompt";
    for (std::size_t i = 0; i < 16; ++i) ASSERT_TRUE(game.Tap("ServicesKeyDelete"));
    for (char c : name) ASSERT_TRUE(game.Tap(std::string("ServicesKey") + c));
    ASSERT_TRUE(game.Tap("ServicesSignInOK"));
    game.RunFrames(2);
  }

  void SignInRemembered() {
    RememberPlayer();
    GameGoogleManager::instance->googleLogin();
    game.RunFrames(2);
    ASSERT_TRUE(GameGoogleManager::IsSignedIn());
  }

  services::ServicesDb Store() const { return services::ServicesDb(game.servicesDb()); }

  std::string Text(const std::string& name) const {
    auto* text = game.Find<engine::Text>(name);
    return text ? text->text.get() : "(no text " + name + ")";
  }

  std::string ErrorLog() const {
    std::ifstream in(game.dataDir() + "/Data/ErrorLog.log");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  headless::HeadlessHarness game;
  RecordingServices* recording = nullptr;
};
