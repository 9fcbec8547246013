#include "sdl/window_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include <SDL.h>

#include "engine/frame_driver.h"
#include "engine/look_revision.h"
#include "platform/system.h"
#include "sdl/deferred_audio.h"
#include "sdl/mixer_audio.h"
#include "sdl/painter.h"
#include "sdl/viewport.h"
#include "sdl/window_renderer.h"

namespace sdl {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a still screen waits for input before running its steps: short of
// the frame driver's catch-up bound, so that no step is dropped.
constexpr double kMaxIdleSeconds =
    (engine::FrameDriver::kMaxCatchUpSteps - 1) * engine::FrameDriver::kStepSeconds;

bool Tracing() {
  const char* trace = std::getenv("KOVRA_TRACE_STARTUP");
  return trace && *trace && std::string(trace) != "0";
}

void Trace(const std::string& line) {
  if (Tracing()) platform::ConsoleWrite("kovra: " + line);
}

// Without a display SDL falls back to drivers that draw nowhere; a window there
// would run unseen. They count only when asked for by name.
bool HasDisplay() {
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return (driver != "offscreen" && driver != "dummy") || (asked && driver == asked);
}

// SDL's video subsystem, for as long as the window lives.
class VideoSystem {
 public:
  VideoSystem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    if (!HasDisplay()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("cannot open a window: no display (use --headless to run without)");
    }
  }
  ~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

class WindowApp {
 public:
  WindowApp(const WindowRun& run, const engine::ComponentRegistry& registry);
  int Run();

 private:
  bool HandleEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void SetBackground(bool minimised, bool focused);
  // A pointer or finger going down, moving or going up at a window point.
  enum class Touch { kDown, kMove, kUp };
  void TouchAtWindow(Touch touch, float x, float y);
  void HandleMouse(Touch touch, const SDL_MouseButtonEvent& button);
  void HandleFinger(Touch touch, const SDL_TouchFingerEvent& finger);
  double SecondsSinceLastFrame();
  void AfterSteps(int steps);
  bool Present();
  void Pace(bool still);
  bool WaitWhileStill(double period);
  Viewport CurrentViewport() const;

  VideoSystem video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  DeferredAudio audio_;
  engine::SoundFiles sounds_;
  SoundProbe soundProbe_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::FrameDriver> driver_;
  std::unique_ptr<Painter> painter_;
  engine::DrawList shown_;
  engine::DrawList next_;
  std::optional<std::string> screenError_;
  // SDL's software renderer draws in the window's own surface, which still holds
  // the last frame when the next is drawn; an accelerated back buffer does not.
  bool keepsLastFrame_ = false;
  Clock::time_point lastFrame_;
  Clock::time_point nextFrame_;
  // The look revision of the draw list last built.
  std::uint64_t shownRevision_ = 0;
  bool redraw_ = true;
  bool presentedOnce_ = false;
  bool closed_ = false;
  bool minimised_ = false;
  bool focused_ = true;
  bool releaseBack_ = false;
};

std::unique_ptr<SDL_Window, WindowDeleter> OpenWindow(const WindowRun& run) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_Window* window =
      SDL_CreateWindow("Kovra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, run.windowWidth,
                       run.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  return std::unique_ptr<SDL_Window, WindowDeleter>(window);
}

WindowApp::WindowApp(const WindowRun& run, const engine::ComponentRegistry& registry)
    : window_(OpenWindow(run)),
      renderer_(CreateWindowRenderer(window_.get(), run.renderer)),
      sounds_(run.sounds),
      soundProbe_(run.soundProbe) {
  if (!renderer_)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  Trace(std::string("video ") + SDL_GetCurrentVideoDriver() + ", renderer " +
        (info.name ? info.name : "?"));
  keepsLastFrame_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  painter_ = std::make_unique<Painter>(renderer_.get(), run.engine.assetsDir);
  engine_ = std::make_unique<engine::Engine>(run.engine, registry, audio_);
  engine_->SetWakeHandler([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
  engine_->SetScreenErrorHandler([this](const std::string& message) {
    if (!screenError_) screenError_ = message;
    engine_->Quit();  // no further step of this loop runs on the old screen
  });
  if (run.onEngineReady) run.onEngineReady(*engine_);
  engine_->LoadScene(run.firstScreen);
  driver_ = std::make_unique<engine::FrameDriver>(*engine_);
}

int WindowApp::Run() {
  lastFrame_ = nextFrame_ = Clock::now();
  // The first screen's first frame runs at once, as it does headless.
  int steps = driver_->Step() ? 1 : 0;
  for (;;) {
    if (screenError_) return 1;  // the engine has already said why
    AfterSteps(steps);
    if (engine_->quitRequested()) break;
    if (driver_->paused()) {
      // In the background the game gets no frames; wake for the next event.
      SDL_WaitEventTimeout(nullptr, 100);
    } else {
      Pace(!Present());
    }
    if (!HandleEvents()) break;
    steps = driver_->Advance(SecondsSinceLastFrame());
  }
  engine_->NotifyQuit();
  return 0;
}

bool WindowApp::HandleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return !closed_;
}

void WindowApp::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetBackground(true, focused_);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetBackground(false, focused_);
      break;
    case SDL_MOUSEBUTTONDOWN:
      HandleMouse(Touch::kDown, event.button);
      break;
    case SDL_MOUSEBUTTONUP:
      HandleMouse(Touch::kUp, event.button);
      break;
    case SDL_MOUSEMOTION:
      // Touches also arrive as mouse events; their copies are skipped.
      if ((event.motion.state & SDL_BUTTON_LMASK) && event.motion.which != SDL_TOUCH_MOUSEID) {
        TouchAtWindow(Touch::kMove, static_cast<float>(event.motion.x),
                      static_cast<float>(event.motion.y));
      }
      break;
    case SDL_FINGERDOWN:
      HandleFinger(Touch::kDown, event.tfinger);
      break;
    case SDL_FINGERMOTION:
      HandleFinger(Touch::kMove, event.tfinger);
      break;
    case SDL_FINGERUP:
      HandleFinger(Touch::kUp, event.tfinger);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!driver_->paused()) HandleKey(event.key);
      break;
    default:
      break;
  }
}

