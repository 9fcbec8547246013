#include "app/run_app.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/config_file.h"
#include "app/game_setup.h"
#include "headless/canvas.h"
#include "headless/headless_app.h"
#include "platform/install_paths.h"
#include "platform/system.h"
#include "sdl/window_app.h"

namespace app {
namespace {

void ApplyPlatformOptions(const Options& options, const std::string& assetsDir) {
  platform::SetPersistentDataPath(options.dataDir.empty() ? platform::DefaultPersistentDataPath()
                                                          : options.dataDir);
  if (options.seed) platform::SeedRandom(*options.seed);
  if (!options.systemLanguage.empty()) platform::SetSystemLanguage(options.systemLanguage);
  // The shipped settings first; a --config file overrides what it names.
  const std::string shipped = assetsDir + "/config.json";
  if (std::filesystem::exists(shipped)) LoadConfigFile(shipped);
  if (!options.configPath.empty()) LoadConfigFile(options.configPath);
}

// The assets folder of this program, or an error naming where it was looked for.
std::optional<std::string> FindAssets(std::ostream& errors) {
  const platform::AssetsSearch search = platform::FindAssetsDir(platform::ExecutableDir());
  if (search.found) return search.found;
  errors << "kovra: the game's assets (screens, pictures, fonts list) were not found";
  for (const std::string& place : search.looked) errors << " in " << place;
  errors << "; set KOVRA_ASSETS_DIR to the folder that holds screens/\n";
  return std::nullopt;
}

engine::EngineOptions EngineOptionsFor(const Options& options, const std::string& assetsDir) {
  return {assetsDir, static_cast<float>(options.width), static_cast<float>(options.height)};
}

int RunHeadless(const engine::EngineOptions& engineOptions, const Options& options,
                const engine::ComponentRegistry& registry, std::ostream& errors) {
  headless::HeadlessRun run{
      engineOptions, kFirstScreen, options.scriptPath, {}, headless::PngScreenshots()};
  RegisterDumps(run.dumps);
  return headless::RunHeadless(run, registry, errors);
}

}  // namespace

int RunApp(const Options& options, std::ostream& errors) {
  const std::optional<std::string> assetsDir = FindAssets(errors);
  if (!assetsDir) return 1;
  try {
    ApplyPlatformOptions(options, *assetsDir);
  } catch (const std::exception& e) {
    errors << "kovra: " << e.what() << '\n';
    return 2;
  }
  const engine::EngineOptions engineOptions = EngineOptionsFor(options, *assetsDir);
  engine::ComponentRegistry registry;
  RegisterComponents(registry);
  if (options.headless) return RunHeadless(engineOptions, options, registry, errors);
  return sdl::RunWindow({engineOptions, kFirstScreen, options.renderer}, registry);
}

}  // namespace app
