// The engine driven the headless way: fixed 1/60 s frames as fast as the CPU
// allows, input by object name, the local clock following game time, dumps and
// screenshots. The harness and the script runner both stand on it.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/dump_sections.h"
#include "engine/engine.h"
#include "engine/frame_driver.h"
#include "headless/screenshots.h"
#include "headless/wall_clock.h"
#include "platform/clock.h"

namespace headless {

// A screen whose data could not be loaded or bound: the run cannot go on.
class ScreenLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SessionOptions {
  engine::EngineOptions engine;
  // Sound output; null: nothing is heard.
  engine::AudioOutput* audio = nullptr;
  // The local clock at the first frame.
  platform::DateTime wallClockStart;
  engine::DumpProviders dumps;
  // Writes the screenshots; empty: a screenshot is an error.
  ScreenshotMaker screenshots;
};

class Session {
 public:
  // The fixed step of every headless frame.
  static constexpr double kFrameSeconds = engine::FrameDriver::kStepSeconds;

  Session(const engine::ComponentRegistry& registry, SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::Engine& engine() { return engine_; }
  const engine::Engine& engine() const { return engine_; }

  // Asks for the switch to `name` and runs one frame. Throws ScreenLoadError.
  void LoadScreen(const std::string& name);
  // Runs `count` frames. While paused no frame runs, but the local clock still
  // advances, as for an app in the background. Stops once the app has ended.
  // Throws ScreenLoadError when a switch fails.
  void RunFrames(int count);
  // Runs the frames that cover `seconds` of game time (at least one for any
  // positive duration).
  void RunFor(double seconds);

  // Waits until every background task started so far has ended and its
  // completion has run on the screen thread; no frame runs, game time stays.
  void Sync();

  // Taps the shown object of that name at once; false when none is shown.
  bool Tap(const std::string& name);
  // Holds the back key down for one frame.
  void PressBack();
  // The app goes to the background / comes back.
  void Pause();
  void Resume();
  // The app ends: the quit notification, then no more frames.
  void Quit();

  // True after Quit() or once the game asked to quit and was notified.
  bool ended() const { return ended_; }

  // The dump of the current state (see headless/dump.h).
  nlohmann::json Dump() const;
  // Draws the current frame and writes it as a picture file. Throws
  // std::runtime_error, also when the session was given no way to write one.
  void Screenshot(const std::string& path);

 private:
  void Step();
  void ThrowPendingScreenError();

  SessionOptions options_;
  engine::SilentAudio silent_;
  engine::Engine engine_;
  engine::FrameDriver driver_;
  SimulatedWallClock wallClock_;
  std::unique_ptr<ScreenshotWriter> screenshots_;
  std::optional<std::string> screenError_;
  bool ended_ = false;
};

}  // namespace headless
