#include "app/run_app.h"

#include "app/config_file.h"
#include "app/game_setup.h"
#include "headless/headless_app.h"
#include "platform/game_services.h"
#include "platform/system.h"
#include "sdl/assets_dir.h"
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

engine::EngineOptions EngineOptionsFor(const Options& options) {
  return {sdl::AssetsDir(), static_cast<float>(options.width), static_cast<float>(options.height)};
}

// Installs the embedded game-services back end once the engine exists.
std::function<void(engine::Engine&)> ServicesInstaller(const Options& options) {
  const std::string path =
      options.servicesDb.empty() ? services::DefaultServicesDbPath() : options.servicesDb;
  return [path](engine::Engine& engine) { services::InstallEmbeddedServices(engine, path); };
}

int RunHeadless(const Options& options, const engine::ComponentRegistry& registry,
                std::ostream& errors) {
  headless::HeadlessRun run{EngineOptionsFor(options), kFirstScreen, options.scriptPath, {},
                            ServicesInstaller(options)};
  RegisterDumps(run.dumps);
  return headless::RunHeadless(run, registry, errors);
}

int RunWindow(const Options& options, const engine::ComponentRegistry& registry) {
  sdl::WindowRun run;
  run.engine = EngineOptionsFor(options);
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
  engine::ComponentRegistry registry;
  RegisterComponents(registry);
  const int code =
      options.headless ? RunHeadless(options, registry, errors) : RunWindow(options, registry);
  // The client drew on the engine, which has ended with the run.
  platform::InstallGameServices(nullptr);
  return code;
}

}  // namespace app
