// The network back end on the engine: its sign-in prompt and leaderboard drawn there,
// its requests on the engine's background tasks.
#include <memory>

#include "services/engine_ui.h"
#include "services/network_services.h"

namespace services {

void InstallNetworkServices(engine::Engine& engine, const std::string& serverUrl,
                            const std::string& credentialsPath, KoreanChosen korean,
                            std::function<void()> credentialsKept) {
  auto post = [&engine](std::function<void()> work) { engine.PostToMainThread(std::move(work)); };
  // The client holds one drain at a time; a new one starts only after the last has ended.
  auto drain = std::make_shared<engine::BackgroundTask>();
  auto run = [&engine, drain](NetworkGameServices::Drain work) {
    *drain = engine.background().Start(
        [work = std::move(work)](platform::StopToken stop,
                                 const engine::BackgroundTasks::Finish& finish) {
          work(std::move(stop), [finish] { finish([] {}); });
        });
  };
  auto client = std::make_unique<NetworkGameServices>(
      serverUrl, credentialsPath, post,
      std::make_unique<EngineServicesUi>(engine, std::move(korean)), ServicesHttpLimits{}, run);
  client->SetCredentialsKeptHandler(std::move(credentialsKept));
  platform::InstallGameServices(std::move(client));
}

}  // namespace services
