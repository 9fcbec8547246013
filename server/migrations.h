// The schema as numbered migration files (server/migrations/NNNN_*.sql), built
// into the server. At start the server applies those the database lacks, each
// in its own transaction, and records the number in `schema_version`.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "server/pg.h"

namespace server {

struct Migration {
  int number;
  std::string sql;
};

// Every migration the server knows, numbered from 1.
const std::vector<Migration>& KnownMigrations();

// The database's schema is newer than this server knows.
class SchemaTooNew : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Brings the database to the newest schema; servers starting together take
// turns. Returns the schema version. Throws SchemaTooNew, Unavailable or QueryFailure.
int Migrate(Connection& c, const std::vector<Migration>& migrations = KnownMigrations());

}  // namespace server
