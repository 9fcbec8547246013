// The command line:
//   kovra [--data-dir DIR] [--headless] [--script FILE] [--seed N] [--size WxH]
//         [--system-language CODE] [--config FILE] [--services-db FILE] [--services-url URL]
//         [--renderer auto|software|accelerated]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdl/renderer_choice.h"

namespace app {

struct Options {
  std::string dataDir;  // empty: platform::DefaultPersistentDataPath()
  bool headless = false;
  std::string scriptPath;
  std::optional<unsigned long long> seed;  // none: the random source stays unseeded
  int width = 1440;
  int height = 2560;
  std::string systemLanguage;  // empty: from the locale
  std::string configPath;
  std::string servicesDb;   // empty: services::DefaultServicesDbPath()
  std::string servicesUrl;  // empty: the setting services_url, else the embedded back end
  sdl::RendererChoice renderer = sdl::RendererChoice::kAuto;
  bool help = false;
};

// The options, or the reason the command line is wrong.
struct ParsedOptions {
  std::optional<Options> options;
  std::string error;
};

// Parses the arguments after the program name; both "--size 720x1280" and
// "--size=720x1280" are accepted.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The usage message.
std::string UsageText();

}  // namespace app
