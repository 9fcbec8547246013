#include "app/run_app.h"

#include <optional>
#include <string>

#include "app/config_file.h"
#include "app/game_setup.h"
#include "headless/canvas.h"
#include "headless/headless_app.h"
#include "platform/game_services.h"
#include "platform/install_paths.h"
#include "platform/system.h"
#include "sdl/window_app.h"
#include "services/engine_ui.h"

namespace app {
namespace {

void ApplyPlatformOptions(const Options& options) {
  platform::SetPersistentDataPath(options.dataDir.empty() ? platform::DefaultPersistentDataPath()
                                                          : options.dataDir);
  if (options.seed) platform::SeedRandom(*options.seed);
  if (!options.systemLanguage.empty()) platform::SetSystemLanguage(options.systemLanguage);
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

// Installs the embedded game-services back end once the engine exists.
std::function<void(engine::Engine&)> ServicesInstaller(const Options& options) {
  const std::string path =
      options.servicesDb.empty() ? services::DefaultServicesDbPath() : options.servicesDb;
  return [path](engine::Engine& engine) { services::InstallEmbeddedServices(engine, path); };
}

int RunHeadless(const engine::EngineOptions& engineOptions, const Options& options,
                const engine::ComponentRegistry& registry, std::ostream& errors) {
  headless::HeadlessRun run{engineOptions,
                            kFirstScreen,
                            options.scriptPath,
                            {},
                            headless::PngScreenshots(),
                            ServicesInstaller(options)};
  RegisterDumps(run.dumps);
  return headless::RunHeadless(run, registry, errors);
}

int RunWindow(const engine::EngineOptions& engineOptions, const Options& options,
              const engine::ComponentRegistry& registry) {
  sdl::WindowRun run;
  run.engine = engineOptions;
  run.firstScreen = kFirstScreen;
  run.renderer = options.renderer;
  run.onEngineReady = ServicesInstaller(options);
  return sdl::RunWindow(run, registry);
}

}  // namespace

int RunApp(const Options& options, std::ostream& errors) {
  try {
    ApplyPlatformOptions(options);
  } catch (const std::exception& e) {
    errors << "kovra: " << e.what() << '\n';
    return 2;
  }
  const std::optional<std::string> assetsDir = FindAssets(errors);
  if (!assetsDir) return 1;
  const engine::EngineOptions engineOptions = EngineOptionsFor(options, *assetsDir);
  engine::ComponentRegistry registry;
  RegisterComponents(registry);
  const int code = options.headless ? RunHeadless(engineOptions, options, registry, errors)
                                    : RunWindow(engineOptions, options, registry);
  // The client drew on the engine, which has ended with the run.
  platform::InstallGameServices(nullptr);
  return code;
}

}  // namespace app
