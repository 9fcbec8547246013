// The browser back end: the game in the page's canvas, drawn with WebGL at the
// page's real pixel size, on the browser's frame loop. Touch (the first finger),
// mouse, Escape and the browser's back gesture as the back key; a hidden page
// pauses the game. The page's script calls the functions this back end exports
// (see shell.html).
#pragma once

#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/component_registry.h"
#include "engine/dump_sections.h"
#include "engine/engine.h"

namespace web {

struct WebRun {
  // The screen size is taken from the page, not from here.
  engine::EngineOptions engine;
  std::string firstScreen;
  // The sound clips and tracks the game plays.
  engine::SoundFiles sounds;
  // Called once the engine exists, before the first screen loads.
  std::function<void(engine::Engine&)> onEngineReady;
  // The game's sections of window.kovraDump().
  engine::DumpProviders dumps;
};

// Starts the game and returns at once: from then on the browser's frame loop runs
// it, after main has returned. `registry` must live as long as the page. A failure
// to start is shown on the page.
void StartWebApp(WebRun run, const engine::ComponentRegistry& registry);

// The largest portrait screen, in screen pixels, for a page of `cssWidth` x
// `cssHeight` CSS pixels at `pixelRatio` device pixels each: the page itself when
// it is portrait; when it is turned, a 9:16 screen as tall as the page.
engine::Vec2 PortraitScreenSize(double cssWidth, double cssHeight, double pixelRatio);

}  // namespace web
