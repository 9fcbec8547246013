// The --headless mode of the app: no window, no audio device, fixed 1/60 s
// frames as fast as the CPU allows, driven by a script.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "engine/component_registry.h"
#include "engine/dump_sections.h"
#include "engine/engine.h"
#include "headless/screenshots.h"

namespace headless {

struct HeadlessRun {
  engine::EngineOptions engine;
  std::string firstScreen;
  // The script to run; empty: the first screen runs one frame, then the app quits.
  std::string scriptPath;
  engine::DumpProviders dumps;
  // Writes the script's screenshots; empty: a `screenshot` line fails.
  ScreenshotMaker screenshots;
  // Called once the engine exists, before the first screen loads.
  std::function<void(engine::Engine&)> onEngineReady;
};

// Parses the whole script first (a bad line: exit code 2), loads the first screen
// (failure: 1), runs the script (see RunScript). Errors go to `errors`.
int RunHeadless(const HeadlessRun& run, const engine::ComponentRegistry& registry,
                std::ostream& errors);

}  // namespace headless
