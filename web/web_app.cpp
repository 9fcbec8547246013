#include "web/web_app.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/frame_driver.h"
#include "headless/dump.h"
#include "platform/system.h"
#include "sdl/deferred_audio.h"
#include "sdl/mixer_audio.h"
#include "sdl/painter.h"
#include "sdl/viewport.h"
#include "sdl/window_renderer.h"
#include "web/storage.h"

// In page_library.js: tells the page the game quit ("quit") or cannot go on ("failed").
extern "C" void kovra_page_ended(const char* how, const char* why);

namespace web {
namespace {

constexpr const char* kCanvas = "#canvas";

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// The canvas's size in CSS pixels.
engine::Vec2 CanvasCssSize() {
  double width = 0, height = 0;
  emscripten_get_element_css_size(kCanvas, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

class WebApp {
 public:
  WebApp(WebRun run, const engine::ComponentRegistry& registry);
  void Frame();
  std::string Dump() const;
  void PressBack();
  void SetHidden(bool hidden);

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleFinger(const SDL_TouchFingerEvent& finger);
  void TapAtCss(float x, float y);
  void FollowPageSize();
  void Present();
  void End(const char* how, const std::string& why);
  sdl::Viewport CurrentViewport() const;

  WebRun run_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  sdl::DeferredAudio audio_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::FrameDriver> driver_;
  std::unique_ptr<sdl::Painter> painter_;
  engine::DrawList shown_;
  engine::DrawList next_;
  std::optional<std::string> screenError_;
  double lastFrameMs_ = 0;
  // The finger that taps; a second finger down meanwhile is ignored.
  std::optional<SDL_FingerID> finger_;
  bool redraw_ = true;
  bool presentedOnce_ = false;
  bool releaseBack_ = false;
  bool ended_ = false;
};

std::unique_ptr<SDL_Window, WindowDeleter> OpenCanvasWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start the page's video: ") + SDL_GetError());
  }
  // The canvas's size comes from the page (full viewport); SDL keeps its backing
  // store at that size times devicePixelRatio and follows the page's resizes.
  const engine::Vec2 css = CanvasCssSize();
  SDL_Window* window = SDL_CreateWindow("Kovra", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(css.x), static_cast<int>(css.y),
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw std::runtime_error(std::string("cannot use the canvas: ") + SDL_GetError());
  return std::unique_ptr<SDL_Window, WindowDeleter>(window);
}

engine::EngineOptions ForThePage(engine::EngineOptions options) {
  const engine::Vec2 css = CanvasCssSize();
  const engine::Vec2 screen = PortraitScreenSize(css.x, css.y, emscripten_get_device_pixel_ratio());
  options.screenWidth = screen.x;
  options.screenHeight = screen.y;
  return options;
}

WebApp::WebApp(WebRun run, const engine::ComponentRegistry& registry)
    : run_(std::move(run)),
      window_(OpenCanvasWindow()),
      renderer_(sdl::CreateWindowRenderer(window_.get(), sdl::RendererChoice::kAccelerated)) {
  if (!renderer_) throw std::runtime_error(std::string("cannot draw: ") + SDL_GetError());
  painter_ = std::make_unique<sdl::Painter>(renderer_.get(), run_.engine.assetsDir);
  engine_ = std::make_unique<engine::Engine>(ForThePage(run_.engine), registry, audio_);
  engine_->SetScreenErrorHandler([this](const std::string& message) {
    if (!screenError_) screenError_ = message;
    engine_->Quit();
  });
  if (run_.onEngineReady) run_.onEngineReady(*engine_);
  engine_->LoadScene(run_.firstScreen);
  driver_ = std::make_unique<engine::FrameDriver>(*engine_);
  driver_->Step();  // the first screen's first frame runs at once, as everywhere
  lastFrameMs_ = emscripten_get_now();
}

void WebApp::Frame() {
  if (ended_) return;
  if (screenError_) return End("failed", *screenError_);
  if (engine_->quitRequested()) return End("quit", "");
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  const double now = emscripten_get_now();
  const int steps = driver_->Advance((now - lastFrameMs_) / 1000.0);
  lastFrameMs_ = now;
  // A back key released since the last step stays held until a step has seen it.
  if (steps > 0 && releaseBack_) {
    engine_->SetBackKeyHeld(false);
    releaseBack_ = false;
  }
  if (!driver_->paused()) Present();
}

void WebApp::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED) {
        FollowPageSize();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events; SDL's mouse copies of them are skipped.
      if (!driver_->paused() && event.button.button == SDL_BUTTON_LEFT &&
          event.button.which != SDL_TOUCH_MOUSEID) {
        TapAtCss(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      HandleFinger(event.tfinger);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) PressBack();
      break;
    default:
      break;
  }
}

void WebApp::HandleFinger(const SDL_TouchFingerEvent& finger) {
  if (finger.type == SDL_FINGERUP) {
    if (finger_ == finger.fingerId) finger_.reset();
    return;
  }
  if (finger_) return;  // a second finger while the first is down
  finger_ = finger.fingerId;
  if (driver_->paused()) return;
  const engine::Vec2 css = CanvasCssSize();
  TapAtCss(finger.x * css.x, finger.y * css.y);
}

void WebApp::TapAtCss(float x, float y) {
  const float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
  engine_->TapAt(sdl::OutputToScreen(CurrentViewport(), x * ratio, y * ratio));
}

void WebApp::PressBack() {
  if (ended_ || driver_->paused()) return;
  // Released after the next step, so that the press is seen once.
  engine_->SetBackKeyHeld(true);
  releaseBack_ = true;
}

void WebApp::SetHidden(bool hidden) {
  if (ended_) return;
  // The game's pause hooks save; the page may be killed while hidden.
  driver_->SetPaused(hidden);
  FlushPersistentFolder();
  if (!hidden) {
    lastFrameMs_ = emscripten_get_now();
    redraw_ = true;
  }
}

void WebApp::FollowPageSize() {
  const engine::Vec2 css = CanvasCssSize();
  const engine::Vec2 screen = PortraitScreenSize(css.x, css.y, emscripten_get_device_pixel_ratio());
  engine_->SetScreenSize(screen.x, screen.y);
  redraw_ = true;
}

sdl::Viewport WebApp::CurrentViewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return sdl::FitViewport(engine_->screenWidth(), engine_->screenHeight(), w, h);
}

void WebApp::Present() {
  engine_->BuildDrawList(next_);
  if (!redraw_ && next_ == shown_) return;  // a still frame is not drawn again
  painter_->Paint(next_, CurrentViewport());
  SDL_RenderPresent(renderer_.get());
  std::swap(shown_, next_);
  redraw_ = false;
  if (presentedOnce_) return;
  presentedOnce_ = true;
  // The browser lets sound start only with the first tap; SDL resumes it then.
  audio_.Attach(sdl::MixerAudio::Open(run_.sounds));
}

void WebApp::End(const char* how, const std::string& why) {
  ended_ = true;
  emscripten_cancel_main_loop();
  engine_->NotifyQuit();
  FlushPersistentFolder();
  kovra_page_ended(how, why.c_str());
}

std::string WebApp::Dump() const {
  nlohmann::json dump = headless::BuildDump(*engine_, run_.dumps);
  // How screen pixels sit on the canvas: canvas pixel = screen pixel * scale + offset,
  // and a CSS pixel is devicePixelRatio canvas pixels.
  const sdl::Viewport view = CurrentViewport();
  dump["viewport"] = {{"scale", view.scale},
                      {"x", view.x},
                      {"y", view.y},
                      {"devicePixelRatio", emscripten_get_device_pixel_ratio()}};
  return dump.dump();
}

WebApp*& TheApp() {
  static WebApp* app = nullptr;
  return app;
}

void RunFrame() {
  TheApp()->Frame();
}

}  // namespace

engine::Vec2 PortraitScreenSize(double cssWidth, double cssHeight, double pixelRatio) {
  const double height = std::floor(cssHeight * pixelRatio);
  const double width =
      cssWidth <= cssHeight ? std::floor(cssWidth * pixelRatio) : std::floor(height * 9 / 16);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void StartWebApp(WebRun run, const engine::ComponentRegistry& registry) {
  try {
    // Lives as long as the page: the browser's loop calls it after main has returned.
    TheApp() = new WebApp(std::move(run), registry);
    emscripten_set_main_loop(RunFrame, 0, 0);
  } catch (const std::exception& e) {
    platform::ConsoleWrite(std::string("kovra: ") + e.what());
    kovra_page_ended("failed", e.what());
  }
}

}  // namespace web

// Called by the page's script (shell.html).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kovra_dump() {
  static std::string text;
  text = web::TheApp() ? web::TheApp()->Dump() : "null";
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void kovra_back() {
  if (web::TheApp()) web::TheApp()->PressBack();
}

EMSCRIPTEN_KEEPALIVE void kovra_hidden(int hidden) {
  if (web::TheApp()) web::TheApp()->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void kovra_flush() {
  web::FlushPersistentFolder();
}
}
