/*
 * Runs the server or publishes a version, as the command line asks. ServerMain parses the
 * arguments, loads the configuration and migrates the schema, then either stores the version and
 * returns or enters Serve. Serve builds the pool, store, API and HTTP front in that order, since
 * the later ones are built on the earlier, and stays in Run until a stop signal or a listening
 * failure. Exceptions from loading, migrating, publishing or serving are printed by ServerMain,
 * which then returns 1.
 */
#include "server/server_main.h"

#include <signal.h>

#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/api.h"
#include "server/config.h"
#include "server/http_front.h"
#include "server/migrations.h"
#include "server/pg.h"
#include "server/store.h"

namespace server {
namespace {

constexpr const char* kUsage = "usage: kovra-server [--config FILE] [set-version VERSION]\n";

struct Command {
  std::string configPath;
  std::optional<std::string> setVersion;
};

std::optional<Command> ParseCommand(int argc, char** argv) {
  Command command;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A flag with no value after it falls through to the usage error, as does a second
    // set-version; a repeated --config keeps the last path.
    if (args[i] == "--config" && i + 1 < args.size()) {
      command.configPath = args[++i];
    } else if (args[i] == "set-version" && i + 1 < args.size() && !command.setVersion) {
      command.setVersion = args[++i];
    } else {
      return std::nullopt;
    }
  }
  return command;
}

// A version text the start-up screen can compare: 1 to 32 of digits, letters, ".-+".
bool IsVersionText(const std::string& text) {
  return !text.empty() && text.size() <= 32 &&
         text.find_first_not_of(
             "0123456789.-+abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
             std::string::npos;
}

// Blocks SIGTERM and SIGINT in this thread and every thread it starts later, so
// that WaitForStop() alone receives them.
sigset_t BlockStopSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  return stops;
}

int Serve(const ServerConfig& config, std::ostream& out, std::ostream& errors) {
  // Comes before the pool, front and stopper are created, because a thread started earlier would
  // keep the signals unblocked and SIGTERM could end the process there.
  const sigset_t stops = BlockStopSignals();
  Pool pool(config.database, config.databaseConnections,
            std::chrono::milliseconds(config.databaseWaitMs));
  Store store(pool, std::chrono::seconds(config.sessionLifetimeSeconds));
  Api api(config, store, pool);
  std::mutex logLock;
  HttpFront front(config, api, [&](const std::string& line) {
    std::lock_guard lock(logLock);
    errors << line + '\n' << std::flush;  // one write a line
  });
  const int port = front.Bind();
  if (port < 0) {
    errors << "kovra-server: cannot listen on " << config.listenAddress << ":" << config.port
           << '\n';
    return 1;
  }
  out << "kovra-server listening on http://" << config.listenAddress << ":" << port << std::endl;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stops, &signal);
    front.Stop();
  });
  const bool served = front.Run();
  // Run() also ends when listening fails; the stopper then needs its own signal.
  if (stopper.joinable()) {
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The thread uses front and stops by reference, so it must end before they go out of scope;
    // destroying a joinable std::thread would also terminate the process.
    stopper.join();
  }
  errors << "kovra-server: stopped" << std::endl;
  return served ? 0 : 1;
}

}  // namespace

int ServerMain(int argc, char** argv, std::ostream& out, std::ostream& errors) {
  const std::optional<Command> command = ParseCommand(argc, argv);
  if (!command || (command->setVersion && !IsVersionText(*command->setVersion))) {
    errors << kUsage;
    return 2;
  }
  try {
    const ServerConfig config =
        command->configPath.empty() ? ServerConfig{} : LoadServerConfig(command->configPath);
    {
      // The inner scope ends this connection before a pool is built, and the schema is migrated
      // before either command uses it.
      Connection c(config.database);
      Migrate(c);
    }
    if (command->setVersion) {
      // One connection is enough for the single statement, which does not use the one-second
      // session lifetime.
      Pool pool(config.database, 1, std::chrono::milliseconds(config.databaseWaitMs));
      Store(pool, std::chrono::seconds(1)).SetPublishedVersion(*command->setVersion);
      out << "published version " << *command->setVersion << '\n';
      return 0;
    }
    return Serve(config, out, errors);
  } catch (const std::exception& e) {
    errors << "kovra-server: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace server