void WindowApp::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      SetBackground(true, focused_);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      SetBackground(false, focused_);
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetBackground(minimised_, false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetBackground(minimised_, true);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      redraw_ = true;
      break;
    default:
      break;
  }
}

void WindowApp::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym != SDLK_ESCAPE && key.keysym.sym != SDLK_AC_BACK) return;
  if (key.type == SDL_KEYDOWN) {
    engine_->SetBackKeyHeld(true);
    releaseBack_ = false;
  } else {
    // Released after the next frame, so that even a press shorter than a frame is seen.
    releaseBack_ = true;
  }
}

void WindowApp::SetBackground(bool minimised, bool focused) {
  minimised_ = minimised;
  focused_ = focused;
  const bool paused = minimised || !focused;
  if (paused == driver_->paused()) return;
  driver_->SetPaused(paused);
  redraw_ = true;
}

double WindowApp::SecondsSinceLastFrame() {
  const Clock::time_point now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  return elapsed;
}

void WindowApp::AfterSteps(int steps) {
  // A back key released since the last step stays held until a step has seen it.
  if (steps > 0 && releaseBack_) {
    engine_->SetBackKeyHeld(false);
    releaseBack_ = false;
  }
}

void WindowApp::HandleMouse(Touch touch, const SDL_MouseButtonEvent& button) {
  // Touches also arrive as finger events; their mouse copies are skipped.
  if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
  TouchAtWindow(touch, static_cast<float>(button.x), static_cast<float>(button.y));
}

void WindowApp::HandleFinger(Touch touch, const SDL_TouchFingerEvent& finger) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  TouchAtWindow(touch, finger.x * static_cast<float>(w), finger.y * static_cast<float>(h));
}

void WindowApp::TouchAtWindow(Touch touch, float x, float y) {
  // While paused nothing acts: a press in progress is called off.
  if (driver_->paused()) {
    engine_->CancelPress();
    return;
  }
  int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
  SDL_GetWindowSize(window_.get(), &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_.get(), &outputW, &outputH);
  if (windowW <= 0 || windowH <= 0) return;
  // High-DPI windows have more output pixels than window points.
  const float sx = static_cast<float>(outputW) / static_cast<float>(windowW);
  const float sy = static_cast<float>(outputH) / static_cast<float>(windowH);
  const engine::Vec2 point = OutputToScreen(CurrentViewport(), x * sx, y * sy);
  switch (touch) {
    case Touch::kDown:
      engine_->PressAt(point);
      break;
    case Touch::kMove:
      engine_->MoveTo(point);
      break;
    case Touch::kUp:
      engine_->ReleaseAt(point);
      break;
  }
}

Viewport WindowApp::CurrentViewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return FitViewport(engine_->screenWidth(), engine_->screenHeight(), w, h);
}

bool WindowApp::Present() {
  // A still frame is neither built nor drawn again: nothing it shows has changed.
  const std::uint64_t revision = engine::LookRevision();
  if (!redraw_ && revision == shownRevision_) return false;
  shownRevision_ = revision;
  engine_->BuildDrawList(next_);
  // Changes that ended where they began.
  if (!redraw_ && next_ == shown_) return true;
  // After an expose, a resize or a return from the background the window's
  // pixels are not known to be the last frame's.
  if (keepsLastFrame_ && !redraw_) {
    painter_->PaintChanges(next_, CurrentViewport());
  } else {
    painter_->Paint(next_, CurrentViewport());
  }
  SDL_RenderPresent(renderer_.get());
  std::swap(shown_, next_);
  redraw_ = false;
  if (presentedOnce_) return true;
  presentedOnce_ = true;
  Trace("first frame presented");
  audio_.Attach(MixerAudio::Open(sounds_, soundProbe_));
  Trace("sound ready");
  return true;
}

void WindowApp::Pace(bool still) {
  const int fps = engine_->clock().targetFrameRate > 0 ? engine_->clock().targetFrameRate : 60;
  if (still && WaitWhileStill(1.0 / fps)) return;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  nextFrame_ += period;
  const Clock::time_point now = Clock::now();
  // After a stall, start counting again instead of rushing to catch up.
  if (nextFrame_ < now - period) nextFrame_ = now;
  std::this_thread::sleep_until(nextFrame_);
}

// Waking 60 times a second costs a still screen more than its frames do: it
// sleeps until input, posted work or its next timed routine instead, and the
// frame driver then runs the steps that time covers. False when that is within
// a frame.
bool WindowApp::WaitWhileStill(double period) {
  const double wait =
      std::min(kMaxIdleSeconds, engine_->SecondsUntilDue()) - driver_->pendingSeconds();
  if (wait <= period) return false;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
  nextFrame_ = Clock::now();
  return true;
}

}  // namespace

int RunWindow(const WindowRun& run, const engine::ComponentRegistry& registry) {
  try {
    WindowApp app(run, registry);
    return app.Run();
  } catch (const std::exception& e) {
    platform::ConsoleWrite(std::string("kovra: ") + e.what());
    return 1;
  }
}

}  // namespace sdl
