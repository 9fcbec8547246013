// kovra in the browser: the data folder in IndexedDB, then the game on the page's
// frame loop. main returns at once; the game goes on in the browser's loop.
#include <cstdlib>
#include <string>

#include "app/config_file.h"
#include "engine/component_registry.h"
#include "game/game_components.h"
#include "game/game_dumps.h"
#include "platform/http_client.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "services/engine_ui.h"
#include "services/network_services.h"
#include "sound/sound_bank.h"
#include "state/cls_data.h"
#include "state/save_files.h"
#include "web/fetch_http_client.h"
#include "web/storage.h"
#include "web/web_app.h"

// In web/page_library.js: the page's language ("ko-KR" gives "ko"), and the
// value of one of the page's query parameters (null when it has none), malloc'ed.
extern "C" char* kovra_page_language();
extern "C" char* kovra_page_parameter(const char* name);

namespace {

// The page's private data folder; IndexedDB keeps it.
constexpr const char* kDataFolder = "/kovra";
// Packed into the page's data file at this place.
constexpr const char* kAssetsFolder = "/assets";
// The settings a link to the page may give in its query (?services_url=URL), over
// those of the packed config file: the servers the page plays with.
constexpr const char* kPageSettings[] = {"services_url", "database_url"};

void TakePageSettings() {
  for (const char* name : kPageSettings) {
    if (char* value = kovra_page_parameter(name)) {
      platform::SetSetting(name, value);
      std::free(value);
    }
  }
}

// The services overlays follow the language the player chose.
bool PlayerChoseKorean() {
  return ClsData::PlaySetting.LangSelect == 1;
}

// The network back end for a services URL, else the embedded one in IndexedDB.
void InstallServices(engine::Engine& engine) {
  const std::string url = platform::SettingOr("services_url", "");
  if (!url.empty()) {
    // The sign-in goes to IndexedDB at once: a tab killed before the next save
    // step would otherwise lose the device key that signs this player back in.
    services::InstallNetworkServices(engine, url, services::CredentialsPath(kDataFolder),
                                     PlayerChoseKorean, web::FlushPersistentFolder);
    return;
  }
  services::InstallEmbeddedServices(engine, std::string(kDataFolder) + "/services.db",
                                    PlayerChoseKorean);
}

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
  TakePageSettings();
  platform::SetHttpClient(&web::FetchHttpClient());
  // Each save is on its way to IndexedDB as soon as its step ends.
  save_files::SetSaveStepEndHandler(web::FlushPersistentFolder);
  web::WebRun run;
  run.engine.assetsDir = kAssetsFolder;
  run.firstScreen = kFirstScreen;
  run.sounds = sound::SynthesizedSounds();
  run.onEngineReady = InstallServices;
  RegisterGameDumps(run.dumps);
  web::StartWebApp(std::move(run), registry);
}

}  // namespace

int main() {
  web::MountPersistentFolder(kDataFolder, StartGame);
  return 0;
}
