// What the sound, animal panel and help tests share: the components their
// screens hold, the fixture screens, and the console where the error log writes.
#pragma once

#include <string>
#include <vector>

#include "board_view/register_animal_panel.h"
#include "engine/component_registry.h"
#include "headless/harness.h"
#include "menu/register_menu.h"
#include "platform/system.h"
#include "play_screen/register_play_help.h"
#include "sound/register_sound.h"

inline void RegisterFixtureComponents(engine::ComponentRegistry& registry) {
  RegisterSoundComponents(registry);
  RegisterMenuComponents(registry);
  RegisterAnimalPanelComponents(registry);
  RegisterPlayHelpComponents(registry);
}

// Harness options for the screens under fixtures/screens (or `assetsDir`).
inline headless::HarnessOptions FixtureOptions(engine::AudioOutput* audio = nullptr,
                                               std::string assetsDir = KOVRA_SOURCE_DIR
                                               "/tests/game/fixtures") {
  headless::HarnessOptions options;
  options.audio = audio;
  options.assetsDir = std::move(assetsDir);
  return options;
}

// Collects the console lines while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    platform::SetConsoleSink([this](const std::string& line) { lines_.push_back(line); });
  }
  ~ConsoleCapture() { platform::SetConsoleSink({}); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // The lines that begin with `prefix`.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines_) {
      if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
  }

 private:
  std::vector<std::string> lines_;
};
