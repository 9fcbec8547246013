// What the tests on small fixture screens share: the harness options for a
// folder of fixture screens, and the console where the error log writes.
#pragma once

#include <string>
#include <vector>

#include "headless/harness.h"
#include "platform/system.h"

// Harness options for the screens under `assetsDir`/screens.
inline headless::HarnessOptions FixtureOptions(std::string assetsDir,
                                               engine::AudioOutput* audio = nullptr) {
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
