#include "app/run_app.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/config_file.h"
#include "app/sound_probe_child.h"
#include "game/game_components.h"
#include "game/game_dumps.h"
#include "headless/canvas.h"
#include "headless/headless_app.h"
#include "platform/files.h"
#include "platform/game_services.h"
#include "platform/install_paths.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "sdl/error_dialog.h"
#include "sdl/window_app.h"
#include "services/engine_ui.h"
#include "services/network_services.h"
#include "services/services_db.h"
#include "sound/sound_bank.h"
#include "state/cls_data.h"
#include "state/outside_text.h"
#include "state/save_files.h"

namespace app {
namespace {

void ApplyPlatformOptions(const Options& options) {
  // Without --data-dir and without a usable HOME or XDG_DATA_HOME this stops the app.
  const std::string dataDir =
      options.dataDir.empty() ? platform::DefaultPersistentDataPath() : options.dataDir;
  // The path is part of the game's state, which is written as JSON (dumps, exports).
  if (!IsValidUtf8(dataDir)) {
    throw std::runtime_error("the data folder's path is not valid UTF-8: " +
                             EscapeControls(dataDir));
  }
  platform::SetPersistentDataPath(dataDir);
  if (options.seed) platform::SeedRandom(*options.seed);
  if (!options.systemLanguage.empty()) platform::SetSystemLanguage(options.systemLanguage);
}

// The shipped settings first; a --config file overrides what it names.
void LoadSettings(const Options& options, const std::string& assetsDir) {
  const std::string shipped = assetsDir + "/config.json";
  if (std::filesystem::exists(shipped)) LoadConfigFile(shipped);
  if (!options.configPath.empty()) LoadConfigFile(options.configPath);
}

// Locks the save directory for this run. A directory that cannot be made or
// opened is left to the game, which tells the player that saves fail; a copy of
// the game already on it ends this run (DirectoryBusy).
std::unique_ptr<platform::DirectoryLock> LockSaveDirectory() {
  const std::string dir = save_files::SaveDirectoryPath();
  try {
    platform::CreateDirectory(dir);
    return std::make_unique<platform::DirectoryLock>(dir);
  } catch (const platform::DirectoryBusy&) {
    throw;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Reports why the game cannot start: on the terminal, and for a window run in a
// dialog too, since a game started from the desktop has no terminal to read.
void ReportStartFailure(const Options& options, std::ostream& errors, const std::string& why) {
  errors << "kovra: " << why << '\n';
  if (!options.headless) sdl::ShowErrorDialog(why);
}

// The assets folder of this program, or an error naming where it was looked for.
std::optional<std::string> FindAssets(const Options& options, std::ostream& errors) {
  const platform::AssetsSearch search = platform::FindAssetsDir(platform::ExecutableDir());
  if (search.found) return search.found;
  std::string why = "the game's assets (screens, pictures, fonts list) were not found";
  for (const std::string& place : search.looked) why += " in " + place;
  ReportStartFailure(options, errors,
                     why + "; set KOVRA_ASSETS_DIR to the folder that holds screens/");
  return std::nullopt;
}

engine::EngineOptions EngineOptionsFor(const Options& options, const std::string& assetsDir) {
  return {assetsDir, static_cast<float>(options.width), static_cast<float>(options.height)};
}

// The default services database; without one the game runs with its online
// services off.
std::string DefaultServicesDb(std::ostream& errors) {
  try {
    return services::DefaultServicesDbPath();
  } catch (const std::exception& e) {
    errors << "kovra: " << e.what() << "; the online services are off\n";
    return "";
  }
}

// The services overlays follow the language the player chose.
bool PlayerChoseKorean() {
  return ClsData::PlaySetting.LangSelect == 1;
}

// Installs the game-services back end once the engine exists: the network one
// for a services URL (--services-url, else the setting services_url), else the
// embedded one on its database; no database, no back end.
std::function<void(engine::Engine&)> ServicesInstaller(const Options& options) {
  const std::string url =
      options.servicesUrl.empty() ? platform::SettingOr("services_url", "") : options.servicesUrl;
  if (!url.empty()) {
    return [url](engine::Engine& engine) {
      services::InstallNetworkServices(engine, url,
                                       services::CredentialsPath(platform::PersistentDataPath()),
                                       PlayerChoseKorean);
    };
  }
  if (options.servicesDb.empty()) return {};
  return [path = options.servicesDb](engine::Engine& engine) {
    services::InstallEmbeddedServices(engine, path, PlayerChoseKorean);
  };
}

int RunHeadless(const engine::EngineOptions& engineOptions, const Options& options,
                const engine::ComponentRegistry& registry, std::ostream& errors) {
  headless::HeadlessRun run{engineOptions,
                            kFirstScreen,
                            options.scriptPath,
                            {},
                            headless::PngScreenshots(),
                            ServicesInstaller(options)};
  RegisterGameDumps(run.dumps);
  return headless::RunHeadless(run, registry, errors);
}

int RunWindow(const engine::EngineOptions& engineOptions, const Options& options,
              const engine::ComponentRegistry& registry) {
  sdl::WindowRun run;
  run.engine = engineOptions;
  run.firstScreen = kFirstScreen;
  run.renderer = options.renderer;
  run.onEngineReady = ServicesInstaller(options);
  run.sounds = sound::SynthesizedSounds();
  run.soundProbe = SoundDeviceOpensInChild;
  return sdl::RunWindow(run, registry);
}

}  // namespace

int RunApp(const Options& given, std::ostream& errors) {
  Options options = given;
  try {
    ApplyPlatformOptions(options);
  } catch (const std::exception& e) {
    errors << "kovra: " << e.what() << '\n';
    return 2;
  }
  if (options.servicesDb.empty()) options.servicesDb = DefaultServicesDb(errors);
  std::unique_ptr<platform::DirectoryLock> lock;
  try {
    lock = LockSaveDirectory();
  } catch (const platform::DirectoryBusy&) {
    ReportStartFailure(options, errors,
                       "another copy of the game is using the data folder " +
                           save_files::SaveDirectoryPath() + "; close it first");
    return 1;
  }
  const std::optional<std::string> assetsDir = FindAssets(options, errors);
  if (!assetsDir) return 1;
  try {
    LoadSettings(options, *assetsDir);
  } catch (const std::exception& e) {
    errors << "kovra: " << e.what() << '\n';
    return 2;
  }
  const engine::EngineOptions engineOptions = EngineOptionsFor(options, *assetsDir);
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  const int code = options.headless ? RunHeadless(engineOptions, options, registry, errors)
                                    : RunWindow(engineOptions, options, registry);
  // The client drew on the engine, which has ended with the run.
  platform::InstallGameServices(nullptr);
  return code;
}

}  // namespace app
