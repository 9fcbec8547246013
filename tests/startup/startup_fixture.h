// The start-up screen booted headless, with the settings, the app version, the
// URL opener and the console under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"
#include "game/game_components.h"
#include "game/game_dumps.h"
#include "headless/harness.h"
#include "platform/assets_dir.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "state/cls_data.h"
#include "state/cls_data_fields.h"

// Removes the object `name` from the screen data `node` and its children.
inline void RemoveObject(nlohmann::json& node, const std::string& name) {
  if (!node.contains("children")) return;
  auto& children = node["children"];
  for (auto child = children.begin(); child != children.end();) {
    if (child->value("name", "") == name) {
      child = children.erase(child);
    } else {
      RemoveObject(*child++, name);
    }
  }
}

// A copy of the game's data into `dir` whose start-up screen lacks the object `name`.
inline void CopyAssetsWithout(const std::string& name, const std::string& dir) {
  std::filesystem::copy(platform::AssetsDir(), dir, std::filesystem::copy_options::recursive);
  const std::string logo = dir + "/screens/" + kFirstScreen + ".json";
  nlohmann::json data = nlohmann::json::parse(std::ifstream(logo));
  RemoveObject(data["root"], name);
  std::ofstream(logo) << data.dump(1);
}

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    // The state record lives for the whole test program: each test starts from
    // the class defaults of a fresh process.
    cls_data_fields::ResetToClassDefaults();
    platform::ClearSettings();
    platform::SetAppVersion("1.2.3");
    platform::SetConsoleSink([this](const std::string& line) { console.push_back(line); });
    platform::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return openerWorks;
    });
  }
  ~StartupTest() override {
    game.reset();
    platform::ClearSettings();
    platform::SetAppVersion("");
    platform::SetConsoleSink({});
    platform::SetUrlOpener({});
  }

  // A fresh data directory and engine; the start-up screen is not loaded yet.
  headless::HeadlessHarness& Create(const std::string& language = "en", float width = 1440,
                                    float height = 2560) {
    game.reset();  // the old harness restores the platform settings as it ends
    headless::HarnessOptions options;
    options.registerDumps = RegisterGameDumps;
    options.systemLanguage = language;
    options.screenWidth = width;
    options.screenHeight = height;
    options.assetsDir = assetsDir;
    game = std::make_unique<headless::HeadlessHarness>(RegisterGameComponents, options);
    return *game;
  }
  // Creates the engine and loads the start-up screen (one frame runs).
  headless::HeadlessHarness& Boot(const std::string& language = "en") {
    Create(language).LoadScreen(kFirstScreen);
    return *game;
  }

  bool Shown(const std::string& name) const { return game->IsShown(name); }
  std::string TextOf(const std::string& name) const { return game->Find<engine::Text>(name)->text; }
  std::string SaveDir() const { return game->dataDir() + "/Data"; }
  // The error log's lines ("" when there is none).
  std::string ErrorLog() const {
    std::ifstream in(SaveDir() + "/ErrorLog.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Taps the start panel and runs a frame; true when the menu came up.
  bool StartTapReachesTheMenu() {
    EXPECT_TRUE(game->Tap("PanStart"));
    game->RunFrames(1);
    return game->Dump()["screen"] == "GameMenu";
  }

  // The game's data the harness reads; empty: the source tree's.
  std::string assetsDir;
  std::unique_ptr<headless::HeadlessHarness> game;
  std::vector<std::string> console;
  std::vector<std::string> opened;
  bool openerWorks = true;
};
