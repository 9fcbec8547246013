// kovra in the browser: the data folder in IndexedDB, then the game on the page's
// frame loop. main returns at once; the game goes on in the browser's loop.
#include <cstdlib>
#include <string>

#include "app/config_file.h"
#include "engine/component_registry.h"
#include "game/game_components.h"
#include "game/game_dumps.h"
#include "platform/system.h"
#include "services/engine_ui.h"
#include "sound/sound_bank.h"
#include "state/cls_data.h"
#include "state/save_files.h"
#include "web/storage.h"
#include "web/web_app.h"

// In web/page_library.js: the page's language ("ko-KR" gives "ko"), malloc'ed.
extern "C" char* kovra_page_language();

namespace {

// The page's private data folder; IndexedDB keeps it.
constexpr const char* kDataFolder = "/kovra";
// Packed into the page's data file at this place.
constexpr const char* kAssetsFolder = "/assets";

void StartGame() {
  static engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  platform::SetPersistentDataPath(kDataFolder);
  char* language = kovra_page_language();
  platform::SetSystemLanguage(language);
  std::free(language);
  try {
    app::LoadConfigFile(std::string(kAssetsFolder) + "/config.json");
  } catch (const std::exception& e) {
    platform::ConsoleWrite(std::string("kovra: ") + e.what());
  }
  // Each save is on its way to IndexedDB as soon as its step ends.
  save_files::SetSaveStepEndHandler(web::FlushPersistentFolder);
  web::WebRun run;
  run.engine.assetsDir = kAssetsFolder;
  run.firstScreen = kFirstScreen;
  run.sounds = sound::SynthesizedSounds();
  run.onEngineReady = [](engine::Engine& engine) {
    // Its overlays follow the language the player chose.
    services::InstallEmbeddedServices(engine, std::string(kDataFolder) + "/services.db",
                                      [] { return ClsData::PlaySetting.LangSelect == 1; });
  };
  RegisterGameDumps(run.dumps);
  web::StartWebApp(std::move(run), registry);
}

}  // namespace

int main() {
  web::MountPersistentFolder(kDataFolder, StartGame);
  return 0;
}
