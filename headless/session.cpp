/*
 * Advances the engine frame by frame on request. Each frame goes through Step: the simulated clock
 * moves first, then the driver runs, then a recorded screen error is thrown or a quit request
 * carried out. `ended_` is set once and never cleared, and RunFrames stops as soon as it is set.
 */
#include "headless/session.h"

#include <cmath>
#include <stdexcept>

#include "engine/draw_list.h"
#include "headless/dump.h"
#include "platform/files.h"

namespace headless {

// Members are built in the order of their declaration: `options_` and `silent_` must stay declared
// before `engine_`, which is given both.
Session::Session(const engine::ComponentRegistry& registry, SessionOptions options)
    : options_(std::move(options)),
      engine_(options_.engine, registry, options_.audio ? *options_.audio : silent_),
      driver_(engine_),
      wallClock_(options_.wallClockStart) {
  // The handler only records the first message; Step throws it once the driver has returned, so
  // the exception does not start inside the engine's call.
  engine_.SetScreenErrorHandler([this](const std::string& message) {
    if (!screenError_) screenError_ = message;
  });
}

Session::~Session() = default;

void Session::LoadScreen(const std::string& name) {
  engine_.LoadScene(name);
  RunFrames(1);
}

void Session::RunFrames(int count) {
  for (int i = 0; i < count && !ended_; ++i) Step();
}

void Session::RunFor(double seconds) {
  // The epsilon keeps 0.1 s at 6 frames despite 0.1 * 60 = 6.000000000000001.
  RunFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
}

void Session::Sync() {
  if (!ended_) engine_.Sync();
}

bool Session::Tap(const std::string& name) {
  return !ended_ && engine_.TapByName(name);
}

void Session::PressBack() {
  engine_.SetBackKeyHeld(true);
  RunFrames(1);
  engine_.SetBackKeyHeld(false);
}

void Session::Pause() {
  if (!ended_) driver_.SetPaused(true);
}

void Session::Resume() {
  if (!ended_) driver_.SetPaused(false);
}

void Session::Quit() {
  if (ended_) return;
  // Set before the notification, so that a Quit() reached from within it returns at once.
  ended_ = true;
  engine_.NotifyQuit();
}

nlohmann::json Session::Dump() const {
  return BuildDump(engine_, options_.dumps);
}

void Session::Screenshot(const std::string& path) {
  platform::RequireOutputFile(path);
  if (!screenshots_) {
    if (!options_.screenshots) throw std::runtime_error("this program cannot take screenshots");
    screenshots_ = options_.screenshots(options_.engine);
  }
  engine::DrawList list;
  engine_.BuildDrawList(list);
  screenshots_->Write(list, path);
}

void Session::Step() {
  wallClock_.Advance(kFrameSeconds);
  if (!driver_.Step()) return;
  ThrowPendingScreenError();
  if (engine_.quitRequested()) Quit();
}

void Session::ThrowPendingScreenError() {
  if (!screenError_) return;
  const std::string message = std::move(*screenError_);
  // Moving the text out leaves the optional filled, so without the reset the next frame would
  // throw again.
  screenError_.reset();
  throw ScreenLoadError(message);
}

}  // namespace headless
