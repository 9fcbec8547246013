// The window back end: a resizable portrait window showing the game's screen
// scaled to fit, mouse and touch taps, the back key, pause on minimise or focus
// loss, sound through SDL2_mixer. The game runs on the shared fixed-step frame
// driver; the window polls events, presents and paces at the target frame rate.
#pragma once

#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "sdl/renderer_choice.h"
#include "sdl/sound_probe.h"

namespace sdl {

struct WindowRun {
  engine::EngineOptions engine;
  std::string firstScreen;
  RendererChoice renderer = RendererChoice::kAuto;
  int windowWidth = 540;
  int windowHeight = 960;
  // Called once the engine exists, before the first screen loads.
  std::function<void(engine::Engine&)> onEngineReady;
  // What the sound device plays; none: the game runs silent.
  engine::SoundFiles sounds;
  // Finds whether there is a sound device, after the first frame.
  SoundProbe soundProbe = SoundDeviceOpens;
};

// Runs the game until its window closes or it quits. Returns the exit code: 0,
// or 1 when no window can be opened or a screen cannot be loaded. With
// KOVRA_TRACE_STARTUP set, says which renderer it took and when the first frame
// was presented.
int RunWindow(const WindowRun& run, const engine::ComponentRegistry& registry);

}  // namespace sdl
