#include "app/run_app.h"

#include <filesystem>

#include "app/config_file.h"
#include "app/game_setup.h"
#include "headless/headless_app.h"
#include "platform/system.h"
#include "sdl/assets_dir.h"
#include "sdl/window_app.h"

namespace app {
namespace {

void ApplyPlatformOptions(const Options& options) {
  platform::SetPersistentDataPath(options.dataDir.empty() ? platform::DefaultPersistentDataPath()
                                                          : options.dataDir);
  if (options.seed) platform::SeedRandom(*options.seed);
  if (!options.systemLanguage.empty()) platform::SetSystemLanguage(options.systemLanguage);
  // The shipped settings first; a --config file overrides what it names.
  const std::string shipped = sdl::AssetsDir() + "/config.json";
  if (std::filesystem::exists(shipped)) LoadConfigFile(shipped);
  if (!options.configPath.empty()) LoadConfigFile(options.configPath);
}

engine::EngineOptions EngineOptionsFor(const Options& options) {
  return {sdl::AssetsDir(), static_cast<float>(options.width), static_cast<float>(options.height)};
}

int RunHeadless(const Options& options, const engine::ComponentRegistry& registry,
                std::ostream& errors) {
  headless::HeadlessRun run{EngineOptionsFor(options), kFirstScreen, options.scriptPath, {}};
  RegisterDumps(run.dumps);
  return headless::RunHeadless(run, registry, errors);
}

}  // namespace

int RunApp(const Options& options, std::ostream& errors) {
  try {
    ApplyPlatformOptions(options);
  } catch (const std::exception& e) {
    errors << "kovra: " << e.what() << '\n';
    return 2;
  }
  engine::ComponentRegistry registry;
  RegisterComponents(registry);
  if (options.headless) return RunHeadless(options, registry, errors);
  return sdl::RunWindow({EngineOptionsFor(options), kFirstScreen, options.renderer}, registry);
}

}  // namespace app
