/*
 * Builds a session on process-wide platform state and undoes that on destruction. Data path,
 * random seed and language are set before components are registered and the session starts; the
 * embedded services come last, as they need its engine. Because that state is shared, two
 * harnesses alive at once would disturb each other.
 */
#include "headless/harness.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/assets_dir.h"
#include "platform/game_services.h"
#include "platform/system.h"
#include "services/engine_ui.h"

namespace headless {
namespace {

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kovra-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  return pattern;
}

SessionOptions ToSessionOptions(const HarnessOptions& options) {
  SessionOptions session;
  session.engine.assetsDir = options.assetsDir.empty() ? platform::AssetsDir() : options.assetsDir;
  session.engine.screenWidth = options.screenWidth;
  session.engine.screenHeight = options.screenHeight;
  session.audio = options.audio;
  session.screenshots = options.screenshots;
  session.wallClockStart = options.wallClockStart;
  if (options.registerDumps) options.registerDumps(session.dumps);
  return session;
}

}  // namespace

HeadlessHarness::HeadlessHarness(std::function<void(engine::ComponentRegistry&)> registerComponents,
                                 HarnessOptions options)
    : dataDir_(MakeTempDir()), previousDataDir_(platform::PersistentDataPath()) {
  platform::SetPersistentDataPath(dataDir_);
  platform::SeedRandom(options.seed);
  platform::SetSystemLanguage(options.systemLanguage);
  if (registerComponents) registerComponents(registry_);
  session_ = std::make_unique<Session>(registry_, ToSessionOptions(options));
  services::InstallEmbeddedServices(session_->engine(), servicesDb(), options.servicesKorean);
}

HeadlessHarness::~HeadlessHarness() {
  platform::InstallGameServices(nullptr);
  // The session ends while the data path still points at the temporary folder, so anything written
  // during shutdown lands there and is removed below.
  session_.reset();
  platform::SetSystemLanguage("");
  platform::SetPersistentDataPath(previousDataDir_);
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dataDir_, ignored);
}

}  // namespace headless
