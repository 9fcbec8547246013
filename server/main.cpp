// kovra-server: the game-services server.
//   kovra-server [--config FILE]                  serve until SIGTERM or SIGINT
//   kovra-server [--config FILE] set-version X    publish the game's current version
#include <iostream>

#include "server/server_main.h"

int main(int argc, char** argv) {
  return server::ServerMain(argc, argv, std::cout, std::cerr);
}
