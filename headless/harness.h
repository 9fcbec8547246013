// Boots the engine in-process for tests, the way the headless back end runs it:
// a fresh temporary data directory, a seeded random source, fixed 1/60 s frames,
// the local clock following game time, silent or injected sound, and the
// embedded game-services back end on a database of its own in that directory.
//
//   headless::HarnessOptions options;
//   options.registerDumps = RegisterGameDumps;
//   headless::HeadlessHarness game(RegisterGameComponents, options);
//   game.LoadScreen("GameMenu");
//   ASSERT_TRUE(game.Tap("BtnPlay"));
//   game.RunFor(1.0);
//   EXPECT_EQ(game.Find<engine::Text>("txtScore")->text, "0");
//   EXPECT_EQ(game.Dump()["screen"], "GamePlay");
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/dump_sections.h"
#include "engine/engine.h"
#include "headless/screenshots.h"
#include "headless/session.h"
#include "platform/clock.h"

namespace headless {

struct HarnessOptions {
  // Fills the dump's game sections (ClsData, board, ...); may be empty.
  std::function<void(engine::DumpProviders&)> registerDumps;
  // Sound output, e.g. a recording double; null: silent.
  engine::AudioOutput* audio = nullptr;
  // Writes Screenshot()'s pictures, e.g. headless::PngScreenshots(); empty: a
  // screenshot throws.
  ScreenshotMaker screenshots;
  unsigned long long seed = 1;
  // The device language the game sees.
  std::string systemLanguage = "en";
  // Whether the services overlays speak Korean, asked as they are drawn; empty: English.
  std::function<bool()> servicesKorean;
  float screenWidth = 1440;
  float screenHeight = 2560;
  // Screen data; empty: the repository's assets/.
  std::string assetsDir;
  // The local clock at the first frame.
  platform::DateTime wallClockStart{2026, 1, 5, 9, 0, 0, 0};
};

class HeadlessHarness {
 public:
  // `registerComponents` fills the registry the screens' components come from.
  explicit HeadlessHarness(std::function<void(engine::ComponentRegistry&)> registerComponents,
                           HarnessOptions options = {});
  // Ends the screen and the persistent objects, then removes the data directory.
  ~HeadlessHarness();
  HeadlessHarness(const HeadlessHarness&) = delete;
  HeadlessHarness& operator=(const HeadlessHarness&) = delete;

  // Asks for the switch and runs one frame. Throws ScreenLoadError.
  void LoadScreen(const std::string& name) { session_->LoadScreen(name); }
  // Runs frames; none while paused (the local clock still advances). Throws
  // ScreenLoadError when a switch fails.
  void RunFrames(int count) { session_->RunFrames(count); }
  void RunFor(double seconds) { session_->RunFor(seconds); }

  // Waits (wall-clock) for every background task started so far and runs its
  // completion on the screen thread; game time does not move.
  void Sync() { session_->Sync(); }

  // Taps the shown object of that name; its handlers run inside this call, no
  // frame runs. False when no such object is shown.
  [[nodiscard]] bool Tap(const std::string& name) { return session_->Tap(name); }
  // Holds the back key down for one frame.
  void PressBack() { session_->PressBack(); }
  void Pause() { session_->Pause(); }
  void Resume() { session_->Resume(); }
  // The quit notification; no frame runs after it.
  void Quit() { session_->Quit(); }

  // The first object of that name on the screen or among the persistent ones,
  // shown or not; nullptr when there is none or it is not a T.
  template <class T = engine::Node>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(session_->engine().FindObject(name));
  }
  // Whether an object of that name is shown (through all its ancestors).
  bool IsShown(const std::string& name) const {
    return session_->engine().FindShownObject(name) != nullptr;
  }

  // The JSON a script's `dump` writes.
  nlohmann::json Dump() const { return session_->Dump(); }
  // Writes the current frame with the screenshot writer. Throws std::runtime_error.
  void Screenshot(const std::string& path) { session_->Screenshot(path); }

  engine::Engine& engine() { return session_->engine(); }
  // The app's data directory for this harness (save files go to dataDir()/Data).
  const std::string& dataDir() const { return dataDir_; }
  // The embedded game-services database of this harness, beside the data directory's
  // save folder.
  std::string servicesDb() const { return dataDir_ + "/services/services.db"; }

 private:
  std::string dataDir_;
  std::string previousDataDir_;
  engine::ComponentRegistry registry_;
  std::unique_ptr<Session> session_;
};

}  // namespace headless
