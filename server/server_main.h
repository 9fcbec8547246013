// The command line of kovra-server: serve, or publish the version text.
#pragma once

#include <ostream>

namespace server {

// Exit 0 on success, 1 when it cannot serve (database, schema, port), 2 on a usage error.
int ServerMain(int argc, char** argv, std::ostream& out, std::ostream& errors);

}  // namespace server
